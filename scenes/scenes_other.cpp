/*
 * Adds six front-end scenes to the world, each name with its builder. Names and builders differ in
 * wording: kFakeBoard gets build_seats, while kSeats gets build_seat_winner.
 */
#include "common/types.hpp"
#include "scenes/catalogue.hpp"
#include "scenes/other_scenes.hpp"
#include "scenes/registry.hpp"

namespace ludo {

void register_other_scenes(eng::World& w, GameHooks& /*hooks*/) {
  w.add_scene(scene::kSubmenu, other::build_online_menu);
  w.add_scene(scene::kOnlineFake, other::build_table);
  w.add_scene(scene::kOnline, other::build_online_match);
  w.add_scene(scene::kFakeBoard, other::build_seats);
  w.add_scene(scene::kSix, other::build_settings);
  w.add_scene(scene::kSeats, other::build_seat_winner);
}

}  // namespace ludo
