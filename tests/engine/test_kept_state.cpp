// What the frame keeps between calls (world matrices, activity, the scripts each phase
// calls) follows every change to the tree as if it were worked out afresh.
#include <gtest/gtest.h>

#include <functional>

#include "engine/probe.hpp"

using namespace probe;

namespace {

// The world position of a point under a chain, from the local values alone.
eng::Vec3 fresh_world(const eng::Node& n, eng::Vec3 p = {0, 0, 0}) {
  eng::Vec4 v(p, 1.f);
  for (const eng::Node* a = &n; a; a = a->parent())
    v = eng::trs(a->local_position(), a->local_rotation(), a->local_scale()) * v;
  return eng::Vec3(v);
}

void expect_near(eng::Vec3 a, eng::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Counts its calls; overrides only what the flags ask for.
struct StepOnly : eng::Script {
  int* count;
  explicit StepOnly(int& c) : count(&c) {}
  void each_step() override { ++*count; }
};
struct FrameOnly : eng::Script {
  int* count;
  explicit FrameOnly(int& c) : count(&c) {}
  void each_frame() override { ++*count; }
};
struct Quiet : eng::Script {};

}  // namespace

TEST(EngineKeptState, WorldPositionsFollowEveryMoveOfAnAncestor) {
  Rig rig;
  auto& w = rig.world;
  auto& root = w.make("root");
  auto& mid = w.make("mid", &root);
  auto& leaf = w.make("leaf", &mid);
  auto& other = w.make("other");
  other.set_position({-3, 4, 1});
  other.set_local_scale(0.5f);
  mid.set_local_position({1, 0, 0});
  leaf.set_local_position({0, 2, 0});
  struct Change { const char* what; std::function<void()> apply; };
  const Change changes[] = {
      {"root local position", [&] { root.set_local_position({5, 1, 0}); }},
      {"root world position", [&] { root.set_position({-2, 3, 0.5f}); }},
      {"mid placed", [&] { mid.place_at({0.25f, 0.75f, 0}); }},
      {"root local rotation", [&] { root.set_local_rotation(eng::euler_deg({0, 0, 30})); }},
      {"mid world rotation", [&] { mid.set_rotation(eng::euler_deg({0, 0, -75})); }},
      {"root turned", [&] { root.turn_local({0, 0, 12}); }},
      {"root scaled", [&] { root.set_local_scale(2.f); }},
      {"mid scaled", [&] { mid.set_local_scale(eng::Vec3(1, 3, 1)); }},
      {"mid moved, world kept", [&] { mid.set_parent(&other); }},
      {"mid moved, local kept", [&] { mid.set_parent_local(&root); }},
      {"mid to the top", [&] { mid.set_parent_local(nullptr); }},
      {"leaf itself", [&] { leaf.set_local_position({1, 1, 1}); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // Read first, so that whatever is kept is kept from before the change.
    (void)leaf.position();
    (void)leaf.to_world({1, 0, 0});
    c.apply();
    expect_near(leaf.position(), fresh_world(leaf));
    expect_near(leaf.to_world({1, 0, 0}), fresh_world(leaf, {1, 0, 0}));
    expect_near(mid.position(), fresh_world(mid));
  }
}

TEST(EngineKeptState, ActivityFollowsEverySwitchAndMove) {
  Rig rig;
  auto& w = rig.world;
  auto& on = w.make("on");
  auto& off = w.make("off");
  off.set_active(false);
  auto& mid = w.make("mid", &on);
  auto& leaf = w.make("leaf", &mid);
  EXPECT_TRUE(leaf.is_active());
  mid.set_parent(&off);
  EXPECT_FALSE(leaf.is_active()) << "moved under a switched-off object";
  off.set_active(true);
  EXPECT_TRUE(leaf.is_active());
  on.set_active(false);
  mid.set_parent_local(&on);
  EXPECT_FALSE(leaf.is_active());
  mid.set_parent_local(nullptr);
  EXPECT_TRUE(leaf.is_active()) << "a root is active by its own flag";
  leaf.set_parent(&on);
  EXPECT_FALSE(leaf.is_active());
  on.set_active(true);
  EXPECT_TRUE(leaf.is_active());
}

TEST(EngineKeptState, EachPhaseCallsItsScriptsWhateverCameBefore) {
  Rig rig;
  auto& w = rig.world;
  int steps = 0, frames = 0, late_steps = 0;
  w.make("quiet").add<Quiet>();
  w.make("stepper").add<StepOnly>(steps);
  auto& framer = w.make("framer").add<FrameOnly>(frames);
  rig.frames(3);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(frames, 3);
  // A script that comes later, of a kind already seen idle in a phase, still gets it.
  w.make("late").add<StepOnly>(late_steps);
  rig.frames(2);
  EXPECT_EQ(late_steps, 2);
  EXPECT_EQ(steps, 5);
  framer.set_enabled(false);
  rig.frames(2);
  EXPECT_EQ(frames, 5);
  framer.set_enabled(true);
  framer.node().set_active(false);
  rig.frames(1);
  EXPECT_EQ(frames, 5);
  framer.node().set_active(true);
  rig.frames(2);
  EXPECT_EQ(frames, 7) << "switched back on: called again";
  // Test orders walk every script, idle or not.
  w.set_call_order(eng::CallOrder::Reversed);
  rig.frames(1);
  EXPECT_EQ(frames, 8);
  EXPECT_EQ(steps, 11);
  EXPECT_EQ(late_steps, 8);
}
