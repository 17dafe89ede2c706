/*
 * Builds what the six-colour boards have in common: camera, canvas, board picture, manager,
 * sounds, dice, kill tally and look button. build_common comes first, because it fills the
 * BoardBuild and returns the manager that make_pieces needs. make_square and make_pieces then
 * append to that BoardBuild, and dress adds the panels, extras and square layouts from it. Dice,
 * tally labels and pieces are also registered with the manager, through which the running game
 * reaches them.
 */
#include "scenes/board6_kit.hpp"

#include "eng/synth.hpp"
#include "eng/touch.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "pieces6/piece6.hpp"

namespace ludo::boards6 {

namespace {

using eng::synth::Part;
using eng::synth::Wave;

eng::Colour tint(Colour c) {
  switch (c) {
    case Colour::Blue: return {0.18f, 0.44f, 0.88f, 1};
    case Colour::Red: return {0.88f, 0.21f, 0.18f, 1};
    case Colour::Green: return {0.18f, 0.67f, 0.29f, 1};
    case Colour::Yellow: return {0.95f, 0.77f, 0.10f, 1};
    case Colour::Orange: return {0.95f, 0.49f, 0.12f, 1};
    case Colour::Violet: return {0.54f, 0.27f, 0.85f, 1};
  }
  return {};
}

std::string letter_of(Colour c) { return std::string(letter(c)); }

// With equal anchors the offsets alone set the size: the look box from (-60, 56) to (-12, 104) is
// 48 by 48.
eng::Node& ui(eng::World& w, const std::string& name, eng::Node& parent, eng::Vec2 amin, eng::Vec2 amax,
              eng::Vec2 omin, eng::Vec2 omax) {
  auto& n = w.make(name, &parent);
  n.add<eng::UiRect>(amin, amax, omin, omax);
  return n;
}

// The kill tally: a 7 x 7 table at the top, capturers down, captured across.
void make_tally(eng::World& w, ludomanager& m, eng::Node& canvas, float top) {
  // The width is 7 * 17 + 6 * 16 = 215, and the panel adds 8 on either side.
  const float cell = 17.f, wide = 7 * cell + 6 * 16.f;
  auto& panel = ui(w, "kill tally", canvas, {0.5f, 1}, {0.5f, 1}, {-wide / 2 - 8, top - 7 * cell - 10},
                   {wide / 2 + 8, top + 2});
  auto& bg = panel.add<eng::UiPicture>("", eng::Colour{0.97f, 0.95f, 0.9f, 0.92f});
  bg.corner = 10;
  panel.find<eng::UiRect>()->blocks_taps = false;
  auto at = [&](int col, int row) {
    // Columns are 33 apart, with centres from -91 to 107. Half a cell more brings the last one to
    // 115.5, exactly the panel's right edge, so check that edge when changing the cell or gap.
    float x = -wide / 2 + (float(col) + 0.5f) * (cell + 16.f);
    // Measured down from the panel's top edge: row 0 is centred at -12.5 and row 6 at -114.5.
    float y = -(float(row) + 0.5f) * cell - 4;
    return eng::Vec2{x, y};
  };
  auto put = [&](const std::string& name, int col, int row) -> eng::Node& {
    eng::Vec2 p = at(col, row);
    auto& n = ui(w, name, panel, {0.5f, 1}, {0.5f, 1}, p - eng::Vec2{cell / 2}, p + eng::Vec2{cell / 2});
    n.find<eng::UiRect>()->blocks_taps = false;
    return n;
  };
  auto& corner = put("tally title", 0, 0).add<eng::UiPicture>("cup");
  (void)corner;
  for (std::size_t i = 0; i < 6; ++i) {
    Colour c = kAllColours[i];
    put("tally across " + letter_of(c), int(i) + 1, 0).add<eng::UiPicture>("mark6_" + letter_of(c), tint(c));
    put("tally down " + letter_of(c), 0, int(i) + 1).add<eng::UiPicture>("mark6_" + letter_of(c), tint(c));
  }
  for (std::size_t i = 0; i < 6; ++i)
    for (std::size_t j = 0; j < 6; ++j) {
      // No colour captures itself, so the diagonal stays empty and 30 labels remain.
      if (i == j) continue;
      Colour x = kAllColours[i], y = kAllColours[j];
      // Capturer first, then captured: blue taking red is "brt". The label's address goes into the
      // manager's slot for that pair.
      std::string name = letter_of(x) + letter_of(y) + "t";
      auto& t = put(name, int(j) + 1, int(i) + 1).add<eng::UiLabel>("0", 13.f);
      t.set_colour({0.2f, 0.18f, 0.15f, 1});
      *m.tally(x, y) = &t;
    }
}

void make_sounds(eng::World& w, ludomanager& m, eng::Vec3 sparkles) {
  m.aud = &w.make("aud").add<eng::SoundSource>();
  m.aud2 = &w.make("aud2").add<eng::SoundSource>();
  m.roll = eng::synth::make("roll", {Part{Wave::Noise, 300, 300, 0.08f, 0.3f}, Part{Wave::Noise, 300, 300, 0.08f, 0.25f},
                                     Part{Wave::Noise, 300, 300, 0.1f, 0.2f}});
  m.myturn = eng::synth::make("myturn", {Part{Wave::Sine, 660, 660, 0.12f, 0.35f}, Part{Wave::Sine, 880, 880, 0.2f, 0.35f}});
  m.forward = eng::synth::make("forward", {Part{Wave::Triangle, 520, 600, 0.06f, 0.3f}});
  m.backward = eng::synth::make("backward", {Part{Wave::Square, 500, 180, 0.35f, 0.2f, 0.005f, 3.f}});
  m.win = eng::synth::make("win", {Part{Wave::Sine, 523, 523, 0.12f, 0.4f}, Part{Wave::Sine, 659, 659, 0.12f, 0.4f},
                                   Part{Wave::Sine, 784, 784, 0.3f, 0.4f}});
  m.katta = eng::synth::make("katta", {Part{Wave::Triangle, 330, 300, 0.15f, 0.4f}});
  const std::pair<const char*, Colour> sparks[] = {
      {"bps", Colour::Blue}, {"gps", Colour::Green}, {"rps", Colour::Red}, {"yps", Colour::Yellow}};
  for (auto [name, c] : sparks) {
    auto& n = w.make(name);
    n.set_position(sparkles + eng::Vec3{0, 0, -1});
    auto& s = n.add<eng::SparkEffect>();
    s.colour = tint(c);
    // by_colour takes one argument per colour, but there are only four effects; yps merely fills
    // the orange and violet places, which this loop doesn't ask for.
    by_colour(c, m.bps, m.rps, m.gps, m.yps, m.yps, m.yps) = &s;
  }
}

}  // namespace

ludomanager& build_common(eng::World& w, const Board6Plan& plan, BoardBuild& b) {
  b.world = &w;
  b.scene = plan.scene;
  b.set = plan.set;

  auto& cam = w.make("Main Camera");
  cam.set_position({plan.camera.x, plan.camera.y, -10});
  // The half height below makes the picture fill the screen's width: a picture 9 wide on a 1080 x
  // 1920 screen gives 9 * 1920 / 1080 / 2 = 8.
  auto& c = cam.add<eng::Camera>();
  // What the camera fit gives a board picture spanning the screen's width.
  c.half_height = plan.picture_size.x * w.screen().y / w.screen().x * 0.5f;
  c.background = {0.13f, 0.16f, 0.2f, 1};
  b.camera = &cam;

  auto& canvas = w.make("canvas");
  canvas.add<eng::Canvas>();
  b.canvas = &canvas;

  auto& board = w.make("board");
  board.set_position({plan.picture_centre.x, plan.picture_centre.y, 0.5f});
  board.add<eng::SpriteView>(plan.picture, plan.picture_size, -100);
  b.board = &board;
  b.board_width = plan.picture_size.x;

  auto& mn = w.make("ludo manager");
  auto& m = mn.add<ludomanager>();
  b.manager = &mn;
  make_sounds(w, m, plan.sparkles);

  // The dice, on blue's corner of this scene with its collider enabled: blue opens.
  auto& dice = w.make("bd");
  eng::Vec3 blue = plan.scene == scene::kBoardGol6 ? eng::Vec3{0, -0.35f, -5} : eng::Vec3{-0.52f, -4, -5};
  dice.set_position(blue);
  dice.set_local_scale(plan.dice_scale);
  dice.add<eng::BoxArea>(eng::Vec3(1.f)).set_enabled(true);
  dice.add<eng::DiceMesh>();
  // The controller has to match the one named in the set's SetRules row, since the pieces read the
  // rolled value from it.
  if (plan.set == BoardSet::LsGol)
    dice.add<lsbdgol>();
  else
    dice.add<sbdgol>();
  // Autoplay finds the dice through this reference too.
  m.bd = &dice;
  b.dice = &dice;

  // With this top the panel reaches from 72 to 203 units below the canvas's top edge.
  make_tally(w, m, canvas, -74.f);

  // The look indicator: a token with the mark on it, beside the look button.
  auto& look = ui(w, "looks", canvas, {1, 0}, {1, 0}, {-60, 56}, {-12, 104});
  look.add<eng::UiPicture>("panel", eng::Colour{1, 1, 1, 0.9f});
  // The handler holds the manager by reference, so the manager must live as long as the button.
  look.add<eng::UiButton>().clicked.add([&m] { m.changeToken2(); });
  auto& token = ui(w, "token2", look, {0.5f, 0.5f}, {0.5f, 0.5f}, {-18, -18}, {18, 18});
  token.add<eng::UiPicture>("token6_b");
  // Token and mark lie over the button and must let taps through to it.
  token.find<eng::UiRect>()->blocks_taps = false;
  auto& mark = ui(w, "token2 mark", token, {0.5f, 0.5f}, {0.5f, 0.5f}, {-9, -9}, {9, 9});
  mark.add<eng::UiPicture>("star");
  mark.find<eng::UiRect>()->blocks_taps = false;
  m.token2 = &token;
  return m;
}

// Squares are stored in call order, so that order decides their index in b.squares.
eng::Node& make_square(eng::World& w, const std::string& name, eng::Vec3 p, BoardBuild& b) {
  auto& n = w.make(name);
  n.set_position(p);
  b.squares.push_back(&n);
  return n;
}

// Builds one colour's four pieces, named such as b1 to b4. Each is a tree: z holds ring and z1, z1
// holds trail, z11 and z12, and z11 holds z110. The sprite orders given here (z 1, z1 2, z11 and
// z12 3, z110 4) equal those of Orders::FixedWithZ12.
void make_pieces(eng::World& w, ludomanager& m, BoardSet set, Colour c, const std::array<eng::Vec3, 4>& yard,
                 const std::array<eng::Vec3, 4>& home, BoardBuild& b) {
  const std::string l = letter_of(c);
  // The piece's own scale after a landing; the home offset is given in world units.
  const float piece_scale = 0.3f;
  for (std::size_t i = 0; i < 4; ++i) {
    auto& p = w.make(l + std::to_string(i + 1));
    p.set_position(yard[i]);
    p.set_local_scale(piece_scale);
    auto& z = w.make("z", &p);
    // Scales multiply down the tree: 0.3 * 1.5 = 0.45, so the 0.9 glow is drawn about 0.4 units
    // wide.
    z.set_local_scale(1.5f);
    z.add<eng::SpriteView>("glow", eng::Vec2(0.9f), 1).set_colour({1, 1, 1, 0.55f});
    auto& ring = w.make("ring", &z);
    ring.add<eng::SpriteView>("ring", eng::Vec2(1.25f), 0).set_colour({1, 1, 1, 1});
    ring.set_active(false);
    auto& z1 = w.make("z1", &z);
    // Tiny and fully transparent, this sprite shows nothing, but it gives z1 a view that can carry
    // a drawing order.
    z1.add<eng::SpriteView>("glow", eng::Vec2(0.01f), 2).set_colour({1, 1, 1, 0});
    auto& trail = w.make("trail", &z1);
    auto& tr = trail.add<eng::TrailView>();
    tr.start_colour = tint(c);
    // The same tint with zero alpha makes the trail fade out without changing hue.
    tr.end_colour = {tint(c).r, tint(c).g, tint(c).b, 0};
    tr.width = 0.08f;
    tr.set_enabled(false);
    auto& z11 = w.make("z11", &z1);
    z11.add<eng::SpriteView>("piece_" + std::string(colour_name(c)), eng::Vec2(1.f), 3);
    auto& z110 = w.make("z110", &z11);
    z110.set_local_position({0, 0.2f, 0});
    z110.add<eng::SpriteView>("mark6_" + l, eng::Vec2(0.3f), 4);
    auto& z12 = w.make("z12", &z1);
    z12.add<eng::SpriteView>("token6_" + l, eng::Vec2(0.85f), 3);
    // A new piece shows z11; the token look under z12 starts hidden.
    z12.set_active(false);
    // Off until the piece is offered: Autoplay takes an enabled collider as the sign that a piece
    // may be tapped.
    p.add<eng::CircleArea>(0.5f).set_enabled(false);
    // Dividing turns world units into the piece's own: an offset of 0.6 is stored as 2, which the
    // 0.3 scale brings back to 0.6.
    add_piece6(p, set, c).mylastpos = home[i] / piece_scale;
    m.list(c).push_back(&p);
    b.pieces[static_cast<std::size_t>(c)].push_back(&p);
  }
}

// These steps get nothing but the BoardBuild, so call this after build_common has filled it.
void dress(BoardBuild& b) {
  add_board_panels(b);
  add_board_extras(b);
  place_square_layouts(b);
}

}  // namespace ludo::boards6
