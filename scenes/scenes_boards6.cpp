#include "scenes/boards6.hpp"
#include "scenes/catalogue.hpp"
#include "scenes/registry.hpp"

namespace ludo {

void register_six_colour_boards(eng::World& w, GameHooks& /*hooks*/) {
  w.add_scene(scene::kBoardGol6, boards6::build_ludogol);
  w.add_scene(scene::kBoardSnake, boards6::build_snk);
}

}  // namespace ludo
