// Runs the built program itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "common/json.hpp"

namespace {

using namespace program;

TEST(AppProgram, HeadlessFramesWithJson) {
  std::string d = data_dir();
  Ran r = run_program("--headless --frames 60 --json --seed 7 --mode vs --data-dir '" + d + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("{\"frames\":60,\"sim_seconds\":1.0,\"scenes\":[\"splash\"],\"final_scene\":\"splash\","
                        "\"reason\":\"frames\",\"settings\":{},\"seed\":7,"
                        "\"persistent\":{\"currentScene\": \"ludo\", \"vsone\": true, \"owin\": [], "
                        "\"kills\": {\"brcount\": 0, ",
                        0),
            0u)
      << r.out;
  EXPECT_NE(r.out.find("\"ovcount\": 0}}}\n"), std::string::npos) << r.out;
}

TEST(AppProgram, StoresSettingsInTheDataFolder) {
  std::string d = data_dir();
  Ran r = run_program("--headless --frames 1 --seed 1 --players 3 --data-dir '" + d + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  Ran again = run_program("--headless --frames 1 --seed 1 --json --data-dir '" + d + "'");
  EXPECT_NE(again.out.find("\"settings\":{\"plyr\":3}"), std::string::npos) << again.out;
}

TEST(AppProgram, HelpAndMisuse) {
  Ran help = run_program("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: ludo", 0), 0u);

  Ran bad = run_program("--headless --players 9");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "ludo: --players takes a whole number from 2 to 6, not \"9\"\n");

  Ran scene = run_program("--headless --seed 1 --scene nowhere --data-dir '" + data_dir() + "'");
  EXPECT_EQ(scene.status, 2);
  EXPECT_NE(scene.err.find("no scene named \"nowhere\""), std::string::npos) << scene.err;
}

TEST(AppProgram, JsonTellsOfUsageErrors) {
  for (const std::string& args : {std::string("--headless --players 9 --json"), std::string("--json --scene"),
                                   "--headless --json --seed 1 --scene nowhere --data-dir '" + data_dir() + "'",
                                   "--headless --json --seed 1 --script /nonexistent/s.txt --data-dir '" + data_dir() + "'"}) {
    Ran r = run_program(args);
    EXPECT_EQ(r.status, 2) << args;
    // One object, in the same words as the line on stderr.
    std::string said = r.err.substr(r.err.rfind("ludo: ") + 6);
    said.pop_back();
    EXPECT_EQ(r.out, "{\"reason\":\"usage\",\"message\":" + ludo::json_string(said) + "}\n") << args;
  }
}

TEST(AppProgram, SignalEndsTheRunAtAFrameBoundaryWithJson) {
  for (int sig : {SIGTERM, SIGINT}) {
    std::string d = data_dir();
    Child c({"--headless", "--json", "--seed", "1", "--max-seconds", "1000000", "--set", "coins=7", "--data-dir", d});
    ASSERT_GT(c.pid, 0);
    // The settings file is written just before the first frame, after the handlers are in place.
    auto file = std::filesystem::path(d) / "settings.txt";
    for (int i = 0; i < 1000 && !std::filesystem::exists(file); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(file));
    kill(c.pid, sig);
    EXPECT_EQ(c.wait(), 128 + sig);
    std::string out = c.out();
    EXPECT_NE(out.find("\"reason\":\"signal\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"settings\":{\"coins\":7"), std::string::npos) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
    std::remove(c.out_path.c_str());
    Ran again = run_program("--headless --frames 1 --seed 1 --json --data-dir '" + d + "'");
    EXPECT_NE(again.out.find("\"settings\":{\"coins\":7"), std::string::npos) << again.out;
  }
}

// A window run of the sanitized build ends with status 0: the leak check at exit
// names the system libraries and the suppression file in the test environment
// covers them. Without a display SDL falls back to what it finds; with xvfb-run
// at hand, the run also gets a real X server of its own. No window opens on the
// desktop of whoever runs the tests.
TEST(AppProgram, WindowRunExitsCleanlyUnderTheLeakCheck) {
  std::string base = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ";
  std::string args = " --frames 20 --seed 1 --data-dir '" + data_dir() + "'";
  std::vector<std::string> ways = {base};
  if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0) ways.push_back(base + "xvfb-run -a ");
  int ran = 0;
  for (const std::string& way : ways) {
    Ran r = run_program(args, way);
    if (r.err.find("desktop: no video") != std::string::npos) continue;  // no video driver here at all
    ++ran;
    EXPECT_EQ(r.status, 0) << way << r.err.substr(0, 2000);
    EXPECT_EQ(r.err.find("LeakSanitizer"), std::string::npos) << way;
  }
  if (ran == 0) GTEST_SKIP() << "no video driver";
}

TEST(AppProgram, ScriptThatIsAFolderIsAUsageError) {
  Ran r = run_program("--headless --seed 1 --script '" + ::testing::TempDir() + "' --data-dir '" + data_dir() + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(": cannot read the script"), std::string::npos) << r.err;
}

}  // namespace
