#pragma once
// A headless world with the flow scenes, the persistent state object booted
// in a scene of its own, and plain stand-ins for every board scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/types.hpp"
#include "eng/ui.hpp"
#include "eng/world.hpp"
#include "scenes/screens/screens.hpp"
#include "turn/admob.hpp"

namespace flowfx {

struct Flow {
  eng::HeadlessBackend backend;
  eng::World world{backend};

  explicit Flow(float ad_load_seconds = 1.0f) {
    world.backend().local_ads().load_seconds = ad_load_seconds;
    world.settings().set(ludo::key::kTerms, 1);  // the terms were accepted on an earlier run
    world.add_scene("boot", [](eng::World& w) { w.make("admob").add<ludo::admob>().currentScene = ludo::scene::kBoard2; });
    world.add_scene(ludo::scene::kMenu, ludo::screens::build_menu);
    world.add_scene(ludo::scene::kWinner, ludo::screens::build_winner);
    world.add_scene(ludo::scene::kSubmenu, ludo::screens::build_online_menu);
    for (const char* s : {"ludo", "ludon", "ludos", "ludosh", "ludogol2", "ludogol", "snk"})
      world.add_scene(s, [](eng::World& w) { w.make("board stand-in"); });
  }
  ludo::admob& state() { return *ludo::admob::adinstance(world).get(); }
  // Boots the persistent object, then opens `scene` and runs its first frame.
  void boot_into(const std::string& scene) {
    world.open_scene("boot");
    frame();
    world.request_scene(scene);
    frame();
    frame();
  }
  void frame(int steps = 0) { world.run_frame(1.0 / 60, steps); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  eng::Node& node(const std::string& name) {
    eng::Node* n = world.find(name);
    EXPECT_NE(n, nullptr) << name;
    return *n;
  }
  // Press and release on the middle of an interface element, as a player would.
  void click(const std::string& name) {
    auto p = world.screen_point_of(node(name));
    ASSERT_TRUE(p);
    world.press(*p);
    frame();
    world.release(*p);
    frame();
  }
  std::string text(const std::string& name) { return node(name).find<eng::UiLabel>()->text(); }
  // Every loading draw gives its largest step and shortest waits.
  void quick_loading(int runs = 1) {
    world.random().script_ints(std::vector<int>(static_cast<std::size_t>(20 * runs), 5));
  }
};

}  // namespace flowfx
