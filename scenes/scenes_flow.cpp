/*
 * Adds the opening, menu and winner scenes to the world, each as a name with its build function.
 */
#include "scenes/catalogue.hpp"
#include "scenes/flow_kit.hpp"
#include "scenes/registry.hpp"

#include "common/types.hpp"

namespace ludo {

void register_flow_scenes(eng::World& w, GameHooks& /*hooks*/) {
  w.add_scene(flow::kSplash, flow::build_splash);
  w.add_scene(scene::kMenu, flow::build_menu);
  w.add_scene(scene::kWinner, flow::build_winner);
}

}  // namespace ludo
