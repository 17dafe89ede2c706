#pragma once
// Each group of scenes registers itself here; the catalogue calls them all.
#include "eng/world.hpp"

namespace ludo {

struct GameHooks;

void register_four_colour_boards(eng::World& w, GameHooks& hooks);  // "ludo", "ludon", "ludos", "ludosh", "ludogol2"
void register_six_colour_boards(eng::World& w, GameHooks& hooks);   // "ludogol", "snk"
void register_flow_scenes(eng::World& w, GameHooks& hooks);         // the opening scene, "menu", "ludowin"
void register_other_scenes(eng::World& w, GameHooks& hooks);        // "fekludo", "submenu3", "6", "fekon", "on", "s"

}  // namespace ludo
