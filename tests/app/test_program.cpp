// Runs the built program itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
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
                        "\"reason\":\"frames\",\"errors\":0,\"settings\":{},\"seed\":7,"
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
// covers them. With xvfb-run at hand, the run gets a real X server of its own; no
// window opens on the desktop of whoever runs the tests.
TEST(AppProgram, WindowRunExitsCleanlyUnderTheLeakCheck) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  std::string way = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a ";
  Ran r = run_program(" --frames 20 --seed 1 --data-dir '" + data_dir() + "'", way);
  if (r.err.find("desktop: no video") != std::string::npos) GTEST_SKIP() << "no video driver";
  EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
  EXPECT_EQ(r.err.find("LeakSanitizer"), std::string::npos);
}

// A window run with no screen to open it on (DISPLAY unset, or naming no server) ends
// at once with status 1 and one line that says so, under the leak check too;
// --offscreen still draws without one.
TEST(AppProgram, WindowRunWithoutAScreenSaysSo) {
  const std::string d = data_dir();
  // Wayland's library would complain of a missing runtime folder on a line of its own.
  const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR='" +
                          d + "' ";
  const std::string args = " --frames 20 --seed 1 --data-dir '" + d + "'";
  const std::pair<std::string, std::string> cases[] = {
      {env, "DISPLAY is not set"},
      // A local socket only (no network), of a display number no server takes.
      {env + "DISPLAY=unix:65001 ", "no display answers at DISPLAY=unix:65001"},
  };
  for (const auto& [way, why] : cases) {
    Ran r = run_program(args + " --json", way);
    if (r.err.find("desktop: no video") != std::string::npos) GTEST_SKIP() << "no video driver at all";
    const std::string line = "could not open a window: " + why + " (--offscreen draws without one)";
    EXPECT_EQ(r.status, 1) << way << r.err.substr(0, 2000);
    // The one line; a sanitized build adds its leak check's summary after it.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "ludo: " + line + "\n") << way;
    EXPECT_EQ(r.err.find("ludo: ", 1), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("LeakSanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "{\"reason\":\"error\",\"message\":\"" + line + "\"}\n") << way;
  }
  Ran off = run_program(args + " --offscreen", env);
  EXPECT_EQ(off.status, 0) << off.err.substr(0, 2000);
}

TEST(AppProgram, ScriptThatIsAFolderIsAUsageError) {
  Ran r = run_program("--headless --seed 1 --script '" + ::testing::TempDir() + "' --data-dir '" + data_dir() + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(": cannot read the script"), std::string::npos) << r.err;
}

// A script is at most 1 MiB: a larger one (a 300 MB file of NUL bytes) is a usage
// error that names the limit; one of exactly 1 MiB runs.
TEST(AppProgram, ScriptOverTheLimitIsRefusedUnread) {
  const std::string d = data_dir();
  const std::string huge = d + "/huge.script";
  {
    std::ofstream(huge).close();
    std::filesystem::resize_file(huge, 300u << 20);  // NUL bytes, without taking the disk
  }
  Ran r = run_program("--headless --frames 1 --seed 1 --json --script '" + huge + "' --data-dir '" + d + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "ludo: " + huge + ": the script is 314572800 bytes; a script is at most 1 MiB\n");
  EXPECT_EQ(r.out.rfind("{\"reason\":\"usage\"", 0), 0u) << r.out;
  std::filesystem::remove(huge);

  const std::string lines = d + "/lines.script";
  std::string text;
  while (text.size() + 7 <= (1u << 20)) text += "wait 0\n";
  text += "#" + std::string((1u << 20) - text.size() - 2, 'x') + "\n";
  ASSERT_EQ(text.size(), 1u << 20);
  std::ofstream(lines, std::ios::binary) << text;
  Ran at = run_program("--headless --frames 1 --seed 1 --script '" + lines + "' --data-dir '" + d + "'");
  EXPECT_EQ(at.status, 0) << at.err.substr(0, 500);
  std::ofstream(lines, std::ios::binary | std::ios::app) << "\n";
  Ran over = run_program("--headless --frames 1 --seed 1 --script '" + lines + "' --data-dir '" + d + "'");
  EXPECT_EQ(over.status, 2);
  EXPECT_EQ(over.err, "ludo: " + lines + ": the script is 1048577 bytes; a script is at most 1 MiB\n");
  std::filesystem::remove_all(d);
}

// A script that cannot be read says why: no such file, a folder, or which kind of
// file it is instead of a regular one (a device is never opened).
TEST(AppProgram, UnreadableScriptGivesTheCause) {
  const std::string d = data_dir();
  ASSERT_EQ(::mkfifo((d + "/fifo").c_str(), 0600), 0);
  std::vector<std::pair<std::string, std::string>> cases = {
      {d + "/missing.script", "no such file"},
      {d, "it is a folder"},
      {d + "/fifo", "it is not a regular file (a FIFO)"},
  };
  if (::mknod((d + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    cases.push_back({d + "/null", "it is not a regular file (a character device)"});
  else
    std::cout << "[ NOTE ] mknod refused (" << std::strerror(errno) << "): no device case\n";
  for (const auto& [path, cause] : cases) {
    Ran r = run_program("--headless --frames 1 --seed 1 --script '" + path + "' --data-dir '" + d + "/data'");
    EXPECT_EQ(r.status, 2) << path;
    EXPECT_EQ(r.err, "ludo: " + path + ": cannot read the script: " + cause + "\n");
  }
  std::filesystem::remove_all(d);
}

// Option values are shown as script text is: control bytes and invisible characters
// escaped, nothing sent to the terminal raw; the data folder's name in settings lines too.
TEST(AppProgram, OptionValuesAreEscapedInMessages) {
  const std::string d = data_dir();
  std::ofstream(d + "/file") << "x";
  const std::string esc = "\x1b[31m";
  const std::pair<std::string, std::string> cases[] = {
      {"--players '" + esc + "red'", "ludo: --players takes a whole number from 2 to 6, not \"\\x1B[31mred\"\n"},
      {"--mode '" + esc + "'", "ludo: --mode takes vs or pass, not \"\\x1B[31m\"\n"},
      {"--size '9x9\x07'", "ludo: --size takes WIDTHxHEIGHT, each from 64 to 8192, not \"9x9\\x07\"\n"},
      {"--set 'k" + esc + "=1x'", "ludo: --set k\\x1B[31m: \"1x\" is not a whole number\n"},
      {"--set 'k=9" + esc + "'", "ludo: --set k: \"9\\x1B[31m\" is not a whole number\n"},
      {"--seed '" + esc + "'", "ludo: --seed takes a whole number from 0 up, not \"\\x1B[31m\"\n"},
      {"'--\x1b]0;title\x07'", "ludo: unknown option --\\x1B]0;title\\x07 (see --help)\n"},
      {"--frames 1 --data-dir '" + d + "/file/" + esc + "'",
       "settings: cannot create folder " + d + "/file/\\x1B[31m: Not a directory; settings are kept in memory only\n"},
  };
  for (const auto& [args, said] : cases) {
    Ran r = run_program("--headless --seed 1 " + args);
    EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
    EXPECT_EQ(std::count_if(r.err.begin(), r.err.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\n'; }),
              0)
        << args << ": " << r.err;
  }
  std::filesystem::remove_all(d);
}

}  // namespace
