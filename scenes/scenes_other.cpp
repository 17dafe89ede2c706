#include "scenes/catalogue.hpp"
#include "scenes/registry.hpp"

namespace ludo {

void register_other_scenes(eng::World& /*w*/, GameHooks& /*hooks*/) {}

}  // namespace ludo
