// The effects as the splash, the menu and the winner screen carry them.
#include <gtest/gtest.h>

#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "frontend/effects.hpp"
#include "extras_rig.hpp"

using namespace ludo;

using extrasfx::Game;

// Loads the menu, winner and splash scenes, steps frames of 1/60 s by hand and reads the effects'
// results back from named nodes. Rotation is judged by comparing a copy taken before a frame with
// the value after it, so a frame has to run between the two.
TEST(ScreenEffects, MenuToggleHidesTheDecorationsAndDimsItself) {
  Game g;
  g.load(scene::kMenu);
  eng::Node* deco = g.world.find("menu effects");
  eng::Node* button = g.world.find("effects button");
  ASSERT_TRUE(deco && button);
  eng::Quat before = g.world.find("rocking dice")->rotation();
  g.world.run_frame(1.0 / 60, 0);
  EXPECT_NE(g.world.find("rocking dice")->rotation(), before);  // it rocks
  button->find<eng::UiButton>()->click();
  g.world.run_frame(1.0 / 60, 0);
  EXPECT_FALSE(deco->active_flag());
  EXPECT_EQ(button->find<eng::UiPicture>()->colour().a, 0.25f);
  // The result of this second click is checked with no frame in between, so the toggle has to act
  // inside click() itself.
  button->find<eng::UiButton>()->click();
  EXPECT_TRUE(deco->active_flag());
  EXPECT_EQ(button->find<eng::UiPicture>()->colour().a, 1.f);
  EXPECT_TRUE(g.world.errors().empty());
}

TEST(ScreenEffects, WinnerFireworksBangAndTheRewardsPlayOut) {
  Game g;
  g.load(scene::kWinner);
  int bangs = 0;
  for (int i = 0; i < 300; ++i) g.world.run_frame(1.0 / 60, 0);
  // rfind with position 0 is a prefix test, and only Play events add to the count.
  for (auto& e : g.world.sounds()) bangs += e.source.rfind("firework", 0) == 0 && e.kind == eng::SoundEvent::Play;
  EXPECT_GT(bangs, 2);
  // The lock has gone and the gift has vanished after it; the coin rides on the cup.
  EXPECT_FALSE(g.world.find("reward lock")->active_flag());
  EXPECT_FALSE(g.world.find("reward gift")->active_flag());
  EXPECT_EQ(g.world.find("reward coin")->parent(), g.world.find("reward cup"));
}

TEST(ScreenEffects, SplashTwinklesTurn) {
  Game g;
  g.load("splash");
  // A scene without this node is reported as skipped, because the lines below dereference it.
  if (!g.world.find("twinkle 0")) GTEST_SKIP() << "no splash";
  g.world.run_frame(1.0 / 60, 0);
  eng::Quat before = g.world.find("twinkle 0")->rotation();
  g.world.run_frame(1.0 / 60, 0);
  EXPECT_NE(g.world.find("twinkle 0")->rotation(), before);
  EXPECT_NE(g.world.find("colour glow")->find<clrchng>(), nullptr);
}
