#pragma once
// What a built board scene hands to the parts that dress it: the panels, the
// extras (indicator, arrows, camera fit, themes) and the square layouts.
// The board builders fill a BoardBuild and then call the three hooks in order.
#include <array>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "eng/node.hpp"
#include "eng/world.hpp"
#include "turn/piece_base.hpp"

namespace ludo {

struct BoardBuild {
  eng::World* world = nullptr;
  std::string scene;              // "ludo", "ludon", ...
  BoardSet set = BoardSet::S2;
  eng::Node* camera = nullptr;    // the main camera object
  eng::Node* canvas = nullptr;    // the screen-space canvas of the board's interface
  eng::Node* board = nullptr;     // the board picture (its width is the board's width)
  float board_width = 5.f;        // world units
  eng::Node* manager = nullptr;   // the object with the match manager
  eng::Node* dice = nullptr;      // `bd`
  // Paths by colour (blue, red, green, yellow, orange, violet); empty for colours the set lacks.
  std::array<std::vector<eng::Node*>, 6> paths;
  std::vector<eng::Node*> squares;  // every distinct square object once
  std::array<std::vector<eng::Node*>, 6> pieces;  // by colour, pieces 1 to 4
};

void add_board_panels(BoardBuild& b);      // quit dialog and loading panel
void add_board_extras(BoardBuild& b);      // turn indicator, arrows, camera fit, themes, effects
void place_square_layouts(BoardBuild& b);  // the square layouts on the board's squares

}  // namespace ludo
