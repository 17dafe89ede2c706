// The frame loop: the order of notices, physics steps per frame, loads and starts.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/probe.hpp"
#include "eng/touch.hpp"

using namespace probe;

namespace {

// Runs small worlds frame by frame and compares the strings their scripts record with the
// sequences the engine must produce. Probe scripts append tagged entries such as "p:step" to a
// Journal, and only(j, tag) picks out one tag's entries without the prefix. The number given to
// frame() sets the physics steps in that frame, while run_frame() takes seconds and lets the
// accumulator decide. Tests share no state: each builds its own Rig, and many clear the journal
// after a setup frame so that creation and start notices stay out of the comparison.
eng::Routine every_frame(Probe& p) {
  for (;;) {
    co_await eng::next_frame();
    p.note("routine");
  }
}

// Resumes at the end of the frame it was started in, unlike every_frame, whose first note comes
// one frame later.
eng::Routine every_end(Probe& p) {
  for (;;) {
    co_await eng::end_of_frame();
    p.note("end");
  }
}

class Looper : public Probe {
 public:
  using Probe::Probe;
  // The base call comes first so that "start" is noted before either routine begins to run.
  void started() override {
    Probe::started();
    run(every_frame(*this));
    run(every_end(*this));
  }
};

}  // namespace

TEST(EngineFrame, OrderOfNoticesWithZeroOneAndTwoSteps) {
  Rig rig;
  Journal j;
  auto& n = rig.world.make("probe");
  // Gives the tap case a collider at the origin to hit.
  n.add<eng::BoxArea>(eng::Vec3(1, 1, 1));
  n.add<Looper>(j, "p");
  rig.frame(1);
  // "end" is already here but "routine" is not: the routines began during this frame, so
  // next_frame() has yet to come round.
  EXPECT_EQ(only(j, "p"), (std::vector<std::string>{"create", "activate", "start", "step", "frame", "late", "end"}));

  struct Case { int steps; bool tap; std::vector<std::string> want; };
  std::vector<Case> cases = {
      {0, false, {"frame", "routine", "late", "end"}},
      {1, false, {"step", "frame", "routine", "late", "end"}},
      {2, true, {"step", "step", "tap", "tap-over", "frame", "routine", "late", "end"}},
  };
  for (auto& c : cases) {
    j.clear();
    // Press and release are both given before the frame, yet their notices come after the two
    // steps and ahead of "frame".
    if (c.tap) {
      rig.world.press(rig.px_of({0, 0, 0}));
      rig.world.release(rig.px_of({0, 0, 0}));
    }
    rig.frame(c.steps);
    EXPECT_EQ(only(j, "p"), c.want) << c.steps << " steps";
  }
}

TEST(EngineFrame, AccumulatorGivesZeroOneAndTwoStepFrames) {
  Rig rig;
  Journal j;
  rig.world.make("p").add<Probe>(j, "p");
  std::vector<int> steps;
  for (int f = 0; f < 12; ++f) {
    // Cleared each time so that the count below belongs to this frame alone.
    j.clear();
    rig.world.run_frame(1.0 / 60);
    steps.push_back(int(std::count(j.begin(), j.end(), "p:step")));
  }
  // 50 steps a second at 60 frames a second: five steps in six frames.
  EXPECT_EQ(std::accumulate(steps.begin(), steps.end(), 0), 10);
  // A frame of about 0.0167 s is shorter than a 0.02 s step, so some frame has to pass without
  // one.
  EXPECT_NE(std::find(steps.begin(), steps.end(), 0), steps.end());
  j.clear();
  // The twelve frames made 0.2 s, ten whole steps, so almost nothing is carried over. 0.045 s then
  // holds two steps of 0.02 and leaves about 0.005.
  rig.world.run_frame(0.045);  // a slow frame catches up
  EXPECT_EQ(std::count(j.begin(), j.end(), "p:step"), 2);
}

namespace {
struct Registry {
  bool manager_made = false;
  std::vector<std::string> seen_at_start;
};

class Manager : public eng::Script {
 public:
  explicit Manager(Registry& r) : r_(&r) {}
  void created() override { r_->manager_made = true; }
  Registry* r_;
};

class Piece : public eng::Script {
 public:
  explicit Piece(Registry& r) : r_(&r) {}
  // Records what this piece could see when it started; "missing" would mean a start ran before the
  // manager's creation.
  void started() override { r_->seen_at_start.push_back(r_->manager_made ? "ready" : "missing"); }
  void each_step() override { steps_before_start_ok &= r_->manager_made; }
  bool steps_before_start_ok = true;
  Registry* r_;
};
}  // namespace

TEST(EngineFrame, EveryCreationOfALoadRunsBeforeAnyStart) {
  Registry reg;
  Rig rig;
  rig.world.add_scene("board", [&](eng::World& w) {
    for (int i = 0; i < 3; ++i) w.make("piece" + std::to_string(i)).add<Piece>(reg);
    w.make("manager").add<Manager>(reg);  // listed after the pieces
  });
  rig.world.request_scene("board");
  // This frame only swaps the scene in at its end; the next one runs the creations and then the
  // starts.
  rig.frame();
  EXPECT_TRUE(reg.seen_at_start.empty()) << "the new scene's notices wait for the next frame";
  rig.frame();
  EXPECT_EQ(reg.seen_at_start, (std::vector<std::string>{"ready", "ready", "ready"}));
}

TEST(EngineFrame, InactiveObjectStartsWhenFirstActivatedAndBeforeItsFirstStep) {
  Rig rig;
  Journal j;
  auto& n = rig.world.make("late");
  // Switched off before the script is added, so even "create" is held back through the three
  // frames.
  n.set_active(false);
  n.add<Probe>(j, "p");
  rig.frames(3);
  EXPECT_TRUE(j.empty());
  n.set_active(true);  // creation and activation at once, the start before its next notice
  EXPECT_EQ(j, (Journal{"p:create", "p:activate"}));
  rig.frame(1);
  EXPECT_EQ(only(j, "p"), (std::vector<std::string>{"create", "activate", "start", "step", "frame", "late"}));
  j.clear();
  n.set_active(false);
  n.set_active(true);
  // Compares the whole journal: a second activation brings no second "create".
  EXPECT_EQ(j, (Journal{"p:activate"}));
}

namespace {
// Requests all its targets in its first step and then stays idle, noting the current scene name
// late in each frame it lives through.
class Loader : public eng::Script {
 public:
  Loader(Journal& j, std::vector<std::string> targets) : j_(&j), targets_(std::move(targets)) {}
  void each_step() override {
    if (done_) return;
    done_ = true;
    for (auto& t : targets_) world().request_scene(t);
    // Reached only if the requests return normally instead of cutting the step short.
    j_->push_back("after request, same step");
  }
  void after_frame() override { j_->push_back("late in " + world().scene_name()); }
  Journal* j_;
  std::vector<std::string> targets_;
  bool done_ = false;
};
}  // namespace

TEST(EngineFrame, LoadRequestFinishesTheStepAndReplacesAtEndOfFrame) {
  Rig rig;
  Journal j;
  rig.world.add_scene("win", [&](eng::World& w) { w.make("winner"); });
  rig.world.add_scene("menu", [&](eng::World& w) { w.make("menu"); });
  rig.world.make("loader").add<Loader>(j, std::vector<std::string>{"nowhere", "win", "menu"});
  rig.frame(1);
  EXPECT_EQ(j, (Journal{"after request, same step", "late in rig"}));
  EXPECT_EQ(rig.world.scene_name(), "win");
  // "nowhere" is logged and passed over, "win" is the first known name and is loaded, and the
  // later "menu" request does not replace it.
  EXPECT_EQ(rig.world.scenes_loaded(), (std::vector<std::string>{"rig", "win"}));
  EXPECT_EQ(rig.world.find("loader"), nullptr);
  EXPECT_NE(rig.world.find("winner"), nullptr);
  EXPECT_TRUE(rig.world.log().contains("no scene named \"nowhere\"; staying in \"rig\""));
}

TEST(EngineFrame, KeptObjectSurvivesLoadsAndStartsOnce) {
  Rig rig;
  Journal j;
  auto& keep = rig.world.make("keeper");
  keep.add<Probe>(j, "k");
  rig.world.keep_across_scenes(keep);
  auto& other = rig.world.make("other");
  other.add<Probe>(j, "o");
  // Lets both probes start in the first scene, so a second "start" after the load would show up in
  // the count.
  rig.frame(0);
  rig.world.add_scene("next", [](eng::World& w) { w.make("fresh"); });
  rig.world.request_scene("next");
  rig.frame(0);
  // The load happened at the end of the previous frame; this one gives the kept object a full
  // frame in the new scene.
  rig.frame(0);
  auto k = only(j, "k");
  EXPECT_EQ(std::count(k.begin(), k.end(), "start"), 1);
  EXPECT_EQ(std::count(k.begin(), k.end(), "destroy"), 0);
  EXPECT_EQ(only(j, "o").back(), "destroy");
  EXPECT_NE(rig.world.find("keeper"), nullptr);
}

namespace {
class Thrower : public eng::Script {
 public:
  void each_step() override { throw std::runtime_error("boom"); }
};
class Counter : public eng::Script {
 public:
  void each_step() override { ++steps; }
  int steps = 0;
};
}  // namespace

TEST(EngineFrame, AnErrorEndsOnlyThatStep) {
  Rig rig;
  // Made before the counter, so in the stable call order the throw comes first and the counter
  // must still get its step.
  rig.world.make("bad").add<Thrower>();
  auto& c = rig.world.make("good").add<Counter>();
  rig.frames(2);
  EXPECT_EQ(c.steps, 2);
  // Has to stop the test here, since front() on an empty list is undefined.
  ASSERT_FALSE(rig.world.errors().empty());
  EXPECT_NE(rig.world.errors().front().find("boom"), std::string::npos);
}

// An error in every step is counted every time, but only the first ones are kept and told
// (a line each on stderr, then one that says the rest are counted): memory and stderr stay bounded.
TEST(EngineFrame, ErrorsAreAllCountedAndTheFirstKept) {
  Rig rig;
  rig.world.make("bad").add<Thrower>();
  auto& c = rig.world.make("good").add<Counter>();
  testing::internal::CaptureStderr();
  rig.frames(300);
  const std::string told = testing::internal::GetCapturedStderr();
  // Without more errors than the limit, the checks below would not show that the list stops
  // growing.
  ASSERT_GT(c.steps, static_cast<int>(eng::World::kKeptErrors));
  // Thrower fails once in each step the counter counts, so c.steps is also the expected number of
  // errors.
  EXPECT_EQ(rig.world.error_count(), static_cast<std::size_t>(c.steps));
  EXPECT_EQ(rig.world.errors().size(), eng::World::kKeptErrors);
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), static_cast<long>(eng::World::kKeptErrors) + 1);
  EXPECT_NE(told.find("later ones are only counted"), std::string::npos);
}

TEST(EngineFrame, CallOrderCanBeReversedOrShuffledForTests) {
  auto order_of = [](eng::CallOrder o, std::uint64_t seed) {
    Rig rig;
    Journal j;
    for (int i = 0; i < 6; ++i) rig.world.make("p").add<Probe>(j, std::to_string(i));
    rig.world.set_call_order(o, seed);
    // Gets creation and start out of the way, so the next frame shows the call order of the steps
    // alone.
    rig.frame(0);
    j.clear();
    rig.frame(1);
    std::string steps;
    // Keeps the tag of each step entry: "3:step" adds "3". One-digit tags make the result one
    // character per script.
    for (auto& s : j)
      if (s.size() > 5 && s.substr(s.size() - 5) == ":step") steps += s.substr(0, s.size() - 5);
    return steps;
  };
  EXPECT_EQ(order_of(eng::CallOrder::Stable, 0), "012345");
  EXPECT_EQ(order_of(eng::CallOrder::Reversed, 0), "543210");
  std::string a = order_of(eng::CallOrder::Shuffled, 3), b = order_of(eng::CallOrder::Shuffled, 3);
  EXPECT_EQ(a, b) << "a seed repeats its order";
  std::string sorted = a;
  std::sort(sorted.begin(), sorted.end());
  // Sorting back to "012345" proves the shuffle called each script exactly once, with none lost or
  // repeated.
  EXPECT_EQ(sorted, "012345");
}

TEST(EngineFrame, PauseAndFocusArriveBetweenFramesBeforeTheSteps) {
  Rig rig;
  Journal j;
  rig.world.make("p").add<Probe>(j, "p");
  rig.frame();
  j.clear();
  rig.world.pause(true);
  rig.world.focus(false);
  EXPECT_TRUE(j.empty()) << "nothing is delivered outside a frame";
  rig.frame(1);
  EXPECT_EQ(only(j, "p"), (std::vector<std::string>{"pause", "blur", "step", "frame", "late"}));
}

TEST(EngineFrame, PauseFocusAndQuitReachOnlyActiveEnabledScripts) {
  Rig rig;
  Journal j;
  rig.world.make("on").add<Probe>(j, "on");
  auto& off = rig.world.make("off");
  off.add<Probe>(j, "off");
  auto& parent = rig.world.make("parent");
  rig.world.make("under", &parent).add<Probe>(j, "under");
  rig.world.make("disabled").add<Probe>(j, "disabled").set_enabled(false);
  // Lets "off" and "under" run while still active, so their later silence comes from the switch
  // and not from never having started.
  rig.frame();
  off.set_active(false);
  parent.set_active(false);
  rig.frame(0);
  // Drops whatever switching off recorded, leaving only pause, focus, frame and quit notices to
  // compare.
  j.clear();
  rig.world.pause(true);
  rig.world.focus(false);
  rig.frame(0);
  rig.world.shutdown();
  EXPECT_EQ(only(j, "on"), (Journal{"pause", "blur", "frame", "late", "quit"}));
  // "under" keeps its own active flag; only its parent is off, and that is enough to silence it.
  for (const char* tag : {"off", "under", "disabled"}) EXPECT_TRUE(only(j, tag).empty()) << tag;
}
