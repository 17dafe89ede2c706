// Quick-mode matches, autoplayed headless: the winner screen names the colour whose
// quick win was recorded and shows no more places than colours played.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "boards/harness.hpp"
#include "eng/ui.hpp"
#include "turn/admob.hpp"

namespace {

struct QuickCase {
  const char* scene;
  int players;
  bool vs;
  std::uint64_t seed;
};

TEST(QuickWin, TheWinnerScreenNamesTheRecordedWinner) {
  const QuickCase cases[] = {{"ludos", 4, true, 2},   {"ludos", 4, false, 3}, {"ludon", 4, false, 5},
                             {"ludosh", 3, false, 7}, {"ludogol2", 4, true, 2}, {"ludogol", 6, false, 4},
                             {"snk", 5, false, 6}};
  int finisher_not_winner = 0;  // matches where the first finisher is not the quick winner
  for (const QuickCase& qc : cases) {
    SCOPED_TRACE(std::string(qc.scene) + " seed " + std::to_string(qc.seed));
    boardfx::Game g(qc.seed);
    g.world.settings().set(ludo::key::kQuickMode, 1);
    g.open(qc.scene, qc.players, qc.vs);
    g.hooks.set_autoplay(true);
    for (int f = 0; f < 60 * 3000 && g.world.scene_name() != ludo::scene::kWinner; ++f) g.frame();
    ASSERT_EQ(g.world.scene_name(), ludo::scene::kWinner);
    g.hooks.set_autoplay(false);
    g.frame();
    const ludo::admob& a = *ludo::admob::adinstance(g.world).get();
    auto won = ludo::from_code(a.qwin);
    ASSERT_TRUE(won.has_value()) << "no quick win was recorded";
    if (!a.owin.empty() && a.owin[0] != a.qwin) ++finisher_not_winner;
    // Blue, and every four-colour colour, keep the stored record too.
    if (won == ludo::Colour::Blue || (std::string(qc.scene) != "ludogol" && std::string(qc.scene) != "snk")) {
      EXPECT_EQ(g.world.settings().get(ludo::key::kWinner1), a.qwin);
    }
    std::string name(ludo::colour_name(*won));
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    EXPECT_EQ(g.world.find("winner-name")->find<eng::UiLabel>()->text(), name + " wins!");
    // The places: the winner first, one a colour, none blank.
    int shown = 0;
    for (const char* p : {"place 1st", "place 2nd", "place 3rd", "place 4th", "place 5th"}) {
      eng::Node* slot = g.world.find(p);
      ASSERT_NE(slot, nullptr);
      if (!slot->active_flag()) continue;
      ++shown;
      EXPECT_FALSE(slot->child(1)->find<eng::UiLabel>()->text().empty()) << p;
    }
    EXPECT_GE(shown, 1);
    EXPECT_LE(shown, static_cast<int>(a.played.size()));
    EXPECT_EQ(g.world.find("place 1st colour")->find<eng::UiLabel>()->text(), ludo::colour_name(*won));
  }
  EXPECT_GT(finisher_not_winner, 0) << "no case tells the quick winner from the first finisher";
}

}  // namespace
