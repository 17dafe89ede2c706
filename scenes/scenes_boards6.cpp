/*
 * Adds the two six-colour boards to the world, each as a scene name with its build function.
 */
#include "scenes/board_common.hpp"
#include "scenes/boards6.hpp"
#include "scenes/catalogue.hpp"
#include "scenes/registry.hpp"

namespace ludo {

void register_six_colour_boards(eng::World& w, GameHooks& /*hooks*/) {
  kit::add_board_scene(w, scene::kBoardGol6, boards6::build_ludogol);
  kit::add_board_scene(w, scene::kBoardSnake, boards6::build_snk);
}

}  // namespace ludo
