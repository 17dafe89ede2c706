// The five four-colour boards. Each colour's path is blue's turned by quarter
// turns (clockwise: blue, green, red, yellow), so squares that colours share are
// found at one grid point and are one object in every path list.
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "scenes/boards/four_colour.hpp"
#include "scenes/boards/kit.hpp"

namespace ludo {

namespace {

using eng::Vec2;
using eng::Vec3;
using kit::BoardKit;

// Colours in the order their paths turn: each is the previous one turned a quarter clockwise.
constexpr Colour kTurned[4] = {Colour::Blue, Colour::Green, Colour::Red, Colour::Yellow};

Vec2 turn_cw(Vec2 p, int quarters) {
  for (int k = 0; k < quarters; ++k) p = {p.y, -p.x};
  return p;
}

eng::Rgba white() { return {1, 1, 1, 1}; }

// What a grid board draws on a square.
enum class Style { Plain, Start, Column, Home, Gate, Hidden };

struct GridPlan {
  BoardSet set;
  std::vector<Vec2> blue;       // blue's path, in world units; turned for the others
  std::vector<int> safe;        // blue's safe indices drawn with a star (starts excluded)
  int column_from = 0;          // first index of the home column (0: none)
  bool gate_visible = false;    // P[0] drawn (the entry point on the board's frame)
  float square = 0.3f;          // drawn size of a square
  bool round = false;           // squares turned to face the centre
  std::vector<int> arrows{};    // blue's indices where a colour's arrow points on to the next square
};

struct Point {
  long x, y;
  bool operator<(const Point& o) const { return x != o.x ? x < o.x : y < o.y; }
};
Point key(Vec2 p) { return {std::lround(p.x * 1000), std::lround(p.y * 1000)}; }

// Squares and paths of the four colours; shared grid points become one square.
void lay_paths(BoardKit& k, const GridPlan& plan) {
  const int E = static_cast<int>(plan.blue.size()) - 1;
  struct Use {
    Colour c;
    int index;
  };
  std::map<Point, std::vector<Use>> uses;
  std::map<Point, Vec2> where;
  for (int q = 0; q < 4; ++q)
    for (int i = 0; i <= E; ++i) {
      Vec2 p = turn_cw(plan.blue[static_cast<std::size_t>(i)], q);
      uses[key(p)].push_back({kTurned[q], i});
      where.emplace(key(p), p);
    }
  std::set<int> safe(plan.safe.begin(), plan.safe.end());
  std::map<Point, eng::Node*> made;
  for (auto& [pt, list] : uses) {
    Vec2 at = where[pt];
    Style st = Style::Plain;
    Colour owner = list.front().c;
    bool is_safe = false;
    for (const Use& u : list) {
      if (u.index == 0) st = plan.gate_visible ? Style::Gate : Style::Hidden, owner = u.c;
      else if (u.index == 1) st = Style::Start, owner = u.c;
      else if (u.index == E) st = Style::Home, owner = u.c;
      else if (plan.column_from > 0 && u.index >= plan.column_from && st == Style::Plain) st = Style::Column, owner = u.c;
      is_safe = is_safe || safe.count(u.index) > 0;
    }
    const auto& lk = ui::look(owner);
    float deg = plan.round ? std::atan2(at.y, at.x) * 180.f / std::numbers::pi_v<float> : 0.f;
    std::string name = std::string("square ") + std::string(letter(owner)) + std::to_string(list.front().index);
    eng::Node* n = nullptr;
    switch (st) {
      case Style::Plain: n = &k.square(name, at, plan.square, white(), "square", deg); break;
      case Style::Start: n = &k.square(name, at, plan.square, lk.main, "square", deg); break;
      case Style::Column: n = &k.square(name, at, plan.square, eng::blend(lk.main, white(), 0.25f), "square", deg); break;
      case Style::Gate: n = &k.square(name, at, plan.square * 0.9f, lk.light, "well"); break;
      case Style::Home:
      case Style::Hidden: n = &k.square(name, at, plan.square, white(), ""); break;
    }
    made[pt] = n;
    if (st == Style::Start) {
      k.safe_mark(at, plan.square * 0.78f);
    } else if (st == Style::Column) {
      k.shape_mark(owner, at, plan.square * 0.34f, 0.35f);
    } else if (st == Style::Plain && is_safe) {
      k.picture("safe", "safe_star", at, Vec2(plan.square * 0.78f), {0.55f, 0.6f, 0.66f, 1}, kit::order::kMark);
    } else if (st == Style::Gate) {
      k.shape_mark(owner, at, plan.square * 0.36f, 0.6f);
    }
  }
  for (int q = 0; q < 4; ++q)
    for (int i : plan.arrows) {
      Vec2 at = turn_cw(plan.blue[static_cast<std::size_t>(i)], q);
      Vec2 to = turn_cw(plan.blue[static_cast<std::size_t>(i + 1)], q);
      eng::Rgba tint = ui::look(kTurned[q]).main;
      k.picture("way", "start_arrow", at, Vec2(plan.square * 0.62f), tint, kit::order::kMark,
                std::atan2(to.y - at.y, to.x - at.x) * 180.f / std::numbers::pi_v<float>);
    }
  for (int q = 0; q < 4; ++q) {
    std::vector<eng::Node*> path;
    for (int i = 0; i <= E; ++i) path.push_back(made[key(turn_cw(plan.blue[static_cast<std::size_t>(i)], q))]);
    k.set_path(kTurned[q], std::move(path));
  }
}

// Pieces in blue's yard spots turned for each colour, with home offsets turned alike.
void lay_pieces(BoardKit& k, const std::array<Vec2, 4>& spots, const std::array<Vec2, 4>& home_world) {
  const float s = k.design().piece_scale;
  for (int q = 0; q < 4; ++q)
    for (int i = 0; i < 4; ++i) {
      Vec2 yard = turn_cw(spots[static_cast<std::size_t>(i)], q);
      Vec2 h = turn_cw(home_world[static_cast<std::size_t>(i)], q) / s;
      k.piece(kTurned[q], i, yard, {h.x, h.y, 0});
    }
}

std::vector<Vec2> grid_path(const std::vector<Vec2>& cells, int n, float cell) {
  std::vector<Vec2> out;
  for (Vec2 c : cells) out.push_back(kit::grid_point(c.x, c.y, n, cell));
  return out;
}

// Walks a square ring of grid cells clockwise from `from`, heading west first.
void walk_ring(std::vector<Vec2>& out, Vec2 from, int lo, int hi, int count) {
  Vec2 p = from, d{-1, 0};
  for (int k = 0; k < count; ++k) {
    out.push_back(p);
    if (p.x == float(lo) && p.y == float(lo)) d = {0, 1};
    else if (p.x == float(lo) && p.y == float(hi)) d = {1, 0};
    else if (p.x == float(hi) && p.y == float(hi)) d = {0, -1};
    else if (p.x == float(hi) && p.y == float(lo)) d = {-1, 0};
    p += d;
  }
}

void home_triangles(BoardKit& k, float size) {
  for (int q = 0; q < 4; ++q) {
    const auto& lk = ui::look(kTurned[q]);
    k.picture("home " + std::string(letter(kTurned[q])), "home_triangle", {0, 0}, Vec2(size), lk.main,
              kit::order::kArea, -90.f * float(q));
    Vec2 m = turn_cw({0, -size * 0.3f}, q);
    k.shape_mark(kTurned[q], m, size * 0.14f, 0.45f);
  }
}

// The sets whose pieces rest at scale 0.3 with a sprite root of 1.5. Their square layout's
// row steps 0.2 (0.15 last) in the piece's space between four pieces at scale 1.2: a piece
// of this size shows about a third of itself behind the next one, its hue and the edge of
// its shape; a lone piece is about half a square wide.
constexpr float kCrowdPiece = 0.5f;

kit::BoardDesign small_pieces(const char* scene, BoardSet set, float size, float collider) {
  kit::BoardDesign design;
  design.scene = scene;
  design.set = set;
  design.piece_scale = 0.3f;
  design.root_scale = 1.5f;
  design.piece_size = size;
  design.collider = collider;
  return design;
}

// Four yards, blue's around `yc` and the others turned; returns blue's four spots.
std::array<Vec2, 4> corner_yards(BoardKit& k, Vec2 yc, float spread, float size, float well) {
  std::array<Vec2, 4> spots;
  for (int i = 0; i < 4; ++i)
    spots[static_cast<std::size_t>(i)] = yc + Vec2((i % 2 ? 1 : -1) * spread, (i < 2 ? -1 : 1) * spread);
  for (int q = 0; q < 4; ++q) {
    std::array<Vec2, 4> s;
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = turn_cw(spots[static_cast<std::size_t>(i)], q);
    k.yard(kTurned[q], turn_cw(yc, q), size, s, well);
  }
  return spots;
}

// Home offsets in a row across a home triangle.
constexpr std::array<Vec2, 4> kTriangleHome{{{-0.2f, -0.02f}, {-0.07f, 0.03f}, {0.07f, 0.03f}, {0.2f, -0.02f}}};

// The 15 x 15 boards: blue's path so far plus its home column up the middle to its
// home in the lower triangle; yards in the corners (at `yard_at` cells from the edge),
// the home triangles in the middle, the squares and the pieces.
constexpr int kGrid = 15;
constexpr float kCell = 0.32f;
void finish_square_board(BoardKit& k, std::vector<Vec2> cells, std::vector<int> safe, float yard_at, float yard_cells,
                         float well_cells) {
  const int column_from = static_cast<int>(cells.size());
  for (int j = 1; j <= 5; ++j) cells.push_back({7, float(j)});
  cells.push_back({7, 6.05f});
  GridPlan plan{k.design().set, grid_path(cells, kGrid, kCell), std::move(safe), column_from, false, kCell * 0.94f, false,
                {column_from - 1}};
  auto spots = corner_yards(k, kit::grid_point(yard_at, yard_at, kGrid, kCell), kCell, kCell * yard_cells,
                            kCell * well_cells);
  home_triangles(k, kCell * 3);
  lay_paths(k, plan);
  lay_pieces(k, spots, kTriangleHome);
  k.finish();
}

// ---------------------------------------------------------------- set 2: the cross

void build_ludo(eng::World& w) {
  BoardKit k(w, small_pieces(scene::kBoard2, BoardSet::S2, kCrowdPiece, 0.32f));
  k.plate("board_plate");
  // Blue's 13 ring squares from its start; the other three arms are quarter turns.
  std::vector<Vec2> arm;
  for (int j = 1; j <= 5; ++j) arm.push_back({6, float(j)});
  for (int i = 5; i >= 0; --i) arm.push_back({float(i), 6});
  arm.push_back({0, 7});
  arm.push_back({0, 8});
  std::vector<Vec2> cells{{2.5f, 2.5f}};  // 0: the yard's middle
  for (int q = 0; q < 4; ++q)
    for (Vec2 c : arm) {
      if (cells.size() == 52) break;  // blue walks 51 ring squares
      Vec2 d = turn_cw(c - Vec2(7, 7), q);
      cells.push_back(Vec2(7, 7) + d);
    }
  finish_square_board(k, std::move(cells), {9, 22, 35, 48}, 2.5f, 5.6f, 1.3f);
}

// ---------------------------------------------------------------- set 2sh: the square track

void build_ludosh(eng::World& w) {
  BoardKit k(w, small_pieces(scene::kBoard2sh, BoardSet::S2sh, kCrowdPiece, 0.32f));
  k.plate("board_plate");
  // A ring of 56 on the board's edge, from blue's start in the lower-left corner.
  std::vector<Vec2> ring;
  for (int j = 0; j < 14; ++j) ring.push_back({0, float(j)});
  for (int i = 0; i < 14; ++i) ring.push_back({float(i), 14});
  for (int j = 14; j > 0; --j) ring.push_back({14, float(j)});
  for (int i = 14; i > 0; --i) ring.push_back({float(i), 0});
  std::vector<Vec2> cells{{3.2f, 3.2f}};
  for (int i = 0; i < 50; ++i) cells.push_back(ring[static_cast<std::size_t>(i)]);  // 1..50, up to the middle of the bottom
  finish_square_board(k, std::move(cells), {}, 3.2f, 4.4f, 1.25f);
}

// ---------------------------------------------------------------- set 2gol: the round board

void build_ludogol2(eng::World& w) {
  BoardKit k(w, small_pieces(scene::kBoard2gol, BoardSet::S2gol, kCrowdPiece, 0.31f));
  k.plate("board_plate");
  k.picture("board disc", "board_disc", {0, 0}, Vec2(4.62f), {1, 1, 1, 1}, kit::order::kPlate + 1);

  const float r = 1.95f;
  const float deg = std::numbers::pi_v<float> / 180.f;
  auto ring_angle = [](int i) { return 225.f - 10.f * float(i - 1); };  // blue's index 1..36
  std::vector<Vec2> pts;
  const float yard_r = 2.86f;
  pts.push_back({yard_r * std::cos(225 * deg), yard_r * std::sin(225 * deg)});  // 0: the yard's middle
  for (int i = 1; i <= 36; ++i) pts.push_back({r * std::cos(ring_angle(i) * deg), r * std::sin(ring_angle(i) * deg)});
  // The home column runs in along the angle of blue's last ring square.
  const float a = ring_angle(36) * deg;
  for (int s = 1; s <= 5; ++s) {
    float rr = r - 0.3f * float(s);
    pts.push_back({rr * std::cos(a), rr * std::sin(a)});
  }
  pts.push_back({0.2f * std::cos(a), 0.2f * std::sin(a)});  // 42 home
  GridPlan plan{BoardSet::S2gol, pts, {10, 19, 28}, 37, false, 0.3f, true, {36}};
  auto spots = corner_yards(k, pts[0], 0.23f, 0.92f, 0.4f);
  k.picture("centre", "well", {0, 0}, Vec2(0.62f), {0.93f, 0.9f, 0.84f, 1}, kit::order::kArea);
  lay_paths(k, plan);
  lay_pieces(k, spots, {{{-0.055f, -0.055f}, {0.055f, -0.055f}, {-0.055f, 0.055f}, {0.055f, 0.055f}}});
  k.finish();
}

// ---------------------------------------------------------------- sets 2n and 2s: spiral boards

// A board of concentric square rings of n cells a side: each colour enters from
// the middle of its own side (blue: the bottom), walks the rings inwards and ends
// in the centre, the one home of all four.
void build_spiral(eng::World& w, const char* name, BoardSet set, int n, float cell, float piece_scale,
                  float piece_size, std::vector<int> safe) {
  kit::BoardDesign design;
  design.scene = name;
  design.set = set;
  design.piece_scale = piece_scale;
  design.root_scale = 0.85f;
  design.piece_size = piece_size;
  design.collider = cell * 0.9f;
  design.steps_label = true;
  BoardKit k(w, design);
  k.plate("board_plate");

  const int mid = (n - 1) / 2;
  std::vector<Vec2> cells{{float(mid), -1.f}};  // 0: just outside the middle of the side
  for (int ring = 0; ring < mid; ++ring) {
    int lo = ring, hi = n - 1 - ring;
    int count = 4 * (hi - lo);
    // Outer ring from the middle of the side; inner rings from the cell in from the previous end.
    Vec2 from = ring == 0 ? Vec2(float(mid), 0.f) : Vec2(float(mid + 1), float(lo));
    walk_ring(cells, from, lo, hi, count);
  }
  cells.push_back({float(mid), float(mid)});
  std::vector<int> turns;  // the last square of each ring, where the path steps in
  int last = 0;
  for (int len = 4 * (n - 1); len > 0; len -= 8) turns.push_back(last += len);
  GridPlan plan{set, grid_path(cells, n, cell), std::move(safe), 0, true, cell * 0.92f, false, turns};

  // The entry strip on the frame of each side: two yard spots either side of the entry.
  const float edge = float(mid + 1) * cell;  // distance of the entry from the centre
  std::array<Vec2, 4> spots{{{-2.f * cell * 0.9f, -edge}, {-cell * 0.9f, -edge}, {cell * 0.9f, -edge}, {2.f * cell * 0.9f, -edge}}};
  if (n == 5) spots = {{{-1.72f * cell, -edge}, {-0.86f * cell, -edge}, {0.86f * cell, -edge}, {1.72f * cell, -edge}}};
  for (int q = 0; q < 4; ++q) {
    const auto& lk = ui::look(kTurned[q]);
    Vec2 c = turn_cw({0, -edge}, q);
    Vec2 size = n == 5 ? Vec2(cell * 4.3f, cell * 0.9f) : Vec2(cell * 4.6f, cell * 0.98f);
    k.picture("yard " + std::string(letter(kTurned[q])), "player_panel", c, size, eng::blend(lk.main, white(), 0.15f),
              kit::order::kArea, -90.f * float(q));
    for (int i = 0; i < 4; ++i)
      k.picture("yard well", "well", turn_cw(spots[static_cast<std::size_t>(i)], q), Vec2(cell * 0.8f), lk.light,
                kit::order::kArea + 2);
  }
  // The board's face behind the rings, and the centre.
  k.picture("rings", "square", {0, 0}, Vec2(cell * float(n) + 0.08f), {0.36f, 0.42f, 0.52f, 1}, kit::order::kArea);
  for (int q = 0; q < 4; ++q)
    k.picture("home", "home_triangle", {0, 0}, Vec2(cell), ui::look(kTurned[q]).main, kit::order::kMark, -90.f * float(q));
  lay_paths(k, plan);
  // Home: each colour's four pieces in its quarter of the centre square.
  std::array<Vec2, 4> home{{{-0.2f * cell, -0.28f * cell}, {-0.07f * cell, -0.36f * cell}, {0.07f * cell, -0.36f * cell}, {0.2f * cell, -0.28f * cell}}};
  lay_pieces(k, spots, home);
  k.finish();
}

void build_ludon(eng::World& w) {
  build_spiral(w, scene::kBoard2n, BoardSet::S2n, 7, 0.56f, 0.85f, 0.62f, {7, 13, 19, 25, 29, 33, 37});
}

void build_ludos(eng::World& w) {
  build_spiral(w, scene::kBoard2s, BoardSet::S2s, 5, 0.72f, 1.0f, 0.5f, {5, 9, 13});  // four resting pieces show half of each
}

}  // namespace

void register_four_colour_boards(eng::World& w) {
  kit::add_board_scene(w, scene::kBoard2, build_ludo);
  kit::add_board_scene(w, scene::kBoard2n, build_ludon);
  kit::add_board_scene(w, scene::kBoard2s, build_ludos);
  kit::add_board_scene(w, scene::kBoard2sh, build_ludosh);
  kit::add_board_scene(w, scene::kBoard2gol, build_ludogol2);
}

}  // namespace ludo
