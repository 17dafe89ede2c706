#pragma once
// The scenes of the main road: splash, menu and winner screen.
#include "eng/world.hpp"

namespace ludo::flow {

inline constexpr const char* kSplash = "splash";

void build_splash(eng::World& w);
void build_menu(eng::World& w);
void build_winner(eng::World& w);

}  // namespace ludo::flow
