#pragma once
// A shipped six-colour board ("ludogol" or "snk") opened headless after a boot
// scene with the persistent state, with helpers to place pieces, hand a roll to
// a colour and run physics steps.
#include <functional>
#include <string>

#include "eng/world.hpp"
#include "pieces6/piece6.hpp"
#include "turn/admob.hpp"
#include "turn/dice.hpp"
#include "turn/ludomanager.hpp"

namespace p6fx {

struct Plan {
  std::string scene = "ludogol";
  int players = 6;  // "plyr"; 0 leaves it unset
  bool vsone = false;
  int qm = 0;
};

class Board6 {
 public:
  explicit Board6(Plan p);
  Plan plan;
  eng::HeadlessBackend backend;
  mutable eng::World world{backend};  // its per-world instances are reached from const views too

  bool lsgol() const { return plan.scene == "ludogol"; }
  int home() const { return lsgol() ? 83 : 100; }
  ludo::ludomanager& mgr() const;
  ludo::admob& state() const;
  ludo::DiceController& dice() const;
  eng::Node& node(ludo::Colour c, int i) const;
  ludo::Piece6& piece(ludo::Colour c, int i) const;
  eng::Node& square(ludo::Colour c, int k) const;  // square k of the path colour c walks

  // The first frame: creations and starts, no physics step.
  void start();
  void rest(ludo::Colour c, int i, int k) { piece(c, i).rest_on(static_cast<std::uint8_t>(k)); }
  // The dice on c's corner after a roll of pt: collider off, nothing chosen.
  void rolled(ludo::Colour c, int pt);
  // The same, with piece i chosen.
  void choose(ludo::Colour c, int i, int pt);
  void steps(int n, int per_frame = 1);
  bool run_until(const std::function<bool()>& done, int max_frames = 3000);
  bool on_turn(ludo::Colour c) const;
  bool winner_requested() const;
  int sounds(const std::string& source, eng::SoundEvent::Kind k, const std::string& clip) const;
};

}  // namespace p6fx
