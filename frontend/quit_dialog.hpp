#pragma once
// The quit dialog of a board: the back key opens and closes it; its buttons
// lead to the menu or restart the board, both through the loading panel.
#include "eng/feature.hpp"

namespace ludo {

// Sits on the dialog's root: child 0 the dialog panel, child 1 an object hidden
// on the way to the menu, child 2 the loading panel.
class rusure : public eng::Script {
 public:
  const char* kind() const override { return "rusure"; }

  void each_frame() override;
  void showrusure();
  void hideRuSure();
  void mainmenu();
  void reloadCurrentGame();

 private:
  eng::Node* part(int i) const;
};

}  // namespace ludo
