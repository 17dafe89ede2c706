/*
 * Feeds whole command lines through parse_options and run_session against a boardfx::Game, then
 * judges each run by its exit code, the text on its two streams and the state left in the world.
 * The Game outlives the session, so log, settings, clock and advert counts can still be read
 * afterwards. Each run has a Game of its own; scripted runs also write a script file first and
 * delete it once the session returns. Runs that are compared share scene, players, mode and seed,
 * so only the end of the script tells them apart.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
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
  // The test never turns the player on itself; the option is the only request for it.
  EXPECT_TRUE(ludo::Autoplay::install(g.world).on());
  EXPECT_TRUE(g.world.log().contains("scene check ludo: ok"));
}

TEST(BoardProgram, AutoplayOptionNeedsABuiltInPlayer) {
  auto p = parse_options({"--headless", "--autoplay", "--frames", "1"});
  ASSERT_EQ(p.kind, ludo::app::ParseOutcome::Run);
  boardfx::Game g;
  // With the hook cleared the session has no way to turn the player on. The option still parses,
  // so the refusal comes from the run: code 2 and a message naming the option.
  g.hooks.set_autoplay = nullptr;
  ludo::app::SessionEnv env;
  env.default_scene = ludo::opening_scene();
  std::ostringstream out, err;
  EXPECT_EQ(ludo::app::run_session(p.options, g.world, g.hooks, env, out, err), 2);
  EXPECT_NE(err.str().find("--autoplay"), std::string::npos);
}

// Two whole autoplayed matches in a row: the script plays again through the winner
// screen's "Play again" and closes the advert that comes with it.
TEST(BoardProgram, ScriptPlaysTwoMatchesThroughPlayAgainAndTheAdvert) {
  // The process id keeps test processes that run side by side from overwriting each other's
  // script.
  const std::string script = ::testing::TempDir() + "/two_matches_" + std::to_string(::getpid()) + ".txt";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the session opens it. The advert has to be closed before the wait for ludon, since
  // the replay does not load behind it.
  std::ofstream(script) << "autoplay on\n"
                           "wait-scene ludowin\n"
                           "expect-text replay Play again\n"
                           "click replay\n"
                           "click advert-close\n"
                           "wait-scene ludon\n"
                           "wait-scene ludowin\n";
  // The quickest board and count; a seed whose first match is short.
  auto p = parse_options({"--headless", "--scene", "ludon", "--players", "2", "--mode", "vs", "--seed", "2",
                          "--script", script, "--json"});
  ASSERT_EQ(p.kind, ludo::app::ParseOutcome::Run) << p.error;
  boardfx::Game g;
  ludo::app::SessionEnv env;
  env.default_scene = ludo::opening_scene();
  std::ostringstream out, err;
  EXPECT_EQ(ludo::app::run_session(p.options, g.world, g.hooks, env, out, err), 0) << err.str();
  std::remove(script.c_str());
  // Opening a board directly loads it twice, hence the leading pair; each ludowin after that ends
  // one match.
  EXPECT_NE(out.str().find("\"scenes\":[\"ludon\",\"ludon\",\"ludowin\",\"ludon\",\"ludowin\"]"), std::string::npos)
      << out.str().substr(0, 300);
  EXPECT_NE(out.str().find("\"reason\":\"script-end\""), std::string::npos);
  EXPECT_EQ(g.world.backend().local_ads().counts().shows, 1);
  EXPECT_EQ(g.world.backend().local_ads().counts().closes, 1);
  EXPECT_EQ(ludo::Autoplay::install(g.world).advert_closes(), 0) << "the script's close came first";
  EXPECT_FALSE(g.world.backend().local_ads().showing());
  // The streamed front() is evaluated only when the expectation fails, so never on an empty list.
  EXPECT_TRUE(g.world.errors().empty()) << g.world.errors().front();
}

// One scripted run of the quickest board to its winner screen and "Play again".
struct Replay {
  boardfx::Game g;
  // Stays -1 until run_session has returned.
  int code = -1;
  std::string out, err;
  int rolls = 0;
  // The tail holds further script lines, each ended by a newline; an empty one ends the script
  // right after the click on replay. Autoplay goes off before that click, so that it does not
  // close the advert by itself.
  explicit Replay(const std::string& tail) {
    // Every Replay in a process uses this same name, which works because the constructor deletes
    // the file before the next one is built.
    const std::string script = ::testing::TempDir() + "/replay_" + std::to_string(::getpid()) + ".txt";
    std::ofstream(script) << "autoplay on\nwait-scene ludowin\nautoplay off\nclick replay\n" << tail;
    auto p = parse_options({"--headless", "--scene", "ludon", "--players", "2", "--mode", "vs", "--seed", "2",
                            "--script", script, "--json"});
    EXPECT_EQ(p.kind, ludo::app::ParseOutcome::Run) << p.error;
    ludo::app::SessionEnv env;
    env.default_scene = ludo::opening_scene();
    std::ostringstream o, e;
    code = ludo::app::run_session(p.options, g.world, g.hooks, env, o, e);
    std::remove(script.c_str());
    out = o.str();
    err = e.str();
    // rfind with position 0 matches only at the start of a line: "roll 5" adds 1, "a roll 5" adds
    // 0.
    for (const std::string& line : g.world.log().lines()) rolls += line.rfind("roll ", 0) == 0;
  }
};

// The interstitial after "Play again" pauses the game beneath it: in 8 s behind it no
// roll, no game time; the back key then closes it, and the replay goes on from there.
TEST(BoardProgram, PlayAgainWaitsBehindTheAdvertWhichTheBackKeyCloses) {
  // The baseline: the same match, stopped at the click.
  Replay at_click("");
  Replay waited("wait 8\n");
  ASSERT_EQ(waited.code, 0) << waited.err;
  EXPECT_EQ(waited.g.world.backend().local_ads().counts().shows, 1);
  EXPECT_EQ(waited.g.world.backend().local_ads().counts().closes, 0) << "up till the run ended";
  EXPECT_EQ(waited.rolls, at_click.rolls) << "rolls behind the advert";
  // Compared exactly, not nearly: a single frame of game time behind the advert would fail it.
  EXPECT_EQ(waited.g.world.clock().now(), at_click.g.world.clock().now());
  EXPECT_EQ(waited.g.world.scene_name(), "ludowin");

  Replay back("wait 8\nkey back\nwait-scene ludon\nwait 2\n");
  ASSERT_EQ(back.code, 0) << back.err;
  EXPECT_NE(back.out.find("\"scenes\":[\"ludon\",\"ludon\",\"ludowin\",\"ludon\"]"), std::string::npos)
      << back.out.substr(0, 300);
  EXPECT_FALSE(back.g.world.ads().covers_screen());
  EXPECT_EQ(back.g.world.backend().local_ads().counts().closes, 1);
  EXPECT_GT(back.rolls, at_click.rolls) << "the new match plays once the advert is gone";
  // What was stored up to the advert stays stored.
  for (const auto& [key, value] : waited.g.world.settings().all()) EXPECT_EQ(back.g.world.settings().get(key), value) << key;
  EXPECT_TRUE(back.g.world.errors().empty()) << back.g.world.errors().front();
}

}  // namespace
