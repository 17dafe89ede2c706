// The main road played by a script, as the program runs it headless: the opening
// scene, the menu after five seconds, a board and a mode, the loading panel.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "app/script.hpp"
#include "scenes/catalogue.hpp"
#include "turn/admob.hpp"

namespace {

struct Road {
  eng::HeadlessBackend backend;
  eng::World world{backend};
  ludo::GameHooks hooks;
  std::ostringstream err;

  Road() {
    ludo::register_scenes(world, hooks);
    world.open_scene(ludo::opening_scene());
  }
  // Runs the script for at most `seconds` of game time; the exit status.
  int play(const std::string& text, double seconds) {
    auto parsed = ludo::app::parse_script(text, "road");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(ludo::app::check_script(parsed.script, world, false), "");
    ludo::app::Options o;
    o.headless = true;
    o.max_seconds = seconds;
    return ludo::app::run_loop(world, hooks, o, &parsed.script, false, err).exit_code;
  }
};

TEST(FlowRoad, SplashToMenuThenABoardAndModeStartTheLoad) {
  Road r;
  ASSERT_EQ(r.play("wait 4.9\n", 10), 0) << r.err.str();
  EXPECT_EQ(r.world.scene_name(), "splash");
  ASSERT_EQ(r.play("wait-scene menu\nclick ludosh\nclick 44\nwait 0.2\n", 10), 0) << r.err.str();
  EXPECT_EQ(r.world.scene_requests().front(), "menu");
  ludo::admob* a = ludo::admob::adinstance.get();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->currentScene, "ludosh");
  EXPECT_FALSE(a->vsone);
  EXPECT_EQ(r.world.settings().get("plyr"), 4);
  EXPECT_TRUE(r.world.find("loading")->is_active());
}

TEST(FlowRoad, IntoASixColourBoardAndBackThroughItsQuitDialog) {
  Road r;
  r.world.random().script_ints(std::vector<int>(100, 5));
  ASSERT_EQ(r.play("wait-scene menu\nclick snk\nclick ludogol\nclick g6\nwait-scene ludogol\n"
                   "key back\nwait 0.1\nclick main-menu\nwait-scene menu\n",
                   30),
            0)
      << r.err.str();
  EXPECT_EQ(r.world.settings().get("plyr"), 6);
  EXPECT_TRUE(ludo::admob::adinstance->vsone);
  EXPECT_EQ(r.world.scenes_loaded(), (std::vector<std::string>{"splash", "menu", "ludogol", "menu"}));
}

}  // namespace
