/*
 * Looks up the winning seat once at start and shows its number in that seat's colour, or the
 * no-winner object instead. winner_seat checks the stored code against the stored player count,
 * and started acts on its result. From then on the back key and the two buttons only request
 * another scene.
 */
#include "frontend/seat_winner.hpp"

#include <string>

#include "common/types.hpp"
#include "eng/world.hpp"
#include "frontend/back_key.hpp"

namespace ludo {

eng::Rgba seat_colour(int seat) {
  auto byte = [](int v) { return static_cast<float>(v) / 255.f; };
  switch (seat) {
    case 1: return {byte(3), byte(169), byte(244), 1};
    case 2: return {byte(255), byte(87), byte(34), 1};
    case 3: return {byte(76), byte(175), byte(80), 1};
    case 4: return {byte(255), byte(193), byte(7), 1};
    case 5: return {byte(255), byte(152), byte(0), 1};
    case 6: return {byte(156), byte(39), byte(176), 1};
    default: return {1, 1, 1, 1};
  }
}

// With 4 players, code 4 gives seat 4, while code 5 gives nothing, because no such seat was in
// play.
std::optional<int> winner_seat(int players, int code) {
  if (players >= 2 && players <= 6 && code >= 1 && code <= players) return code;
  return std::nullopt;
}

void swinr::started() {
  auto& st = world().settings();
  auto seat = winner_seat(st.get(key::kPlayers), st.get(key::kWinner1));
  if (no_winner) no_winner->set_active(!seat);
  if (txt1) txt1->node().set_active(seat.has_value());
  // By now both objects are switched, so a missing label still leaves no_winner in the right
  // state.
  if (!seat || !txt1) return;
  txt1->set_text(std::to_string(*seat));
  txt1->set_colour(seat_colour(*seat));
}

void swinr::each_frame() {
  if (back_key_for_screen(world())) world().request_scene(scene::kMenu);
}

void swinr::Reloadra() { world().request_scene(scene::kSeats); }

void swinr::homera() { world().request_scene(scene::kMenu); }

}  // namespace ludo
