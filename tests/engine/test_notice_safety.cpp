// Notices that change the object they are delivered on: new features, new
// children and destroys asked while objects are being freed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/probe.hpp"
#include "eng/touch.hpp"

using namespace probe;

namespace {

// Runs a hook from one notice.
struct Hook : eng::Script {
  // Set by each test after the script is added. An unset one is skipped, since calling an empty
  // std::function throws.
  std::function<void(Hook&)> on_trigger, on_destroy;
  void trigger_entered(eng::BoxArea&) override {
    if (on_trigger) on_trigger(*this);
  }
  void destroying() override {
    if (on_destroy) on_destroy(*this);
  }
};

struct Listener : eng::Script {
  int entries = 0;
  void trigger_entered(eng::BoxArea&) override { ++entries; }
};

// Sixteen additions at once make it likely that a list stored in one block must move while a
// notice is still walking it.
void grow(eng::Node& n, Journal& j) {
  for (int i = 0; i < 16; ++i) n.add<Probe>(j, "added");
}

}  // namespace

TEST(EngineNoticeSafety, TriggerNoticeThatAddsFeaturesToItsObject) {
  Rig rig;
  Journal j;
  auto& stairs = rig.world.make("stairs");
  stairs.add<eng::BoxArea>(eng::Vec3(1, 1, 1)).trigger = true;
  auto& hook = stairs.add<Hook>();
  auto& after = stairs.add<Listener>();  // a feature after the script that grows the list
  hook.on_trigger = [&](Hook& h) { grow(h.node(), j); };
  auto& ball = rig.world.make("ball");
  // Five units away in the first frame, so that the move to the origin makes a new entry in the
  // second.
  ball.set_position({5, 0, 0});
  ball.add<eng::BoxArea>(eng::Vec3(0.5f)).moving_body = true;
  rig.frame();
  ball.set_position({0, 0, 0});
  rig.frame();
  // Exactly one: the listener is neither skipped nor called twice when the list grows just before
  // its turn.
  EXPECT_EQ(after.entries, 1);
  // The box, the hook and the listener, plus the sixteen probes.
  EXPECT_EQ(stairs.features().size(), 3u + 16u);
  EXPECT_TRUE(rig.world.errors().empty());
}

TEST(EngineNoticeSafety, DestructionNoticeThatAddsFeaturesToItsObject) {
  Rig rig;
  Journal j;
  // Counted before the object is made, so whatever the rig itself holds is included.
  std::size_t base = rig.world.object_count();
  auto& doomed = rig.world.make("doomed");
  doomed.add<Hook>().on_destroy = [&](Hook& h) { grow(h.node(), j); };
  doomed.add<Probe>(j, "after");
  rig.frame();
  j.clear();
  doomed.destroy();
  rig.frames(2);
  // This probe sits behind the hook in the list, so it hears its notice only if the walk survives
  // the additions.
  EXPECT_EQ(only(j, "after"), (Journal{"destroy"}));
  EXPECT_TRUE(only(j, "added").empty()) << "a dying object starts nothing new";
  EXPECT_EQ(rig.world.object_count(), base);
}

TEST(EngineNoticeSafety, ChildGivenToADyingObjectDiesWithIt) {
  struct Case {
    const char* what;
    bool via_scene_change;
  };
  for (Case c : {Case{"destroy()", false}, Case{"scene change", true}}) {
    SCOPED_TRACE(c.what);
    Rig rig;
    Journal j;
    rig.world.add_scene("next", [](eng::World& w) { w.make("fresh"); });
    auto& keeper = rig.world.make("keeper");  // kept across scenes; moved under the dying one
    keeper.add<Probe>(j, "keeper");
    rig.world.keep_across_scenes(keeper);
    auto& stray = rig.world.make("stray");
    stray.add<Probe>(j, "stray");
    auto& parent = rig.world.make("parent");
    auto& child = rig.world.make("child", &parent);
    // Three ways to gain a child while dying: one newly made, a root moved in, and a kept object
    // moved in, which loses its protection from the scene change by it.
    parent.add<Hook>().on_destroy = [&](Hook& h) {
      auto& late = h.world().make("late", &h.node());
      late.add<Probe>(j, "late");
      stray.set_parent(&h.node());
      keeper.set_parent(&h.node());
    };
    // The child is still attached when it hears its notice, and it may not escape by becoming a
    // root. The attempt is the single error expected below.
    child.add<Hook>().on_destroy = [&](Hook& h) { h.node().set_parent(nullptr); };  // refused
    rig.frame();
    j.clear();
    if (c.via_scene_change)
      rig.world.request_scene("next");
    else
      parent.destroy();
    rig.frames(3);
    for (const char* name : {"parent", "child", "late", "stray", "keeper"})
      EXPECT_EQ(rig.world.find(name), nullptr) << name;
    for (const char* tag : {"stray", "keeper"}) {  // the last notice each hears, and only once
      Journal got = only(j, tag);
      EXPECT_EQ(std::count(got.begin(), got.end(), "destroy"), 1) << tag;
      EXPECT_EQ(got.back(), "destroy") << tag;
    }
    // Not even a "destroy": an object made under a dying parent never had its creation notice, so
    // it gets no closing one.
    EXPECT_TRUE(only(j, "late").empty());
    ASSERT_EQ(rig.world.errors().size(), 1u);
    EXPECT_NE(rig.world.errors()[0].find("cannot leave a parent that is being destroyed"), std::string::npos);
    // A plain destroy leaves the camera as a root; the scene change takes the camera away and
    // leaves "fresh".
    for (eng::Node* r : rig.world.roots())
      EXPECT_TRUE(r->name() == "camera" || r->name() == "fresh") << r->name();
  }
}

TEST(EngineNoticeSafety, DestroyAskedDuringASceneChangeIsApplied) {
  Rig rig;
  Journal j;
  std::size_t base = rig.world.object_count();
  auto& keeper = rig.world.make("keeper");
  keeper.add<Probe>(j, "keeper");
  rig.world.keep_across_scenes(keeper);
  // The request comes while the old scene is being freed, from an object of that scene, and
  // targets one that the change itself would have spared.
  rig.world.make("old").add<Hook>().on_destroy = [&](Hook&) { keeper.destroy(); };
  rig.world.add_scene("next", [](eng::World&) {});
  rig.frame();
  j.clear();
  rig.world.request_scene("next");
  rig.frames(2);
  EXPECT_EQ(rig.world.find("keeper"), nullptr);
  Journal got = only(j, "keeper");
  EXPECT_EQ(std::count(got.begin(), got.end(), "destroy"), 1);
  EXPECT_EQ(got.back(), "destroy");
  EXPECT_EQ(rig.world.object_count(), base - 1) << "the camera went with the old scene, the keeper too";
}
