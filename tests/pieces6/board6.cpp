/*
 * Puts the players and mode into the settings, runs a boot scene for one frame so the persistent
 * state exists, then opens the board. The board's own first frame waits for start(), which leaves
 * a test room to reseed the random source or change settings. The lookups go through the match
 * manager and throw if it is missing. The roll helpers write the dice and manager state directly,
 * and its effects follow once steps() or run_until() runs physics.
 */
#include "pieces6/board6.hpp"

#include <stdexcept>

#include "common/types.hpp"
#include "scenes/boards/six_colour.hpp"

namespace p6fx {

using ludo::Colour;

Board6::Board6(Plan p) : plan(std::move(p)) {
  if (plan.players) world.settings().set(ludo::key::kPlayers, plan.players);
  if (plan.qm) world.settings().set(ludo::key::kQuickMode, plan.qm);
  // The builder keeps this and reads the plan when the scene opens, so the board object must stay
  // at one address.
  world.add_scene("boot", [this](eng::World& w) {
    auto& a = w.make("admob").add<ludo::admob>();
    a.currentScene = plan.scene;
    a.vsone = plan.vsone;
  });
  world.add_scene(ludo::scene::kBoardGol6, ludo::boards6::build_ludogol);
  world.add_scene(ludo::scene::kBoardSnake, ludo::boards6::build_snk);
  world.open_scene("boot");
  world.run_frame(1.0 / 60, 0);
  world.open_scene(plan.scene);
}

void Board6::start() { world.run_frame(1.0 / 60, 0); }

ludo::ludomanager& Board6::mgr() const {
  auto* m = ludo::ludomanager::ludoinstance(world).get();
  if (!m) throw std::logic_error("no match manager");
  return *m;
}

ludo::admob& Board6::state() const {
  auto* a = ludo::admob::adinstance(world).get();
  if (!a) throw std::logic_error("no persistent state");
  return *a;
}

ludo::DiceController& Board6::dice() const { return *mgr().bd->find<ludo::DiceController>(); }

eng::Node& Board6::node(Colour c, int i) const { return *mgr().list(c).at(static_cast<std::size_t>(i)); }

ludo::Piece6& Board6::piece(Colour c, int i) const { return *node(c, i).find<ludo::Piece6>(); }

eng::Node& Board6::square(Colour c, int k) const {
  // On ludogol each colour has its own path; on the other board all share ggb and c makes no
  // difference. An index past the end throws.
  auto& p = lsgol() ? mgr().path(c) : mgr().ggb;
  return *p.at(static_cast<std::size_t>(k));
}

void Board6::rolled(Colour c, int pt) {
  auto& m = mgr();
  m.bd->set_position(m.corner(c));
  m.bd->find<eng::BoxArea>()->set_enabled(false);
  m.rolled(c) = true;
  dice().pt = static_cast<std::uint8_t>(pt);
}

void Board6::choose(Colour c, int i, int pt) {
  rolled(c, pt);
  piece(c, i).amichose = true;
}

void Board6::steps(int n, int per_frame) {
  for (int i = 0; i < n; ++i) world.run_frame(1.0 / 60, per_frame);
}

// The condition is tested before each frame and once more after the last, so success in the final
// frame still counts. It may be called max_frames + 1 times.
bool Board6::run_until(const std::function<bool()>& done, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    if (done()) return true;
    steps(1);
  }
  return done();
}

bool Board6::on_turn(Colour c) const { return ludo::same_position(mgr().bd->position(), mgr().corner(c)); }

bool Board6::winner_requested() const {
  for (auto& s : world.scene_requests())
    if (s == ludo::scene::kWinner) return true;
  return false;
}

int Board6::sounds(const std::string& source, eng::SoundEvent::Kind k, const std::string& clip) const {
  int n = 0;
  for (auto& e : world.sounds())
    if (e.kind == k && e.clip == clip && e.source == source) ++n;
  return n;
}

}  // namespace p6fx
