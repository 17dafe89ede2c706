// The program walks the menu's other screens from a script, headless, with no error.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the built program as a child process on a menu script and checks its exit status, its error
// output and the scene list in its JSON.
TEST(OtherScript, HeadlessWalkOfTheMenusScreens) {
  std::string dir = ::testing::TempDir() + "/ludo_walk_XXXXXX";
  // mkdtemp replaces the X's inside `dir` itself, so every path must be built from it afterwards.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string err = dir + "/stderr";
  std::string cmd = std::string("'") + LUDO_PROGRAM + "' --headless --json --seed 5 --players 2 --max-seconds 200 --data-dir '" +
                    dir + "' --script '" + LUDO_SOURCE_DIR + "/tests/frontend/menu_walk.script' 2>'" + err + "'";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  // Reads to the end before pclose, so the program cannot block on a full pipe.
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int status = pclose(p);
  std::stringstream e;
  e << std::ifstream(err).rdbuf();
  EXPECT_EQ(status, 0) << e.str();
  EXPECT_EQ(e.str().find("error in"), std::string::npos) << e.str();
  EXPECT_NE(out.find(R"("scenes":["splash","menu","submenu3","menu","fekludo","menu","6","s","menu"])"),
            std::string::npos)
      << out;
  std::remove(err.c_str());
  std::remove((dir + "/settings.txt").c_str());
  // rmdir removes only an empty folder, so both files go first.
  rmdir(dir.c_str());
}

}  // namespace
