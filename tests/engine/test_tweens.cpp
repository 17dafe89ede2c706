// Tweens: exact landing, replacement, inactive and destroyed targets.
#include <gtest/gtest.h>

#include "engine/probe.hpp"

using namespace probe;

TEST(EngineTween, LandsExactlyOnTheTargetAndMovesInactiveObjects) {
  Rig rig;
  auto& n = rig.world.make("n");
  n.set_position({0.1f, 0.2f, 0.3f});
  n.set_active(false);
  eng::Vec3 target{1.2345678f, -3.3f, 0.0001f};
  rig.world.tweens().move_to(n, target, 0.01f);
  rig.world.tweens().scale_to(n, 0.7f, 0.04f);
  rig.frame();
  EXPECT_EQ(n.position(), target);  // bit-exact
  EXPECT_NE(n.local_scale(), eng::Vec3(0.7f));
  rig.frames(2);
  EXPECT_EQ(n.local_scale(), eng::Vec3(0.7f));
  EXPECT_EQ(rig.world.tweens().running(), 0u);
}

TEST(EngineTween, NewerTweenOfTheSamePropertyReplacesTheOlder) {
  Rig rig;
  auto& n = rig.world.make("n");
  rig.world.tweens().move_to(n, {10, 0, 0}, 1.f);
  rig.world.tweens().scale_to(n, 2.f, 1.f);
  rig.frames(5);
  rig.world.tweens().move_to(n, {0, 5, 0}, 0.02f);
  EXPECT_EQ(rig.world.tweens().running(), 2u);
  rig.frames(2);
  EXPECT_EQ(n.position(), eng::Vec3(0, 5, 0));
}

TEST(EngineTween, RotationTakesTheShortWayAndEndsOnTheFace) {
  Rig rig;
  auto& n = rig.world.make("dice");
  n.set_rotation(eng::euler_deg({0, 0, 350}));
  rig.world.tweens().turn_to(n, {0, 0, 10}, 0.1f);
  rig.frame();
  // Part of the way there, through 0 rather than back through 180.
  float z = eng::to_euler_deg(n.rotation()).z;
  EXPECT_TRUE(z > -10.f && z < 10.f) << z;
  rig.frames(10);
  EXPECT_EQ(n.rotation(), eng::euler_deg({0, 0, 10}));
}

TEST(EngineTween, DestroyedTargetEndsQuietly) {
  Rig rig;
  auto& n = rig.world.make("n");
  rig.world.tweens().move_to(n, {1, 1, 1}, 1.f);
  n.destroy();
  rig.frames(3);
  EXPECT_EQ(rig.world.tweens().running(), 0u);
  EXPECT_TRUE(rig.world.errors().empty());
}
