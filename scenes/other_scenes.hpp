#pragma once
// The other front-end screens, each built into an empty scene.
#include "eng/world.hpp"

namespace ludo::other {

void build_online_menu(eng::World& w);   // "submenu3": online-style play, with the connection check
void build_table(eng::World& w);         // "fekon": a table whose free seats computer players take
void build_online_match(eng::World& w);  // "on": a dice match at that table, then the result and coins
void build_seats(eng::World& w);         // "fekludo": who plays at the last player count; replay
void build_settings(eng::World& w);      // "6": stored choices, coins, links and a confirmed reset
void build_seat_winner(eng::World& w);   // "s": the seat of the last quick-mode win

}  // namespace ludo::other
