/*
 * Builds a four-colour board in code for the piece tests and drives it a frame at a time. A Plan
 * is turned into the fixture's BoardPlan, whose setup closure creates the squares, fills each
 * colour's path and places the pieces in their yards. start() has to run before pieces are used,
 * because it opens the board and caches the pointers that node() and piece() hand out. Path
 * indexes and ring squares are two numberings of the same squares, and offset() and ring_size()
 * link them both when building and when looking up.
 */
#include "pieces4/board4.hpp"

#include <cmath>
#include <stdexcept>

#include "turn/dice.hpp"
#include "turn/ludomanager.hpp"

namespace p4fx {

using ludo::BoardSet;
using ludo::Colour;

turnfx::DiceClass dice_of(BoardSet s) {
  switch (s) {
    case BoardSet::S2: return turnfx::DiceClass::sbd2;
    case BoardSet::S2n: return turnfx::DiceClass::sbd2n;
    case BoardSet::S2s: return turnfx::DiceClass::sbd2s;
    case BoardSet::S2sh: return turnfx::DiceClass::sbd2sh;
    case BoardSet::S2gol: return turnfx::DiceClass::sbd2gol;
    case BoardSet::Gol: return turnfx::DiceClass::sbdgol;
    case BoardSet::LsGol: return turnfx::DiceClass::lsbdgol;
  }
  // Reached only by a value outside the listed sets, which then plays with the 2n dice.
  return turnfx::DiceClass::sbd2n;
}

const char* set_name(BoardSet s) {
  switch (s) {
    case BoardSet::S2: return "2";
    case BoardSet::S2n: return "2n";
    case BoardSet::S2s: return "2s";
    case BoardSet::S2sh: return "2sh";
    case BoardSet::S2gol: return "2gol";
    case BoardSet::Gol: return "gol";
    case BoardSet::LsGol: return "lsgol";
  }
  return "?";
}

namespace {
constexpr float kPi = 3.14159265f;

// The common ring: a quarter turn per colour, long enough for each colour's ring part.
int ring_size(int home) { return 4 * ((home - 6 + 4) / 4); }

// Ring square where a colour's path joins the ring, a quarter turn after the colour before it.
// With home 57, ring_size gives 4 * (55 / 4) = 52, so blue, green, red and yellow join at 0, 13,
// 26 and 39.
int offset(Colour c, int home) {
  const int q = ring_size(home) / 4;
  switch (c) {
    case Colour::Green: return q;
    case Colour::Red: return 2 * q;
    case Colour::Yellow: return 3 * q;
    default: return 0;
  }
}

// Square 0 sits at the bottom of the circle, and higher numbers run counter-clockwise when y
// points up.
float angle(int ring_square, int home) { return -kPi / 2 + 2 * kPi * float(ring_square) / float(ring_size(home)); }

eng::Vec3 on_circle(float r, float a) { return {r * std::cos(a), r * std::sin(a), 0.f}; }

// Each path comes out as index 0 for the exit, 1 to E - 6 on the ring, E - 5 to E - 1 in the
// column and E for the centre. That is E + 1 entries, so the last index equals home_index; ring_of
// and index_on rely on this layout.
turnfx::BoardPlan board_plan(const Plan& p) {
  turnfx::BoardPlan b = turnfx::plan(dice_of(p.set), p.vsone);
  b.opening = p.opening;
  b.path_squares = 0;
  b.piece_class = p.piece_class;
  // The closure copies what it needs from the plan, so it does not depend on p still existing when
  // it is called.
  b.setup = [set = p.set, yard = p.yard_container, extra = p.setup](ludo::ludomanager& m, eng::World& w) {
    const int E = ludo::home_index(set);
    const int ring_len = E - 6;
    std::vector<eng::Node*> ring;
    const int ring_len_all = ring_size(E);
    for (int j = 0; j < ring_len_all; ++j) {
      auto& sq = w.make("ring " + std::to_string(j));
      sq.set_position(on_circle(3.f, angle(j, E)));
      ring.push_back(&sq);
    }
    auto& centre = w.make("centre");
    centre.set_position({0.f, 0.2f, 0.f});
    int ci = 0;
    for (Colour c : {Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow}) {
      auto& path = m.path(c);
      path.clear();
      const float a = angle(offset(c, E), E);
      auto& exit = w.make(std::string("exit ") + std::string(ludo::letter(c)));
      exit.set_position(on_circle(3.6f, a));
      path.push_back(&exit);
      // The modulo carries a path past the ring's last square: with 52 squares, yellow's k = 14
      // gives 39 + 13 = 52, which is square 0.
      for (int k = 1; k <= ring_len; ++k) path.push_back(ring[static_cast<std::size_t>((offset(c, E) + k - 1) % ring_len_all)]);
      for (int k = 1; k <= 5; ++k) {
        auto& sq = w.make(std::string("column ") + std::string(ludo::letter(c)) + std::to_string(k));
        sq.set_position(on_circle(2.6f - 0.4f * float(k), a + 0.05f));
        path.push_back(&sq);
      }
      path.push_back(&centre);
      // Yards far from every square; every layer drawn; colliders off as a board leaves them.
      for (int i = 0; i < 4; ++i) {
        eng::Node* n = m.list(c)[static_cast<std::size_t>(i)].get();
        n->set_position({4.5f + 0.3f * float(i), -1.5f + 1.f * float(ci), 0.f});
        n->find<eng::Collider>()->set_enabled(false);
        for (eng::Node* layer : {ludo::tree::sprite_root(*n), ludo::tree::z1(*n), ludo::tree::z11(*n),
                                 ludo::tree::z110(*n), ludo::tree::z12(*n)})
          if (!layer->find<eng::SpriteView>()) layer->add<eng::SpriteView>("piece", eng::Vec2(0.3f));
        if (auto* p = dynamic_cast<ludo::Piece4*>(n->find<ludo::PieceBase>()))
          p->mylastpos = {0.05f * float(i), 0.05f * float(ci), 0.f};
      }
      ++ci;
    }
    if (yard) {
      auto& y = w.make("yard");
      for (Colour c : {Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow})
        for (auto& n : m.list(c)) n->set_parent(&y);
    }
    if (extra) extra(m, w);
  };
  return b;
}
}  // namespace

// p is copied into plan rather than moved, because board_plan(p) still reads it for fx.
Board4::Board4(Plan p) : plan(p), fx(board_plan(p)) {
  if (plan.players) fx.world.settings().set("plyr", plan.players);
  if (plan.qm) fx.world.settings().set("qm", plan.qm);
}

int Board4::home() const { return ludo::home_index(plan.set); }

eng::Node& Board4::square(Colour c, int k) const { return *mgr().path(c).at(static_cast<std::size_t>(k)).get(); }

int Board4::ring_of(Colour c, int k, int home) {
  if (k < 1 || k > home - 6) return -1;
  return (offset(c, home) + k - 1) % ring_size(home);
}

// Goes from path index to ring square and back into the other colour's numbering. Adding n keeps
// the remainder from going negative: with home 57, blue's 13 is ring square 12, and for yellow (12
// - 39 + 52) % 52 + 1 = 26. The ring is longer than a colour's part of it, so a result above home
// - 6 is a square c never visits.
int Board4::index_on(Colour c, Colour from, int k) const {
  int j = ring_of(from, k, home());
  if (j < 0) return -1;
  const int n = ring_size(home());
  int kk = (j - offset(c, home()) + n) % n + 1;
  return kk <= home() - 6 ? kk : -1;
}

void Board4::start() {
  fx.open();
  for (Colour c : {Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow})
    for (int i = 0; i < 4; ++i) {
      auto ci = static_cast<std::size_t>(c);
      auto ii = static_cast<std::size_t>(i);
      nodes_[ci][ii] = &fx.piece(c, i);
      pieces_[ci][ii] = dynamic_cast<ludo::Piece4*>(nodes_[ci][ii]->find<ludo::PieceBase>());
      if (!pieces_[ci][ii]) throw std::logic_error("not a four-colour piece");
    }
  fx.frame(0);
  if (plan.manual_dice)
    for (Colour c : {Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow}) dice().auto_roll(c) = false;
}

void Board4::choose(Colour c, int i, int pt) {
  auto& m = mgr();
  fx.dice_node().set_position(m.corner(c));
  m.rolled(c) = true;
  fx.dice_node().find<eng::BoxArea>()->set_enabled(false);
  dice().pt = static_cast<std::uint8_t>(pt);
  piece(c, i).amichose = true;
}

// done() is asked before each frame and once after the last, so a condition that already holds
// costs no frame and the callback also sees the starting state.
bool Board4::run_until(const std::function<bool()>& done, int max_frames) {
  for (int f = 0; f < max_frames; ++f) {
    if (done()) return true;
    steps(1);
  }
  return done();
}

// choose() has just set amichose, so the condition starts out false and at least one frame runs.
bool Board4::move(Colour c, int i, int pt, int max_frames) {
  choose(c, i, pt);
  auto& p = piece(c, i);
  return run_until([&] { return !p.amichose && !p.moving(); }, max_frames);
}

bool Board4::on_turn(Colour c) const { return ludo::same_position(fx.dice_node().position(), mgr().corner(c)); }

bool Board4::winner_requested() const {
  for (auto& s : fx.world.scene_requests())
    if (s == "ludowin") return true;
  return false;
}

int Board4::sounds(const std::string& source, eng::SoundEvent::Kind k, const std::string& clip) const {
  int n = 0;
  for (auto& e : fx.world.sounds())
    if (e.kind == k && e.clip == clip && e.source == source) ++n;
  return n;
}

}  // namespace p4fx
