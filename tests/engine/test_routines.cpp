// Timed routines: when they run, who owns them, what stops them.
#include <gtest/gtest.h>

#include "engine/probe.hpp"

using namespace probe;

namespace {

// Adds nothing to Script: it is there to own routines, through run and stop_routines.
class Host : public eng::Script {};

// Records the frame of each resumption after waiting `s` seconds, `n` times.
eng::Routine ticker(eng::World& w, std::vector<std::uint64_t>& frames, float s, int n) {
  frames.push_back(w.frames());  // first step, inside the starting call
  for (int i = 0; i < n; ++i) {
    co_await eng::seconds(s);
    frames.push_back(w.frames());
  }
}

// Counts its own steps: 1 after the starting call, then one more in each frame that resumes it. It
// has no end of its own and holds count by reference, so the variable must outlive the routine.
eng::Routine forever(int& count) {
  for (;;) {
    ++count;
    co_await eng::next_frame();
  }
}

}  // namespace

TEST(EngineRoutine, FirstStepRunsInsideTheStartingCall) {
  Rig rig;
  auto& host = rig.world.make("host").add<Host>();
  rig.frame();
  std::vector<std::uint64_t> frames;
  eng::Routine r = ticker(rig.world, frames, 0.01f, 1);
  EXPECT_TRUE(frames.empty()) << "a routine does nothing until it is started";
  host.run(std::move(r));
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{1}));
}

TEST(EngineRoutine, WaitsEndInTheFirstFrameAfterTheirTime) {
  // The list in want starts with the frame of the starting call, so it is one entry longer than
  // waits.
  struct Case { float seconds; int waits; std::vector<std::uint64_t> want; };
  std::vector<Case> cases = {
      {0.01f, 3, {1, 2, 3, 4}},        // shorter than a frame: one a frame, never the same frame
      {0.001f, 2, {1, 2, 3}},
      {0.035f, 2, {1, 4, 7}},          // 2.1 frames: the third frame after
      {1.f / 60.f, 2, {1, 2, 3}},      // exactly a frame
      {0.5f, 1, {1, 31}},
      {0.f, 2, {1, 2, 3}},
  };
  for (auto& c : cases) {
    Rig rig;
    auto& host = rig.world.make("host").add<Host>();
    rig.frame();
    std::vector<std::uint64_t> frames;
    host.run(ticker(rig.world, frames, c.seconds, c.waits));
    // Forty frames are more than the longest case needs: 0.5 s at 60 frames a second is 30 frames,
    // from 1 to 31.
    rig.frames(40);
    EXPECT_EQ(frames, c.want) << c.seconds;
  }
}

TEST(EngineRoutine, StopAllAndDestructionStopOnlyTheOwnersRoutines) {
  Rig rig;
  auto& a = rig.world.make("a").add<Host>();
  auto& b_node = rig.world.make("b");
  auto& b = b_node.add<Host>();
  auto& c = rig.world.make("c").add<Host>();
  rig.frame();
  int na = 0, na2 = 0, nb = 0, nc = 0;
  a.run(forever(na));
  a.run(forever(na2));  // side by side on one owner
  b.run(forever(nb));
  c.run(forever(nc));
  // One step from the starting call and one in each of two frames make 3.
  rig.frames(2);
  EXPECT_EQ(na, 3);
  EXPECT_EQ(na2, 3);
  a.stop_routines();
  b_node.destroy();
  rig.frames(3);
  EXPECT_EQ(na, 3);
  EXPECT_EQ(na2, 3);
  EXPECT_EQ(nb, 4) << "runs until its owner goes at the end of that frame";
  EXPECT_EQ(nc, 6);
}

namespace {
// Moves the victim one unit along x per step, the first inside the starting call, so x has grown
// by 5 after four frames and finished is set in the fifth, after the last wait.
eng::Routine walk(eng::Node& victim, bool& finished) {
  for (int i = 0; i < 5; ++i) {
    victim.set_local_position(victim.local_position() + eng::Vec3(1, 0, 0));
    co_await eng::next_frame();
  }
  finished = true;
}

eng::Routine self_stopper(Host& h, int& after) {
  h.stop_routines();
  ++after;  // the current step finishes
  co_await eng::next_frame();
  ++after;
}
}  // namespace

TEST(EngineRoutine, BelongsToTheStarterNotTheObjectItWorksOn) {
  Rig rig;
  auto& capturer = rig.world.make("capturer").add<Host>();
  auto& victim = rig.world.make("victim");
  victim.add<Host>();
  rig.frame();
  bool finished = false;
  capturer.run(walk(victim, finished));
  victim.find<Host>()->stop_routines();  // the victim's own stop does not touch it
  rig.frames(6);
  EXPECT_TRUE(finished);
  EXPECT_EQ(victim.local_position().x, 5.f);

  finished = false;
  victim.set_local_position({0, 0, 0});
  capturer.run(walk(victim, finished));
  // The starting call makes x 1 and this frame makes it 2; the stop then freezes it there.
  rig.frame();
  capturer.stop_routines();  // mid-walk: the victim keeps its place
  rig.frames(5);
  EXPECT_FALSE(finished);
  EXPECT_EQ(victim.local_position().x, 2.f);

  int after = 0;
  // run enters the first step at once, and that step stops its own owner while it is running. The
  // count gets to 1 and stays there, because the wait is not resumed.
  capturer.run(self_stopper(capturer, after));
  rig.frames(2);
  EXPECT_EQ(after, 1);
}

TEST(EngineRoutine, RoutineWhoseTargetIsGoneEndsQuietly) {
  Rig rig;
  auto& capturer = rig.world.make("capturer").add<Host>();
  auto& victim = rig.world.make("victim");
  rig.frame();
  bool finished = false;
  // The second argument ties the routine to victim as well as to its owner. walk holds a reference
  // to the node, so it must not be resumed once the node is gone.
  capturer.run(walk(victim, finished), victim);
  rig.frame();
  victim.destroy();
  rig.frames(6);
  EXPECT_FALSE(finished);
  EXPECT_TRUE(rig.world.errors().empty());
}

TEST(EngineRoutine, SceneReplacementStopsTheOldScenesRoutines) {
  Rig rig;
  auto& h = rig.world.make("h").add<Host>();
  rig.frame();
  int n = 0;
  h.run(forever(n));
  rig.world.add_scene("next", [](eng::World&) {});
  rig.world.request_scene("next");
  rig.frame();
  // Taken after the frame that swaps the scene, so it does not matter whether that frame still
  // gave the old routine a step.
  int at_load = n;
  rig.frames(3);
  EXPECT_EQ(n, at_load);
}

namespace {
eng::Routine end_then_frame(eng::World& w, std::vector<std::string>& log) {
  log.push_back("start " + std::to_string(w.frames()));
  co_await eng::end_of_frame();
  log.push_back("end " + std::to_string(w.frames()));
  co_await eng::end_of_frame();
  log.push_back("end " + std::to_string(w.frames()));
}
eng::Routine thrower() {
  co_await eng::next_frame();
  throw std::runtime_error("routine broke");
}
}  // namespace

TEST(EngineRoutine, EndOfFrameWaitsAndErrors) {
  Rig rig;
  auto& h = rig.world.make("h").add<Host>();
  rig.frame();
  std::vector<std::string> log;
  struct Starter : eng::Script {
    std::vector<std::string>* log;
    // The condition holds in a single frame, so one routine is started, from inside that frame's
    // script update.
    void each_frame() override {
      if (world().frames() == 2) run(end_then_frame(world(), *log));
    }
  };
  rig.world.make("starter").add<Starter>().log = &log;
  rig.frames(3);
  // Started during frame 2: resumes at the end of frame 2, then at the end of frame 3.
  EXPECT_EQ(log, (std::vector<std::string>{"start 2", "end 2", "end 3"}));
  h.run(thrower());
  // The throw comes from a resumption inside a frame, not from run. The world records it once and
  // the frames go on.
  rig.frames(2);
  ASSERT_EQ(rig.world.errors().size(), 1u);
  EXPECT_NE(rig.world.errors()[0].find("routine broke"), std::string::npos);
}
