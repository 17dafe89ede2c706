#include <gtest/gtest.h>

#include <sstream>

#include "app/options.hpp"
#include "app/run.hpp"
#include "boards/harness.hpp"
#include "scenes/boards/autoplay.hpp"

namespace {

using ludo::app::parse_options;

TEST(BoardProgram, AutoplayOptionTurnsThePlayerOnFromTheFirstFrame) {
  auto p = parse_options({"--headless", "--scene", "ludo", "--players", "4", "--mode", "pass", "--autoplay", "--seed",
                          "7", "--frames", "30"});
  ASSERT_EQ(p.kind, ludo::app::ParseOutcome::Run) << p.error;
  EXPECT_TRUE(p.options.autoplay);
  boardfx::Game g;
  ludo::app::SessionEnv env;
  env.default_scene = ludo::opening_scene();
  std::ostringstream out, err;
  EXPECT_EQ(ludo::app::run_session(p.options, g.world, g.hooks, env, out, err), 0) << err.str();
  EXPECT_TRUE(ludo::Autoplay::install(g.world).on());
  EXPECT_TRUE(g.world.log().contains("scene check ludo: ok"));
}

TEST(BoardProgram, AutoplayOptionNeedsABuiltInPlayer) {
  auto p = parse_options({"--headless", "--autoplay", "--frames", "1"});
  ASSERT_EQ(p.kind, ludo::app::ParseOutcome::Run);
  boardfx::Game g;
  g.hooks.set_autoplay = nullptr;
  ludo::app::SessionEnv env;
  env.default_scene = ludo::opening_scene();
  std::ostringstream out, err;
  EXPECT_EQ(ludo::app::run_session(p.options, g.world, g.hooks, env, out, err), 2);
  EXPECT_NE(err.str().find("--autoplay"), std::string::npos);
}

}  // namespace
