#pragma once
// The four-colour board scenes: "ludo", "ludon", "ludos", "ludosh", "ludogol2".
#include "eng/world.hpp"

namespace ludo {

void register_four_colour_boards(eng::World& w);

}  // namespace ludo
