// The splash: the menu after five seconds; the blink and the spin; the slide modes.
#include <gtest/gtest.h>

#include "eng/ui.hpp"
#include "frontend/splash.hpp"
#include "scenes/catalogue.hpp"
#include "turn/admob.hpp"

namespace {

// A small stage for textAnim: the constructor opens a scene with the animation, its dice and its
// blinking object, then runs one frame so that tests begin after start. The backend is declared
// before the world built on it, so it also outlives it.
struct Anim {
  eng::HeadlessBackend backend;
  eng::World world{backend};
  ludo::textAnim* t = nullptr;
  eng::Node* dice = nullptr;
  eng::Node* blink = nullptr;

  explicit Anim(int mode, bool blink_on = true) {
    world.add_scene("s", [=, this](eng::World& w) {
      dice = &w.make("dice");
      blink = &w.make("blink");
      blink->set_active(blink_on);
      auto& r = w.make("anim").add<eng::UiRect>();
      r.set_lower_left_offset({-7, -9});
      t = &r.node().add<ludo::textAnim>();
      t->a = mode;
      t->dice = dice;
      t->onoff = blink;
    });
    world.add_scene("menu", [](eng::World& w) { w.make("menu"); });
    // Scripted before the scene opens, because the turn drawn at start takes these as its x, y and
    // z degrees.
    world.random().script_ints({3, 4, 5});
    world.open_scene("s");
    world.run_frame(1.0 / 60, 0);  // start
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.run_frame(1.0 / 60, 1);
  }
};

TEST(Splash, BlinksEveryTwentyThreeStepsAndTurnsTheDiceOnlyWhileShown) {
  Anim a(5, false);
  EXPECT_EQ(a.t->turn_per_step(), eng::Vec3(3, 4, 5));
  eng::Quat rest = a.dice->local_rotation();
  a.steps(22);
  EXPECT_EQ(a.dice->local_rotation(), rest);
  EXPECT_FALSE(a.blink->active_flag());
  a.steps(1);
  EXPECT_TRUE(a.blink->active_flag());
  EXPECT_EQ(a.dice->local_rotation(), rest);  // the toggle comes after the turn test
  a.steps(1);
  eng::Quat once = a.dice->local_rotation();
  EXPECT_NE(once, rest);
  EXPECT_EQ(once, rest * eng::euler_deg({3, 4, 5}));
  // Steps 25 to 46. Step 46, twice 23, hides the object again; the 20 steps after it stop short of
  // the next toggle at 69, so the dice must stay still.
  a.steps(22);
  EXPECT_FALSE(a.blink->active_flag());
  eng::Quat after = a.dice->local_rotation();
  a.steps(20);
  EXPECT_EQ(a.dice->local_rotation(), after);
}

TEST(Splash, LoadsTheMenuAfterFiveSeconds) {
  Anim a(5);
  // 297 frames are 4.95 s, or about 4.97 with the start frame; the six frames below carry the time
  // past 5 s.
  for (int i = 0; i < 60 * 5 - 3; ++i) a.world.run_frame(1.0 / 60, 0);
  EXPECT_TRUE(a.world.scene_requests().empty());
  for (int i = 0; i < 6; ++i) a.world.run_frame(1.0 / 60, 0);
  ASSERT_EQ(a.world.scene_requests().size(), 1u);
  EXPECT_EQ(a.world.scene_name(), "menu");
}

TEST(Splash, SlideModesMoveOneEdgeFromZeroAndOtherModesNothing) {
  struct Row {
    int mode;
    eng::Vec2 after_two;
  };
  // Both edges begin at (-7, -9), so an untouched one keeps its value. A slide starts its edge
  // from zero and moves it 0.02 a step: after two steps mode 1 has x at 0.04 and mode 2 at -0.04.
  const Row rows[] = {{1, {0.04f, -9}}, {2, {-0.04f, -9}}, {3, {-7, 0.04f}}, {4, {-7, -0.04f}}, {0, {-7, -9}}, {6, {-7, -9}}};
  for (const Row& r : rows) {
    Anim a(r.mode);
    a.steps(2);
    eng::Vec2 ll = a.t->node().find<eng::UiRect>()->lower_left_offset();
    EXPECT_NEAR(ll.x, r.after_two.x, 1e-6) << r.mode;
    EXPECT_NEAR(ll.y, r.after_two.y, 1e-6) << r.mode;
    EXPECT_EQ(a.dice->local_rotation(), eng::Quat(1, 0, 0, 0)) << r.mode;
    // About 6.7 s, well past the time at which mode 5 leaves for the menu.
    for (int i = 0; i < 400; ++i) a.world.run_frame(1.0 / 60, 0);
    EXPECT_EQ(a.world.scene_name(), "s") << r.mode;
  }
}

TEST(Splash, TheGameOpensOnItAndKeepsOnePersistentObject) {
  eng::HeadlessBackend backend;
  eng::World w(backend);
  ludo::GameHooks hooks;
  ludo::register_scenes(w, hooks);
  ASSERT_TRUE(w.open_scene(ludo::opening_scene()));
  w.run_frame(1.0 / 60, 0);
  ludo::admob* state = ludo::admob::adinstance(w).get();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->currentScene, "ludo");
  for (int i = 0; i < 60 * 5 + 3; ++i) w.run_frame(1.0 / 60, 0);
  EXPECT_EQ(w.scene_name(), "menu");
  // The same pointer after the scene change shows that the state was carried over, not rebuilt;
  // the single banner below depends on that too.
  EXPECT_EQ(ludo::admob::adinstance(w).get(), state);
  EXPECT_TRUE(w.ads().banner_shown());
  EXPECT_EQ(w.backend().local_ads().counts().banners_made, 1);
  EXPECT_TRUE(w.errors().empty());
}

}  // namespace
