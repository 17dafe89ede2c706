// The seat-number winner screen.
#include <gtest/gtest.h>

#include "common/types.hpp"
#include "frontend/seat_winner.hpp"
#include "rig.hpp"

namespace {

using namespace ludo;

// A seat is named only when the player count is 2 to 6 and the code lies between 1 and that count:
// 5 players with code 5 gives seat 5, while code 6 gives "?" and seat 0.
TEST(FrontSeatWinner, SeatByPlayersAndWinnerCode) {
  // Matches neither colour pinned after the loop; rows with no seat expect the label to keep it.
  const eng::Rgba scene_colour{0.5f, 0.5f, 0.5f, 1};
  struct Case { int players, code; const char* text; int seat; } cases[] = {
      // Code 0 is no quick win recorded: no seat is named, at 2 players too.
      {2, 1, "1", 1}, {2, 2, "2", 2}, {2, 0, "?", 0}, {2, 4, "?", 0}, {2, -7, "?", 0}, {3, 1, "1", 1}, {3, 3, "3", 3},
      {3, 4, "?", 0}, {3, 0, "?", 0}, {4, 4, "4", 4}, {4, 2, "2", 2},  {4, 5, "?", 0},
      // Five and six colours play on the six-colour boards.
      {5, 1, "1", 1}, {5, 5, "5", 5}, {5, 6, "?", 0}, {6, 2, "2", 2}, {6, 6, "6", 6}, {6, 0, "?", 0}, {6, 7, "?", 0},
      {7, 1, "?", 0}, {0, 1, "?", 0}, {-2, 1, "?", 0},
  };
  for (auto& c : cases) {
    frontfx::Rig r;
    r.w.settings().set(key::kPlayers, c.players);
    r.w.settings().set(key::kWinner1, c.code);
    r.open([&](eng::World& w) {
      auto& t = w.make("seat");
      t.add<eng::UiLabel>("?").set_colour(scene_colour);
      auto& none = w.make("none");
      // Starts hidden, while the seat label starts shown, so a row with no seat passes only if the
      // screen switches both.
      none.set_active(false);
      auto& sw = w.make("screen").add<swinr>();
      sw.txt1 = t.find<eng::UiLabel>();
      sw.no_winner = &none;
    });
    r.frame();
    auto* label = r.at("seat").find<eng::UiLabel>();
    EXPECT_EQ(label->text(), c.text) << c.players << "," << c.code;
    EXPECT_EQ(r.at("seat").active_flag(), c.seat != 0) << c.players << "," << c.code;
    EXPECT_EQ(r.at("none").active_flag(), c.seat == 0) << c.players << "," << c.code;
    EXPECT_EQ(label->colour(), c.seat ? seat_colour(c.seat) : scene_colour) << c.players << "," << c.code;
  }
  // The loop takes its expected colour from seat_colour itself, so a wrong value there would go
  // unnoticed without these literals.
  EXPECT_EQ(seat_colour(2), (eng::Rgba{1.f, 87 / 255.f, 34 / 255.f, 1}));
  EXPECT_EQ(seat_colour(4), (eng::Rgba{1.f, 193 / 255.f, 7 / 255.f, 1}));
}

TEST(FrontSeatWinner, LoadsAreDirect) {
  frontfx::Rig r;
  // No label or no_winner node is assigned, so the screen must also run a frame without them.
  r.open([](eng::World& w) { w.make("screen").add<swinr>(); });
  r.frame();
  auto& s = *r.at("screen").find<swinr>();
  s.Reloadra();
  EXPECT_EQ(r.w.scene_requests().back(), scene::kSeats);
  // A fresh rig keeps the request made by Reloadra from standing in for the back key's.
  frontfx::Rig r2;
  r2.open([](eng::World& w) { w.make("screen").add<swinr>(); });
  r2.frame();
  r2.w.back_key();
  r2.frame();
  EXPECT_EQ(r2.w.scene_requests().back(), scene::kMenu);
  EXPECT_EQ(r2.w.backend().local_ads().counts().shows, 0);
}

}  // namespace
