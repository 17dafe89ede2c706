#pragma once
// Playing with the keys. The dice when a tap on it would roll, or else the offered pieces,
// lead the world's keyboard focus round (Tab, the arrows, Enter or Space press); the
// focus goes to them by itself when it marks nothing a press reaches; the number keys 1
// to 4 choose among the offered pieces. M silences the game and brings the sound back
// (kept in the settings). Every choice is a press and release on the piece or dice, as a
// tap makes.
#include <vector>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/world.hpp"
#include "scenes/boards/turn_choices.hpp"

namespace ludo {

class KeyboardPlay : public eng::Script {
 public:
  const char* kind() const override { return "keyboard play"; }
  // The one of this world, on an object kept across scenes.
  static KeyboardPlay& install(eng::World& w);

  void started() override;
  void each_frame() override;

 private:
  void choose(eng::Node& n);
  TurnReader reader_;
  std::vector<eng::Ref<eng::Node>> last_;  // the choices last seen
};

}  // namespace ludo
