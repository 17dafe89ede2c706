#pragma once
// The front-end screens, each built into an empty scene, and the parts that dress them.
#include "eng/node.hpp"
#include "eng/world.hpp"
#include "scenes/kit/arrangement.hpp"
#include "scenes/kit/screen_build.hpp"

namespace ludo::screens {

void build_splash(eng::World& w);        // the opening scene: the persistent state, then "menu"
void build_menu(eng::World& w);          // "menu": board, player count and mode
void build_winner(eng::World& w);        // "ludowin": the winner, the finishing order and the kill table
void build_online_menu(eng::World& w);   // "submenu3": online-style play, with the connection check
void build_table(eng::World& w);         // "fekon": a table whose free seats computer players take
void build_online_match(eng::World& w);  // "on": a dice match at that table, then the result and coins
void build_seats(eng::World& w);         // "fekludo": who plays at the last player count; replay
void build_settings(eng::World& w);      // "6": stored choices, coins, links and a confirmed reset
void build_seat_winner(eng::World& w);   // "s": the seat of the last quick-mode win

}  // namespace ludo::screens

namespace ludo {

// Terms, instructions and settings panels, click sounds and the buttons of the
// other front-end scenes, added to the menu; `menu` carries the menu script.
void add_menu_extras(ScreenBuild& s, eng::Node& menu);
// Where the menu's row of the other screens and its quit button stand: above each other
// under the counts on a portrait screen, side by side along the bottom on a wide one.
struct MenuBottom {
  ui::Rect more_row, quit;
  float more_width;  // a button of the row
};
MenuBottom menu_bottom(const ui::Arrangement& a);
// Blinking, turning and sparkling effects of the splash, the menu and the winner screen.
void add_screen_effects(ScreenBuild& s);

}  // namespace ludo
