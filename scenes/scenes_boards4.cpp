#include "scenes/catalogue.hpp"
#include "scenes/registry.hpp"

namespace ludo {

void register_four_colour_boards(eng::World& /*w*/, GameHooks& /*hooks*/) {}

}  // namespace ludo
