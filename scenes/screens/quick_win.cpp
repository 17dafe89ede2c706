// The seat of the last quick-mode win; again, or home.
#include <string>

#include "common/types.hpp"
#include "frontend/seat_winner.hpp"
#include "scenes/screens/frame.hpp"
#include "scenes/screens/screens.hpp"

namespace ludo::screens {

void build_seat_winner(eng::World& w) {
  Frame f = frame(w, "Quick win", "The seat of the last quick-mode win", false);
  // On a wide screen the card on the left, the note and the ways on at the right.
  auto& card = f.column(ui::panel(*f.canvas, "seat card", ui::from_top(f.top + 330, {400, 380}), ui::tone::kPanel, 26),
                        Frame::kLeft);
  ui::picture(card, "seat cup", "cup", ui::at({0.5f, 1.f}, {0, -70}, {96, 96}));
  ui::label(card, "seat caption", "Winning seat", ui::band(130, 36, 20), 26, ui::tone::kMuted, true);
  auto& seat = ui::label(card, "seat number", "\xE2\x80\x93", ui::band(170, 130, 20), 120, ui::tone::kText, true);
  // The seats at the stored count (four when none is stored), with their colours.
  const int players = w.settings().get(key::kPlayers);
  std::string seats;
  const int seat_count = players >= 2 && players <= 6 ? players : 4;
  for (int k = 1; k <= seat_count; ++k) {
    // Five or six seats take two lines of three.
    if (k > 1) seats += seat_count > 4 && k == 4 ? "\n" : "  \xC2\xB7  ";
    seats += std::to_string(k) + " " + std::string(colour_name(*from_code(k)));
  }
  ui::label(card, "seat key", seats, ui::band(306, 52, 20), 19, ui::tone::kMuted);
  f.column(ui::label(*f.canvas, "seat note", "A quick win is recorded when quick mode is on; the menu clears it.",
                     ui::from_top(f.top + 558, {440, 56}), f.legible(18), ui::tone::kMuted),
           Frame::kRight);
  auto& none = ui::label(card, "seat none", "No quick win recorded", ui::band(190, 90, 30), 30, ui::tone::kText, true);
  auto& sw = card.add<swinr>();
  sw.txt1 = &seat;
  sw.no_winner = &none.node();
  f.nav->back_key = false;  // the screen's own back key leads home
  auto& again = f.column(ui::button(*f.canvas, "seat again", "Again", ui::from_top(f.top + 650, {200, 70}, -110),
                                    ui::style(ui::tone::kAccent, ui::tone::kDarkText, 28)),
                         Frame::kRight);
  on_click(again, sw, [](swinr& s) { s.Reloadra(); });
  auto& home = f.column(ui::button(*f.canvas, "seat home", "Home", ui::from_top(f.top + 650, {200, 70}, 110),
                                   ui::style(ui::tone::kQuiet, ui::tone::kText, 28)),
                        Frame::kRight);
  on_click(home, sw, [](swinr& s) { s.homera(); });
  f.arrange();
}

}  // namespace ludo::screens
