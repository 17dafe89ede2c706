#pragma once
// What a built screen hands to the parts that dress it.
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

// The screenshot share button (winner screen and boards).
void add_share_button(ScreenBuild& s);

}  // namespace ludo
