/*
 * Registers the four-colour board scenes and fills the autoplay hook, which keeps the world by
 * reference.
 */
#include "scenes/autoplay.hpp"
#include "scenes/boards4.hpp"
#include "scenes/catalogue.hpp"
#include "scenes/registry.hpp"

namespace ludo {

void register_four_colour_boards(eng::World& w, GameHooks& hooks) {
  register_board_scenes4(w);
  hooks.set_autoplay = [&w](bool on) { Autoplay::install(w).set_on(on); };
}

}  // namespace ludo
