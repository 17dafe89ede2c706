// Every scene a run can open first finds the persistent state, made as the opening scene makes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/world.hpp"
#include "scenes/catalogue.hpp"
#include "turn/admob.hpp"

namespace {

TEST(OpenedDirectly, EverySceneMakesThePersistentStateFirst) {
  eng::HeadlessBackend probe_backend;
  eng::World probe(probe_backend);
  ludo::GameHooks probe_hooks;
  ludo::register_scenes(probe, probe_hooks);
  for (const std::string& scene : probe.scene_names()) {
    if (scene == ludo::opening_scene()) continue;  // it makes the state itself
    SCOPED_TRACE(scene);
    eng::HeadlessBackend backend;
    eng::World w(backend);
    ludo::GameHooks hooks;
    ludo::register_scenes(w, hooks);
    ASSERT_TRUE(w.open_scene(scene));
    for (int i = 0; i < 90; ++i) w.run_frame();
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
    ludo::admob* state = ludo::admob::adinstance(w).get();
    ASSERT_NE(state, nullptr);
    ASSERT_GE(w.scenes_loaded().size(), 2u);
    EXPECT_EQ(w.scenes_loaded()[0], scene);
    EXPECT_EQ(w.scenes_loaded()[1], scene) << "the scene loads again once the state is there";
    EXPECT_TRUE(state->owin.empty());
    ASSERT_TRUE(hooks.persistent_json());
  }
}

}  // namespace
