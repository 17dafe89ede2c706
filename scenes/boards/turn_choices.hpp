#pragma once
// What the person on turn can tap now: the dice when it waits for a tap, or the pieces
// offered to move. Read the same way for the built-in player and for the keys.
#include <vector>

#include "common/types.hpp"
#include "eng/handle.hpp"
#include "eng/touch.hpp"
#include "eng/world.hpp"

namespace ludo {

class ludomanager;
class DiceController;

struct TurnChoices {
  eng::Node* dice = nullptr;           // set when a tap on the dice would roll
  std::vector<eng::Node*> offered;     // the pieces a tap would move, in piece order
};

class TurnReader {
 public:
  // Nothing when no board is in play.
  TurnChoices read(eng::World& w);

 private:
  // What it looks at on the current board, found once per match manager.
  void learn(ludomanager& m);
  struct Known {
    Colour colour;
    eng::Ref<eng::Node> piece;
    eng::Ref<eng::Collider> collider;
  };
  eng::Ref<ludomanager> board_;
  eng::Ref<eng::Node> dice_node_;
  eng::Ref<DiceController> dice_;
  eng::Ref<eng::BoxArea> dice_box_;
  std::vector<Known> pieces_;
};

}  // namespace ludo
