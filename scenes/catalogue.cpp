// Every scene of the game, registered in one place.
#include "scenes/catalogue.hpp"

#include "common/types.hpp"
#include "scenes/boards/autoplay.hpp"
#include "scenes/boards/four_colour.hpp"
#include "scenes/boards/keyboard_play.hpp"
#include "scenes/boards/kit.hpp"
#include "scenes/boards/six_colour.hpp"
#include "scenes/kit/state_first.hpp"
#include "scenes/screens/screens.hpp"
#include "turn/admob.hpp"

namespace ludo {

void register_scenes(eng::World& w, GameHooks& hooks) {
  // Boards.
  register_four_colour_boards(w);  // "ludo", "ludon", "ludos", "ludosh", "ludogol2"
  kit::add_board_scene(w, scene::kBoardGol6, boards6::build_ludogol);
  kit::add_board_scene(w, scene::kBoardSnake, boards6::build_snk);
  // The main road: the opening scene, which makes the persistent state, the menu, the winner screen.
  w.add_scene(scene::kSplash, screens::build_splash);
  // Every other screen opened first makes the state as the opening scene does.
  auto screen = [&w](const std::string& name, void (*build)(eng::World&)) {
    add_scene_after_state(w, name, scene::kBoard2, build);
  };
  screen(scene::kMenu, screens::build_menu);
  screen(scene::kWinner, screens::build_winner);
  // The other screens.
  screen(scene::kSubmenu, screens::build_online_menu);
  screen(scene::kOnlineFake, screens::build_table);
  screen(scene::kOnline, screens::build_online_match);
  screen(scene::kFakeBoard, screens::build_seats);
  screen(scene::kSix, screens::build_settings);
  screen(scene::kSeats, screens::build_seat_winner);

  KeyboardPlay::install(w);
  hooks.set_autoplay = [&w](bool on) { Autoplay::install(w).set_on(on); };
  hooks.persistent_json = [&w]() -> std::optional<std::string> {
    if (admob* a = admob::adinstance(w).get()) return persistent_json(a);
    return std::nullopt;
  };
  hooks.set_mode = [&w](bool vs) {
    admob* a = admob::adinstance(w).get();
    if (a) a->vsone = vs;
    return a != nullptr;
  };
}

const char* opening_scene() { return scene::kSplash; }

}  // namespace ludo
