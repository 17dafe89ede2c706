// The winner screen: first finisher, hidden places, kill table, replay, home, back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/winner.hpp"
#include "tests/frontend/flow_fixture.hpp"

using flowfx::Flow;
using ludo::Colour;

namespace {

struct Winner : Flow {
  // Boots, sets the finishing list and the scores, then opens the winner screen.
  explicit Winner(std::vector<std::uint8_t> owin, void (*scores)(ludo::admob&) = nullptr) {
    // The boot scene supplies the state object, so the list and scores can be written only after
    // its first frame, and they must be in place before the winner screen is requested, since it
    // fills itself from them.
    world.open_scene("boot");
    frame();
    state().owin = std::move(owin);
    // A plain function pointer, so a test can pass only a lambda without captures, or nothing to
    // leave the scores as booted.
    if (scores) scores(state());
    world.request_scene("ludowin");
    frame();
    frame();
  }
  ludo::winr& screen() { return *node("winner screen").find<ludo::winr>(); }
  // The number of places shown (the first always is).
  int places_shown() {
    int n = 0;
    // Counts each slot's own active flag, not whether its parents are active.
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
  // The list holds colour codes in finishing order, so its front is the winner and its length is
  // the number of places: {4, 1, 2} puts yellow first and shows three.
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

// WCAG contrast of two opaque colours.
double contrast(eng::Rgba a, eng::Rgba b) {
  // Relative luminance: each channel is turned from its sRGB value to linear light, then weighted
  // by how bright the eye finds it. Alpha is ignored, hence the need for opaque colours.
  auto lum = [](eng::Rgba c) {
    auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * ch(c.r) + 0.7152 * ch(c.g) + 0.0722 * ch(c.b);
  };
  // Taking the larger over the smaller makes the argument order irrelevant. The result runs from 1
  // for equal luminance to 1.05 / 0.05 = 21 for black on white.
  double x = lum(a), y = lum(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// A quick-mode win names its colour first, whatever the finishing list holds; with no
// match the places stand blank, one a colour of the table, and read on their slate
// (at least the 3:1 contrast of large text).
TEST(WinnerScreen, TheQuickWinnerLeadsAndThePlacesRead) {
  struct Row {
    std::vector<std::uint8_t> owin;
    std::uint8_t qwin;
    std::vector<Colour> played;
    const char* name;
    std::vector<const char*> places;  // the colour names shown, or "" for a blank place
  };
  using C = Colour;
  const std::vector<C> four{C::Blue, C::Red, C::Green, C::Yellow};
  // In the first row blue (1) is the quick winner and goes ahead of the listed green (3). In the
  // third, orange (5) is both quick winner and first in the list, and must appear once only. With
  // neither a quick winner nor finishers, the blank places follow the number of colours played, or
  // all five stand when that list is empty too.
  const Row rows[] = {
      {{3}, 1, four, "Blue wins!", {"blue", "green"}},
      {{}, 2, four, "Red wins!", {"red"}},
      {{5, 2}, 5, {C::Blue, C::Red, C::Green, C::Yellow, C::Orange}, "Orange wins!", {"orange", "red"}},
      {{}, 0, four, "Well played!", {"", "", "", ""}},
      {{}, 0, {}, "Well played!", {"", "", "", "", ""}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name + std::string(" after ") + std::to_string(r.owin.size()));
    Flow w;
    w.world.open_scene("boot");
    w.frame();
    w.state().owin = r.owin;
    w.state().qwin = r.qwin;
    w.state().played = r.played;
    w.world.request_scene("ludowin");
    w.frame();
    w.frame();
    EXPECT_EQ(w.text("winner-name"), r.name);
    // Only a qwin that maps to a colour gives a cup tint to compare.
    if (auto c = ludo::from_code(r.qwin)) {
      EXPECT_EQ(w.node("winner screen").find<ludo::winr>()->wincup->colour(),
                w.node("winner screen").find<ludo::winr>()->winner_colour(*c));
    }
    const char* slots[] = {"place 1st", "place 2nd", "place 3rd", "place 4th", "place 5th"};
    for (std::size_t k = 0; k < 5; ++k) {
      eng::Node& slot = w.node(slots[k]);
      // This has to be an ASSERT: a slot wrongly shown past the end of the row would make the code
      // below index r.places out of range.
      ASSERT_EQ(slot.active_flag(), k < r.places.size()) << slots[k];
      if (!slot.active_flag()) continue;
      EXPECT_EQ(w.text(std::string(slots[k]) + " colour"), r.places[k]);
      eng::Rgba face = slot.find<eng::UiPicture>()->colour();
      // The label nodes are found by name, the slot's name plus the part, as in "place 1st
      // number".
      for (const char* part : {" number", " colour"}) {
        EXPECT_GE(contrast(w.node(slots[k] + std::string(part)).find<eng::UiLabel>()->colour(), face), 3.0)
            << slots[k] << part;
      }
    }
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
  // With no winner nothing tints the cup or the text, so both must still have exactly the colours
  // the scene gave them.
  eng::Rgba scene_cup = eng::Rgba{0.99f, 0.76f, 0.2f, 1};
  EXPECT_EQ(s.wincup->colour(), scene_cup);
  EXPECT_EQ(s.txt1->colour(), (eng::Rgba{0.96f, 0.97f, 1.f, 1}));
  EXPECT_EQ(w.places_shown(), 5);
  EXPECT_EQ(w.text("gyt"), "4");
  EXPECT_TRUE(w.world.errors().empty());
}

TEST(WinnerScreen, KillTableShowsNetScoresWithNegativesAsZero) {
  // Opposite cells hold one net score with opposite signs: brcount 2 goes with rbcount -2, and the
  // table shows 2 and 0. Scores not set here, such as gycount, read 0.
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
      // A null cell means that the table has none for the pair. Six colours make 36 pairs, and the
      // six of a colour with itself drop out, so the tally of 30 catches any other cell lost to
      // this skip.
      auto* c = s.cell(x, y);
      if (!c) continue;
      ++cells;
      // The pointer leads to a reference that may itself be unset, so it is tested before the next
      // line goes through it.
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
    // Replay returns to the scene named here, which is why its row lands on "ludosh" while the
    // other two land on the menu.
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
    // The back key opens no interstitial, so there is something to close only after the two
    // buttons.
    if (w.world.backend().local_ads().showing()) w.world.backend().local_ads().close_shown();
    w.seconds(6);
    EXPECT_EQ(w.world.scene_name(), r.lands) << r.press;
  }
}

TEST(WinnerScreen, SpinnerAndTextPlacement) {
  Winner w({1});
  eng::Node& rays = w.node("winner rays");
  // Taken after the constructor's frames, so the check covers the turn of exactly one frame: 2.5
  // degrees about the rays' own z axis, with a negative sign.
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
