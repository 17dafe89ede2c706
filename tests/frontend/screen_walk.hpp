#pragma once
// The whole game, headless, walked from screen to screen as a player would: the
// opening scene first, then clicks on what is shown.
#include <gtest/gtest.h>

#include <string>

#include "common/types.hpp"
#include "eng/ui.hpp"
#include "eng/world.hpp"
#include "scenes/catalogue.hpp"

namespace walk {

// Opens the game in `w` as a returning player would (terms accepted) and goes to
// `scene`, whose first frames have run.
inline void open_at(eng::World& w, ludo::GameHooks& hooks, const std::string& scene) {
  ludo::register_scenes(w, hooks);
  w.settings().set(ludo::key::kTerms, 1);
  w.open_scene(ludo::opening_scene());
  w.run_frame(1.0 / 60, 0);
  w.request_scene(scene);
  for (int i = 0; i < 30; ++i) w.run_frame(1.0 / 60, -1);
}

struct Game {
  eng::HeadlessBackend backend;
  eng::World w{backend};
  ludo::GameHooks hooks;
  explicit Game(bool terms_accepted = false) {
    backend.reach_answer = eng::Reach::LocalNetwork;
    if (terms_accepted) w.settings().set(ludo::key::kTerms, 1);
    ludo::register_scenes(w, hooks);
    w.open_scene(ludo::opening_scene());
  }
  // A walk that caught an error in a script fails, whatever else it checked.
  ~Game() { EXPECT_EQ(w.error_count(), 0u) << (w.errors().empty() ? std::string() : w.errors().front()); }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  void frame() { w.run_frame(1.0 / 60, -1); }
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) frame();
  }
  // Runs until `scene` is the scene and its first frames have run. An advert pauses the
  // game beneath it; as a player would, this closes it.
  bool reach(const std::string& scene, double limit = 20) {
    for (int i = 0; i < limit * 60 && w.scene_name() != scene; ++i) {
      if (w.ads().covers_screen()) w.backend().local_ads().close_shown();
      frame();
    }
    seconds(0.2);
    return w.scene_name() == scene;
  }
  bool shown(const std::string& name) {
    eng::Node* n = w.find(name);
    return n && n->is_active();
  }
  // As a player would, closes an advert that covers the screen first.
  void click(const std::string& name) {
    if (w.backend().local_ads().showing()) {
      w.backend().local_ads().close_shown();
      frame();
    }
    eng::Node* n = w.find(name);
    ASSERT_NE(n, nullptr) << name;
    ASSERT_TRUE(n->is_active()) << name;
    auto p = w.screen_point_of(*n);
    ASSERT_TRUE(p) << name;
    w.press(*p);
    frame();
    w.release(*p);
    frame();
  }
};

}  // namespace walk
