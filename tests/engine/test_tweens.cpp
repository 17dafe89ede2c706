// Tweens: exact landing, replacement, inactive and destroyed targets.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/probe.hpp"

using namespace probe;

TEST(EngineTween, LandsExactlyOnTheTargetAndMovesInactiveObjects) {
  Rig rig;
  auto& n = rig.world.make("n");
  n.set_position({0.1f, 0.2f, 0.3f});
  n.set_active(false);
  eng::Vec3 target{1.2345678f, -3.3f, 0.0001f};
  // A frame is 1/60 s, about 0.0167 s. The move of 0.01 s ends in the first frame; the scale of
  // 0.04 s, 2.4 frames, ends in the third.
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
  // Two, not three: the new move took the place of the old one, while the scale goes on.
  EXPECT_EQ(rig.world.tweens().running(), 2u);
  rig.frames(2);
  EXPECT_EQ(n.position(), eng::Vec3(0, 5, 0));
}

TEST(EngineTween, RotationTakesTheShortWayAndEndsOnTheFace) {
  Rig rig;
  auto& n = rig.world.make("dice");
  n.set_rotation(eng::euler_deg({0, 0, 350}));
  // From 350 to 10 is 20 degrees through 0, or 340 the other way. Read as a signed angle 350 is
  // -10, so the short way stays between -10 and 10.
  rig.world.tweens().turn_to(n, {0, 0, 10}, 0.1f);
  rig.frame();
  // Part of the way there, through 0 rather than back through 180.
  float z = eng::to_euler_deg(n.rotation()).z;
  EXPECT_TRUE(z > -10.f && z < 10.f) << z;
  rig.frames(10);
  // Compared without a tolerance: the turn needs 6 frames and 11 have run, so the rotation must be
  // the target's own value.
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

// Whether some local position within `reach` float steps of `near` maps exactly onto w.
bool exact_preimage(const eng::Node& parent, eng::Vec3 near, eng::Vec3 w, int reach) {
  eng::Mat4 m = parent.world_matrix();
  // Moves v by k representable floats, up for positive k and down for negative.
  auto step = [](float v, int k) {
    for (; k > 0; --k) v = std::nextafter(v, INFINITY);
    for (; k < 0; ++k) v = std::nextafter(v, -INFINITY);
    return v;
  };
  for (int dx = -reach; dx <= reach; ++dx)
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dz = -reach; dz <= reach; ++dz) {
        // Tries a cube of neighbours, 17 * 17 * 17 = 4913 points for a reach of 8, and compares
        // each result without tolerance.
        eng::Vec3 lp(step(near.x, dx), step(near.y, dy), step(near.z, dz));
        if (eng::Vec3(m * eng::Vec4(lp, 1.f)) == w) return true;
      }
  return false;
}

TEST(EngineTween, UnderATransformedParentEndsBitForBitWhereThatCanBe) {
  struct Parent {
    eng::Vec3 scale, euler, at;
  };
  const Parent parents[] = {
      {{3, 3, 3}, {0, 0, 0}, {0.5f, -1, 0}},
      {{1, 1, 1}, {0, 0, 30}, {1.1f, 2.2f, 0.3f}},
      {{1.7f, 0.6f, 2}, {10, 20, 33}, {-4, 0.25f, 9}},
      {{0.9f, 0.9f, 0.9f}, {0, 0, 90}, {0.01f, 0.02f, 0}},
  };
  const eng::Vec3 targets[] = {{1.2345678f, -3.3f, 0.0001f}, {0.1f, 0.2f, 0.3f}, {-7.77f, 5.5f, -0.25f},
                               {3.14159f, 2.71828f, 1.41421f}, {100.3f, -0.003f, 12}};
  int reachable = 0;
  for (const Parent& p : parents)
    for (eng::Vec3 target : targets) {
      Rig rig;
      auto& parent = rig.world.make("parent");
      parent.set_local_scale(p.scale);
      parent.set_local_rotation(eng::euler_deg(p.euler));
      parent.set_position(p.at);
      auto& n = rig.world.make("n", &parent);
      rig.world.tweens().move_to(n, target, 0.01f);
      rig.frame();
      eng::Node& plain = rig.world.make("plain", &parent);  // the parent's inverse transform alone
      plain.set_position(target);
      auto miss = [&](eng::Vec3 at) { return glm::dot(at - target, at - target); };
      // These are squared distances: the tween must end no further from the target than a plain
      // set_position under the same parent.
      EXPECT_LE(miss(n.position()), miss(plain.position()));
      // As a distance this is about 0.00001 units.
      EXPECT_LT(miss(n.position()), 9.9999994e-11f);  // position equality always
      bool can = exact_preimage(parent, plain.local_position(), target, 8);
      reachable += can;
      // Checked both ways: where the search finds an exact local position, the tween must have
      // landed exactly, and an exact landing where the search found none fails too.
      EXPECT_EQ(n.position() == target, can) << target.x << " " << target.y << " " << target.z;
    }
  EXPECT_GT(reachable, 0) << "the table has cases that can end bit for bit";
}
