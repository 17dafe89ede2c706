#include "scenes/catalogue.hpp"
#include "scenes/registry.hpp"

namespace ludo {

void register_flow_scenes(eng::World& /*w*/, GameHooks& /*hooks*/) {}

}  // namespace ludo
