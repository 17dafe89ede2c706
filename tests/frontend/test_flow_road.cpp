// The main road played by a script, as the program runs it headless: the opening
// scene, the menu after five seconds, a board and a mode, the loading panel.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "app/script.hpp"
#include "common/types.hpp"
#include "scenes/catalogue.hpp"
#include "turn/admob.hpp"

namespace {

struct Road {
  eng::HeadlessBackend backend;
  eng::World world{backend};
  ludo::GameHooks hooks;
  std::ostringstream err;

  Road() {
    world.settings().set(ludo::key::kTerms, 1);  // the terms were accepted on an earlier run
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
  ludo::admob* a = ludo::admob::adinstance(r.world).get();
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
  EXPECT_TRUE(ludo::admob::adinstance(r.world)->vsone);
  EXPECT_EQ(r.world.scenes_loaded(), (std::vector<std::string>{"splash", "menu", "ludogol", "menu"}));
}

std::string script_file(const std::string& name) {
  std::ifstream in(std::string(LUDO_SOURCE_DIR) + "/tests/frontend/scripts/" + name);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The whole road: a board, a mode, autoplay to the winner screen, home. The suite
// plays pass and play with two instead of four, to stay quick.
struct RoadCase {
  const char* file;
  const char* count;  // the count button used here
  bool vs;
  int players;
};

void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.file << " with " << c.count; }

class FlowRoadToWinner : public ::testing::TestWithParam<RoadCase> {};

TEST_P(FlowRoadToWinner, ABoardPlayedToTheWinnerAndHome) {
  const RoadCase& row = GetParam();
  std::string text = script_file(row.file);
  ASSERT_FALSE(text.empty()) << row.file;
  std::size_t at = text.find("\nclick 4");
  ASSERT_NE(at, std::string::npos);
  std::size_t end = text.find('\n', at + 1);
  text.replace(at, end - at, std::string("\nclick ") + row.count);
  Road r;
  ASSERT_EQ(r.play(text, 1800), 0) << row.file << ": " << r.err.str();
  EXPECT_EQ(r.world.scenes_loaded(), (std::vector<std::string>{"splash", "menu", "ludo", "ludowin", "menu"}));
  EXPECT_EQ(r.world.settings().get("plyr"), row.players);
  ludo::admob* a = ludo::admob::adinstance(r.world).get();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->vsone, row.vs);
  EXPECT_EQ(static_cast<int>(a->owin.size()), row.players - 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, FlowRoadToWinner,
                         ::testing::Values(RoadCase{"road_4.txt", "4", true, 4},
                                           RoadCase{"road_44.txt", "22", false, 2}),
                         [](const auto& info) { return info.param.vs ? "VersusComputer" : "PassAndPlay"; });

}  // namespace
