// Scene objects: transforms, reparenting, activity, handles, destruction.
#include <gtest/gtest.h>

#include "engine/probe.hpp"

using namespace probe;

namespace {
void expect_near(eng::Vec3 a, eng::Vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(EngineObjects, ReparentingKeepsTheWorldTransform) {
  Rig rig;
  auto& w = rig.world;
  auto& square = w.make("square");
  // Turned and scaled evenly on purpose: an uneven scale under a rotation can shear a child, which
  // position, rotation and scale alone can't express.
  square.set_position({2, -1, 0.5f});
  square.set_local_rotation(eng::euler_deg({0, 0, 30}));
  square.set_local_scale(2.5f);
  auto& piece = w.make("piece");
  piece.set_position({1, 1, 0});
  piece.set_local_scale(0.3f);
  piece.set_local_rotation(eng::euler_deg({0, 0, 10}));
  eng::Quat before = piece.rotation();

  piece.set_parent(&square);
  expect_near(piece.position(), {1, 1, 0});
  // Under a parent scaled by 2.5 the local scale has to become 0.3 / 2.5 = 0.12 for the world
  // scale to stay 0.3.
  expect_near(piece.lossy_scale(), eng::Vec3(0.3f));
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(piece.rotation(), before)), 1.f, 1e-6f);
  EXPECT_EQ(square.child_count(), 1);
  EXPECT_EQ(square.child(0), &piece);

  piece.set_parent(nullptr);
  expect_near(piece.position(), {1, 1, 0});
  expect_near(piece.local_scale(), eng::Vec3(0.3f));
  EXPECT_EQ(square.child_count(), 0);
  piece.set_parent(nullptr);  // detaching a root does nothing
  EXPECT_EQ(piece.parent(), nullptr);
}

TEST(EngineObjects, ChildrenChangedOnlyOnARealChange) {
  Rig rig;
  Journal j;
  auto& a = rig.world.make("a");
  a.add<Probe>(j, "a");
  auto& b = rig.world.make("b");
  b.add<Probe>(j, "b");
  auto& c = rig.world.make("c");
  rig.frame();
  j.clear();
  c.set_parent(&a);
  c.set_parent(&a);  // same parent: nothing
  c.set_parent(&b);
  // The first move notes only the new parent. The move from a to b notes both, the one that loses
  // the child before the one that gains it.
  EXPECT_EQ(j, (Journal{"a:children", "a:children", "b:children"}));
  auto& d = rig.world.make("d", &b);
  EXPECT_EQ(b.child(1), &d) << "a child that attaches comes last";
}

TEST(EngineObjects, ActivityIsTheWholeChain) {
  Rig rig;
  auto& root = rig.world.make("root");
  auto& mid = rig.world.make("mid", &root);
  auto& leaf = rig.world.make("leaf", &mid);
  struct Case { bool root, mid, leaf, want; };
  // All three flags are set anew for each case, so none depends on the one before. In the second,
  // leaf keeps its own flag but is inactive because of mid.
  for (Case c : {Case{true, true, true, true}, Case{true, false, true, false}, Case{false, true, true, false},
                 Case{true, true, false, false}}) {
    root.set_active(c.root);
    mid.set_active(c.mid);
    leaf.set_active(c.leaf);
    EXPECT_EQ(leaf.is_active(), c.want);
    EXPECT_EQ(leaf.active_flag(), c.leaf);
  }
}

TEST(EngineObjects, InactiveObjectsRunNothingButStayReadable) {
  Rig rig;
  Journal j;
  auto& n = rig.world.make("n");
  auto& p = n.add<Probe>(j, "p");
  rig.frame();
  n.set_active(false);
  j.clear();
  rig.frames(3);
  EXPECT_TRUE(j.empty());
  // Lookup by type still works on an inactive object and returns the same script.
  EXPECT_EQ(n.find<Probe>(), &p);
  n.set_local_position({1, 2, 3});
  EXPECT_EQ(n.position(), eng::Vec3(1, 2, 3));
}

TEST(EngineObjects, HandlesKnowWhenTheirObjectIsGone) {
  Rig rig;
  Journal j;
  auto& n = rig.world.make("doomed");
  auto& p = n.add<Probe>(j, "p");
  auto& child = rig.world.make("child", &n);
  // One handle each for the object, its child and its script: destroying the object must end all
  // three.
  eng::Ref<eng::Node> rn(n), rc(child);
  eng::Ref<Probe> rp(p);
  rig.frame();
  n.destroy();
  n.destroy();  // a second destroy does nothing
  EXPECT_TRUE(rn.alive()) << "destruction waits for the end of the frame";
  rig.frame();
  EXPECT_FALSE(rn.alive());
  EXPECT_FALSE(rc.alive());
  EXPECT_FALSE(rp.alive());
  EXPECT_EQ(std::count(j.begin(), j.end(), "p:destroy"), 1);
  EXPECT_EQ(rig.world.find("doomed"), nullptr);
}

TEST(EngineObjects, EulerAnglesAndHelpers) {
  // Full turns are the same orientation as none.
  eng::Quat q = eng::euler_deg({360, 0, 0});
  // A turn of 360 degrees gives w = cos(180°) = -1, which is the same orientation as 1, hence the
  // absolute value.
  EXPECT_NEAR(std::abs(q.w), 1.f, 1e-6f);
  expect_near(eng::to_euler_deg(eng::euler_deg({20, -35, 50})), {20, -35, 50}, 1e-3f);
  // Ping-pong of length 1: 1 - |(t mod 2) - 1|.
  EXPECT_FLOAT_EQ(eng::ping_pong(0.25f, 1), 0.25f);
  // 1.75 is on the way back: 1 - |1.75 - 1| = 0.25.
  EXPECT_FLOAT_EQ(eng::ping_pong(1.75f, 1), 0.25f);
  // The remainder must not be negative: -0.25 mod 2 is 1.75, giving 0.25, whereas a remainder of
  // -0.25 would give -0.25.
  EXPECT_FLOAT_EQ(eng::ping_pong(-0.25f, 1), 0.25f);
  // The factor 2 is cut to 1 and gives the end value; without the clamp the result would be 0.3.
  EXPECT_FLOAT_EQ(eng::lerp_clamped(0.5f, 0.4f, 2.f), 0.4f);
  eng::Quat a = eng::euler_deg({0, 0, 0}), b = eng::euler_deg({0, 0, 90});
  // At one half the blend is symmetric, so the angle is exactly the middle one; at other factors a
  // normalised linear blend only comes near the even angle.
  eng::Quat m = eng::nlerp(a, b, 0.5f);
  EXPECT_NEAR(glm::length(m), 1.f, 1e-6f);
  expect_near(eng::to_euler_deg(m), {0, 0, 45}, 1e-3f);
}
