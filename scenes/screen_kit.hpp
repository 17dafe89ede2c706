#pragma once
// What a built front-end screen hands to the parts that dress it.
#include <string>

#include "eng/node.hpp"
#include "eng/world.hpp"

namespace ludo {

struct ScreenBuild {
  eng::World* world = nullptr;
  std::string scene;            // the scene being built
  eng::Node* camera = nullptr;  // the main camera object
  eng::Node* canvas = nullptr;  // the screen-space canvas
};

// Terms, instructions and settings panels, click sounds and the buttons of the
// other front-end scenes, added to the menu; `menu` carries the menu script.
void add_menu_extras(ScreenBuild& s, eng::Node& menu);
// The screenshot share button (winner screen and boards).
void add_share_button(ScreenBuild& s);
// Blinking, turning and sparkling effects of the splash, the menu and the winner screen.
void add_screen_effects(ScreenBuild& s);

}  // namespace ludo
