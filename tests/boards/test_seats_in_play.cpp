// A colour out of play has no seat on the board: what the board draws at start
// holds a panel, a progress, an auto-roll switch and tally places for the colours
// that play only, on every board and at every player count.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boards/harness.hpp"
#include "eng/draw_list.hpp"
#include "eng/ui.hpp"
#include "turn/admob.hpp"

namespace {

using ludo::Colour;

struct Drawn {
  int progress = 0, switches = 0, spots = 0;
};

Drawn count(const eng::DrawList& d) {
  Drawn n;
  for (const auto& u : d.ui) {
    if (u.kind != eng::DrawList::Ui::Label) continue;
    n.progress += !u.text.empty() && u.text.back() == '%';
    n.switches += u.text == "AUTO" || u.text == "TAP";
  }
  for (const auto& s : d.sprites) n.spots += s.image == "dice_spot";
  return n;
}

TEST(SeatsInPlay, OnlyTheColoursThatPlayHaveASeat) {
  for (const char* scene : {"ludo", "ludon", "ludos", "ludosh", "ludogol2", "ludogol", "snk"}) {
    const bool six = std::string(scene) == "ludogol" || std::string(scene) == "snk";
    for (int players = 2; players <= (six ? 6 : 5); ++players) {
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(players));
      boardfx::Game g;
      g.open(scene, players);
      g.start();
      ASSERT_EQ(g.world.scene_name(), scene);
      auto& m = g.mgr();
      std::vector<Colour> playing;
      for (Colour c : ludo::kAllColours)
        if (!m.list(c).empty() && !m.absent(c)) playing.push_back(c);
      ASSERT_GE(playing.size(), 2u);
      const int n = static_cast<int>(playing.size());
      Drawn d = count(g.world.build_draw_list());
      const bool labels = g.world.find("bp") != nullptr;
      EXPECT_EQ(d.progress, labels ? n : 0);
      EXPECT_EQ(d.switches, n);
      EXPECT_EQ(d.spots, six ? 0 : n);
      // The panel, and in the dark look its twin and score strip.
      for (Colour c : ludo::kAllColours) {
        const std::string l(ludo::letter(c));
        for (const std::string& name : {"panel " + l, "panel " + l + " dark", "tally strip " + l})
          if (eng::Node* panel = g.world.find(name)) {
            EXPECT_EQ(panel->is_active(), !m.absent(c)) << panel->name();
          }
      }
      // Tally places: shown exactly when both colours play.
      for (Colour x : ludo::kAllColours)
        for (Colour y : ludo::kAllColours) {
          auto* slot = m.tally(x, y);
          if (!slot || !slot->get()) continue;
          bool both = !m.absent(x) && !m.absent(y);
          EXPECT_EQ(slot->get()->node().is_active(), both)
              << ludo::letter(x) << ludo::letter(y) << "t";
        }
      // A tally on a backing: the backing ends under the last row shown, with no empty band.
      if (eng::Node* back = g.world.find("kill tally")) {
        float lowest = 1e9f;
        for (Colour c : playing)
          if (eng::Node* chip = g.world.find("tally " + std::string(ludo::letter(c))))
            lowest = std::min(lowest, chip->find<eng::UiRect>()->screen_min().y);
        const float gap = lowest - back->find<eng::UiRect>()->screen_min().y;
        EXPECT_GT(gap, 0.f);
        EXPECT_LT(gap, 10.f);
      }
      // The winner screen learns who played.
      ASSERT_NE(ludo::admob::adinstance(g.world).get(), nullptr);
      EXPECT_EQ(ludo::admob::adinstance(g.world).get()->played, playing);
    }
  }
}


// On the six-colour boards the kill tally and the colour strip take the room of the colours in
// play only: no empty places after the last score, no empty columns in the strip, whose colours
// stand in the middle of it; in portrait, on a wide screen and under a row of buttons.
TEST(SeatsInPlay, SixColourTallyAndStripFitTheColoursInPlay) {
  for (const char* scene : {"ludogol", "snk"})
    for (eng::Vec2 z : {eng::Vec2{540, 960}, eng::Vec2{960, 540}, eng::Vec2{720, 540}})
      for (int players = 2; players <= 6; ++players) {
        SCOPED_TRACE(std::string(scene) + " " + std::to_string(int(z.x)) + "x" + std::to_string(int(z.y)) + " at " +
                     std::to_string(players));
        boardfx::Game g;
        g.backend.screen = z;
        g.open(scene, players);
        g.start();
        auto& m = g.mgr();
        eng::Node* canvas = g.world.find("Canvas");
        ASSERT_NE(canvas, nullptr);
        const float unit = eng::ui_scale(z, canvas->find<eng::Canvas>()->reference);  // pixels per unit
        auto box = [&](const std::string& name) -> const eng::UiRect* {
          eng::Node* n = g.world.find(name);
          return n && n->is_active() ? n->find<eng::UiRect>() : nullptr;
        };
        // The tally's backing ends a few units past the last score shown.
        const eng::UiRect* back = box("kill tally");
        ASSERT_NE(back, nullptr);
        float last = -1e9f;
        for (Colour x : ludo::kAllColours)
          for (Colour y : ludo::kAllColours)
            if (auto* slot = m.tally(x, y); slot && slot->get() && slot->get()->node().is_active())
              last = std::max(last, slot->get()->node().find<eng::UiRect>()->screen_max().x);
        EXPECT_GT(back->screen_max().x, last);
        EXPECT_LT(back->screen_max().x - last, 10.f * unit);
        // The strip holds the switches shown, with less than a switch's width of room beside them
        // all, as much on the left as on the right.
        const eng::UiRect* strip = box("colour strip");
        ASSERT_NE(strip, nullptr);
        float lo = 1e9f, hi = -1e9f, width = 0;
        int shown = 0;
        for (Colour c : ludo::kAllColours)
          if (const eng::UiRect* t = box("toggle " + std::string(ludo::letter(c)))) {
            ++shown;
            lo = std::min(lo, t->screen_min().x);
            hi = std::max(hi, t->screen_max().x);
            width = t->screen_max().x - t->screen_min().x;
            EXPECT_GE(t->screen_min().y, strip->screen_min().y);
            EXPECT_LE(t->screen_max().y, strip->screen_max().y);
          }
        EXPECT_EQ(shown, players);
        const float left = lo - strip->screen_min().x, right = strip->screen_max().x - hi;
        EXPECT_GT(left, 0.f);
        EXPECT_GT(right, 0.f);
        EXPECT_LT(left + right, width);
        EXPECT_NEAR(left, right, unit);
      }
}

}  // namespace
