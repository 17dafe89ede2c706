/*
 * Runs real boards headless with the automatic player switched on through the game hooks, and
 * checks what it taps, when, and that it leaves the game's random numbers alone. Autoplay::install
 * gives the tests the player of a world, whose tap counts and tap record they read after running
 * frames. One test replays that record by hand in a second game with the same seed.
 */
#include <gtest/gtest.h>

#include "boards/harness.hpp"
#include "eng/touch.hpp"
#include "scenes/boards/autoplay.hpp"

namespace {

using boardfx::Game;
using ludo::Colour;

// Added to a piece's node to count the taps that reach it.
struct TapCount : eng::Script {
  int taps = 0;
  void tap_released() override { ++taps; }
};

TEST(Autoplay, TapsTheDiceOnlyWhenItWaitsForATap) {
  // The round without the player is the control: the dice must stay unrolled, which shows that the
  // roll in the other round comes from the player's tap.
  for (bool on : {false, true}) {
    Game g(5);
    g.open("ludo", 4);
    g.start();
    g.dice().toglb();  // blue rolls by tap
    ASSERT_FALSE(g.dice().auto_roll(Colour::Blue));
    if (on) g.hooks.set_autoplay(true);
    for (int i = 0; i < 90; ++i) g.frame();
    auto& ap = ludo::Autoplay::install(g.world);
    EXPECT_EQ(g.dice().evaluations() > 0, on);
    EXPECT_EQ(ap.dice_taps(), on ? 1 : 0);
  }
}

TEST(Autoplay, TapsOneOfTheOfferedPieces) {
  int first = 0, third = 0;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    Game g(seed);
    g.open("ludon", 4);
    g.start();
    auto& m = g.mgr();
    // An offer to blue while its dice waits for nothing: pieces 1 and 3, rings shown.
    g.dice().toglb();
    m.sbgo = true;
    TapCount* probes[4];
    for (int i = 0; i < 4; ++i) probes[i] = &m.b[static_cast<std::size_t>(i)]->add<TapCount>();
    // An enabled box area marks a piece as offered; indices 0 and 2 are pieces 1 and 3.
    for (int i : {0, 2}) m.b[static_cast<std::size_t>(i)]->find<eng::BoxArea>()->set_enabled(true);
    g.hooks.set_autoplay(true);
    g.world.run_frame(1.0 / 60, 0);
    for (int i = 0; i < 3; ++i) g.world.run_frame(1.0 / 60, 0);
    EXPECT_EQ(probes[1]->taps + probes[3]->taps, 0);
    // Exactly one tap in four frames: the player must not tap again, nor tap both pieces.
    EXPECT_EQ(probes[0]->taps + probes[2]->taps, 1) << "seed " << seed;
    first += probes[0]->taps;
    third += probes[2]->taps;
  }
  // One seed shows only one choice, so the twelve together must reach both pieces.
  EXPECT_GT(first, 0);
  EXPECT_GT(third, 0);
}

// The same taps made from outside give the same game: the player draws nothing from the game's stream.
TEST(Autoplay, KeepsToItsOwnRandomStream) {
  std::vector<eng::Random::Draw> with_player, by_hand;
  std::deque<ludo::Autoplay::Tap> taps;
  {
    Game g(11);
    g.world.random().keep_history(true);
    g.open("ludogol2", 4);
    g.start();
    g.dice().toglb();  // blue's dice waits for taps as well
    g.hooks.set_autoplay(true);
    for (int i = 0; i < 1500; ++i) g.frame();
    // Copied out because the game, and the player with it, ends with this block.
    taps = ludo::Autoplay::install(g.world).recent_taps();
    with_player = g.world.random().history();
  }
  ASSERT_GT(taps.size(), 5u);
  {
    Game g(11);
    g.world.random().keep_history(true);
    g.open("ludogol2", 4);
    g.start();
    g.dice().toglb();
    for (int i = 0; i < 1500; ++i) {
      // Compared before the frame runs, so each tap lands ahead of the same frame as in the first
      // game. Only the front tap is looked at: if its frame were missed, no later tap would be
      // replayed.
      if (!taps.empty() && taps.front().frame == g.world.frames()) {
        auto px = g.world.screen_point_of(*g.world.find(taps.front().object));
        ASSERT_TRUE(px.has_value());
        g.world.press(*px);
        g.world.release(*px);
        taps.pop_front();
      }
      g.frame();
    }
    by_hand = g.world.random().history();
  }
  // Equal lengths are required first, as the loop indexes both histories.
  ASSERT_EQ(with_player.size(), by_hand.size());
  for (std::size_t i = 0; i < by_hand.size(); ++i) EXPECT_EQ(with_player[i].value, by_hand[i].value) << i;
}

TEST(Autoplay, StaysAcrossSceneLoads) {
  Game g;
  g.hooks.set_autoplay(true);
  g.open("ludos", 4);
  g.start();
  // The change is only requested here; the following frames load the scene and start it.
  g.world.request_scene("ludo");
  g.world.run_frame(1.0 / 60, 0);
  g.start();
  auto& ap = ludo::Autoplay::install(g.world);
  EXPECT_TRUE(ap.on());
  EXPECT_EQ(g.world.find("autoplay"), &ap.node());
  g.hooks.set_autoplay(false);
  EXPECT_FALSE(ap.on());
}

}  // namespace

// An advert over the screen: the player looks at it for a moment, then presses its close,
// and taps nothing on the board meanwhile.
TEST(Autoplay, ClosesAnAdvertAfterAGlance) {
  Game g;
  g.open("ludo", 2);
  g.start();
  g.hooks.set_autoplay(true);
  // No loading delay, so the advert is ready to show after one frame.
  g.world.backend().local_ads().load_seconds = 0;
  auto ad = g.world.ads().make_interstitial("");
  ad->load({});
  g.frame();
  ad->show();
  ASSERT_TRUE(g.world.backend().local_ads().showing());
  auto& ap = ludo::Autoplay::install(g.world);
  const int taps = ap.dice_taps() + ap.piece_taps();
  // Counts from 1, so it runs one frame fewer than the glance lasts, and the advert must still be
  // up.
  for (int i = 1; i < ludo::Autoplay::kAdvertGlance; ++i) g.frame();
  EXPECT_TRUE(g.world.backend().local_ads().showing()) << "closed before a glance";
  g.frame();
  g.frame();
  EXPECT_FALSE(g.world.backend().local_ads().showing());
  EXPECT_EQ(ap.advert_closes(), 1);
  EXPECT_EQ(g.world.backend().local_ads().counts().closes, 1);
  EXPECT_EQ(ap.dice_taps() + ap.piece_taps(), taps);
  // The close enters the tap record under its own name but adds to neither the dice nor the piece
  // count.
  EXPECT_EQ(ap.recent_taps().back().object, "advert-close");
}
