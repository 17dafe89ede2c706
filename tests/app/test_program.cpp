// Runs the built program itself.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Ran {
  int status = -1;
  std::string out, err;
};

Ran run_program(const std::string& args) {
  // ctest runs tests side by side: each run gets its own file for stderr.
  std::string err_path = ::testing::TempDir() + "/ludo_program_stderr_XXXXXX";
  int fd = mkstemp(err_path.data());
  if (fd >= 0) close(fd);
  std::string cmd = std::string("'") + LUDO_PROGRAM + "' " + args + " 2>'" + err_path + "'";
  Ran r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::ifstream e(err_path);
  std::stringstream ss;
  ss << e.rdbuf();
  r.err = ss.str();
  std::remove(err_path.c_str());
  return r;
}

std::string data_dir() {
  std::string d = ::testing::TempDir() + "/ludo_program_data_XXXXXX";
  if (!mkdtemp(d.data())) return ::testing::TempDir();
  return d;
}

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

}  // namespace
