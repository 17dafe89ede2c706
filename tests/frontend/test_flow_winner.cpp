// The winner screen: first finisher, hidden places, kill table, replay, home, back key.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/winner.hpp"
#include "tests/frontend/flow_fixture.hpp"

using flowfx::Flow;
using ludo::Colour;

namespace {

struct Winner : Flow {
  // Boots, sets the finishing list and the scores, then opens the winner screen.
  explicit Winner(std::vector<std::uint8_t> owin, void (*scores)(ludo::admob&) = nullptr) {
    world.open_scene("boot");
    frame();
    state().owin = std::move(owin);
    if (scores) scores(state());
    world.request_scene("ludowin");
    frame();
    frame();
  }
  ludo::winr& screen() { return *node("winner screen").find<ludo::winr>(); }
  // The number of places shown (the first always is).
  int places_shown() {
    int n = 0;
    for (const char* p : {"place 1st", "place 2nd", "place 3rd", "place 4th", "place 5th"}) n += node(p).active_flag();
    return n;
  }
};

TEST(WinnerScreen, FirstFinisherAndThePlacesByCount) {
  struct Row {
    std::vector<std::uint8_t> owin;
    Colour first;
    int shown;
  };
  const Row rows[] = {{{2}, Colour::Red, 1},
                      {{4, 1, 2}, Colour::Yellow, 3},
                      {{1, 3}, Colour::Blue, 2},
                      {{6, 5, 4, 3}, Colour::Violet, 4},
                      {{5, 1, 2, 3, 4}, Colour::Orange, 5}};
  for (const Row& r : rows) {
    Winner w(r.owin);
    auto& s = w.screen();
    EXPECT_EQ(w.text("winner-text"), "1");
    EXPECT_EQ(s.txt1->colour(), s.winner_colour(r.first));
    EXPECT_EQ(s.wincup->colour(), s.winner_colour(r.first));
    EXPECT_EQ(w.places_shown(), r.shown) << r.owin.size();
    EXPECT_TRUE(w.node("winner-text").is_active());
  }
}

TEST(WinnerScreen, WinnerColoursAreDistinct) {
  Winner w({1});
  auto& s = w.screen();
  for (Colour a : ludo::kAllColours)
    for (Colour b : ludo::kAllColours)
      if (a != b) {
        EXPECT_NE(s.winner_colour(a), s.winner_colour(b));
      }
}

TEST(WinnerScreen, AnEmptyListKeepsTheLookButStillFillsTheTable) {
  Winner w({}, [](ludo::admob& a) { a.gycount = 4; });
  auto& s = w.screen();
  eng::Rgba scene_cup = eng::Rgba{0.99f, 0.76f, 0.2f, 1};
  EXPECT_EQ(s.wincup->colour(), scene_cup);
  EXPECT_EQ(s.txt1->colour(), (eng::Rgba{0.96f, 0.97f, 1.f, 1}));
  EXPECT_EQ(w.places_shown(), 5);
  EXPECT_EQ(w.text("gyt"), "4");
  EXPECT_TRUE(w.world.errors().empty());
}

TEST(WinnerScreen, KillTableShowsNetScoresWithNegativesAsZero) {
  Winner w({1}, [](ludo::admob& a) {
    a.brcount = 2;
    a.rbcount = -2;
    a.ovcount = 123;
    a.vocount = -123;
    a.ybcount = 10;
  });
  EXPECT_EQ(w.text("brt"), "2");
  EXPECT_EQ(w.text("rbt"), "0");
  EXPECT_EQ(w.text("ovt"), "123");
  EXPECT_EQ(w.text("vot"), "0");
  EXPECT_EQ(w.text("ybt"), "10");
  EXPECT_EQ(w.text("gyt"), "0");
  // Every cell names its own score.
  auto& s = w.screen();
  int cells = 0;
  for (Colour x : ludo::kAllColours)
    for (Colour y : ludo::kAllColours) {
      auto* c = s.cell(x, y);
      if (!c) continue;
      ++cells;
      ASSERT_TRUE(*c);
      EXPECT_EQ((*c)->node().name(), std::string(ludo::letter(x)) + std::string(ludo::letter(y)) + "t");
    }
  EXPECT_EQ(cells, 30);
}

TEST(WinnerScreen, ReplayAndHomeShowTheInterstitialTheBackKeyDoesNot) {
  struct Row {
    const char* press;  // a button, or empty for the back key
    int shows;
    const char* lands;
  };
  const Row rows[] = {{"", 0, "menu"}, {"replay", 1, "ludosh"}, {"home", 1, "menu"}};
  for (const Row& r : rows) {
    Winner w({2});
    w.state().currentScene = "ludosh";
    w.seconds(1.5);  // the interstitial has loaded
    w.quick_loading();
    if (*r.press) {
      w.click(r.press);
    } else {
      w.world.back_key();
      w.frame();
    }
    EXPECT_TRUE(w.node("loading").active_flag()) << r.press;
    EXPECT_EQ(w.world.backend().local_ads().counts().shows, r.shows) << r.press;
    if (w.world.backend().local_ads().showing()) w.world.backend().local_ads().close_shown();
    w.seconds(6);
    EXPECT_EQ(w.world.scene_name(), r.lands) << r.press;
  }
}

TEST(WinnerScreen, SpinnerAndTextPlacement) {
  Winner w({1});
  eng::Node& rays = w.node("winner rays");
  eng::Quat before = rays.local_rotation();
  w.frame();
  EXPECT_EQ(rays.local_rotation(), before * eng::euler_deg({0, 0, -2.5f}));
  // The name sits 11 pixels under its anchor's screen point.
  eng::Vec3 anchor = w.world.main_camera()->to_screen(w.node("winner name anchor").position());
  eng::Vec3 name = w.node("winner-name").position();
  EXPECT_NEAR(name.x, anchor.x, 1e-3);
  EXPECT_NEAR(name.y, anchor.y - 11, 1e-3);
  EXPECT_EQ(w.text("winner-name"), "Blue wins!");
}

}  // namespace
