// The installed program: installed into a staging folder, moved to another prefix, it
// still finds its art and fonts and draws a board; what it cannot find it names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/program.hpp"
#include "png_pixels.hpp"

namespace {

namespace fs = std::filesystem;

// Turns the wait status of std::system into the plain exit status. A command ended by a signal
// gives -1, which no exit status can equal, so a comparison with 0 fails then too.
int sh(const std::string& cmd) {
  int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

bool have(const char* tool) { return sh(std::string("command -v ") + tool + " >/dev/null 2>&1") == 0; }

// Installs afresh for each test, so one test may move the art away without disturbing the other.
struct Installed : ::testing::Test {
  fs::path top;
  fs::path prefix;  // where the tree ends up after the move
  void SetUp() override {
    std::string t = ::testing::TempDir() + "/ludo_install_XXXXXX";
    // mkdtemp writes the real name over the X's, so t names the new folder only after this call.
    ASSERT_NE(mkdtemp(t.data()), nullptr);
    // TempDir may end in a slash, which would give "//" in the joined path. The tests compare
    // messages with these paths as text, so the doubled slash is folded here.
    top = fs::path(t).lexically_normal();
    // DESTDIR puts the /usr tree under the staging folder; then the whole tree moves.
    ASSERT_EQ(sh("DESTDIR='" + (top / "stage").string() + "' '" LUDO_CMAKE "' --install '" LUDO_BINARY_DIR
                 "' --prefix /usr >'" + (top / "install.log").string() + "' 2>&1"),
              0);
    ASSERT_TRUE(fs::exists(top / "stage/usr/bin/ludo"));
    prefix = top / "elsewhere";
    // Both ends lie under top, so this is a plain rename within one file system.
    fs::rename(top / "stage/usr", prefix);
  }
  // Also runs when SetUp stopped early; top may then be empty, and there is nothing to remove. The
  // error code keeps a failed clean-up from throwing.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(top, ec);
  }
  // env stands before the command as shell assignments, so a variable holds for this one run and
  // does not leak into the next.
  program::Ran run(const std::string& args, const std::string& env = "") {
    std::string cmd = env + " '" + (prefix / "bin/ludo").string() + "' " + args;
    return program::run_program_command(cmd);
  }
};

TEST_F(Installed, MovedTreeDrawsABoard) {
  // EXPECT rather than ASSERT, so one run names every file that is missing.
  for (const char* f : {"bin/ludo-desktop", "share/ludo/assets/sprites/board_plate.svg",
                        "share/icons/hicolor/scalable/apps/io.github.ludo_board.ludo.svg",
                        "share/icons/hicolor/48x48/apps/io.github.ludo_board.ludo.png",
                        "share/icons/hicolor/256x256/apps/io.github.ludo_board.ludo.png"})
    EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;
  fs::path desktop = prefix / "share/applications/io.github.ludo_board.ludo.desktop";
  fs::path meta = prefix / "share/metainfo/io.github.ludo_board.ludo.metainfo.xml";
  ASSERT_TRUE(fs::is_regular_file(desktop));
  ASSERT_TRUE(fs::is_regular_file(meta));
  // The validators are optional: where a tool is not installed, only the file's presence is
  // checked.
  if (have("desktop-file-validate")) {
    EXPECT_EQ(sh("desktop-file-validate '" + desktop.string() + "'"), 0);
  }
  if (have("appstreamcli")) {
    EXPECT_EQ(sh("appstreamcli validate --no-net '" + meta.string() + "' >/dev/null"), 0);
  }

  program::Ran v = run("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "ludo " LUDO_VERSION "\n");

  fs::path shot = top / "board.png";
  {
    // The inner block closes the stream, so the script is fully written before the program reads
    // it.
    std::ofstream s(top / "shot.script");
    s << "wait-scene ludo\nwait 1\nscreenshot " << shot.string() << "\n";
  }
  // The fixed seed, mode and player count keep the picture repeatable, and the data folder under
  // top keeps stored settings from elsewhere out of it.
  program::Ran r = run("--offscreen --scene ludo --players 4 --mode pass --seed 3 --data-dir '" + (top / "data").string() +
                       "' --script '" + (top / "shot.script").string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  testpng::Pixels img = testpng::read_png(shot);
  ASSERT_EQ(img.w, 540);
  ASSERT_EQ(img.h, 960);
  // The four yards of the board, in their colours, drawn from the installed art.
  int red = 0, green = 0, blue = 0, yellow = 0;
  // Three bytes make a pixel, and each comparison adds 0 or 1. The ranges do not overlap: (220,
  // 40, 40) counts as red alone, and white counts nowhere.
  for (std::size_t i = 0; i + 2 < img.rgb.size(); i += 3) {
    int R = img.rgb[i], G = img.rgb[i + 1], B = img.rgb[i + 2];
    red += R > 180 && G < 90 && B < 90;
    green += G > 120 && R < 80 && B < 120;
    blue += B > 170 && R < 90 && G < 140;
    yellow += R > 200 && G > 160 && B < 80;
  }
  // The picture has 540 * 960 = 518400 pixels, so each colour must fill about one percent of it.
  for (int n : {red, green, blue, yellow}) EXPECT_GT(n, 5000) << red << " " << green << " " << blue << " " << yellow;
}

TEST_F(Installed, SaysWhatIsMissingAndWhereItLooked) {
  std::string args = "--offscreen --frames 2 --json --data-dir '" + (top / "data").string() + "'";
  // Another folder named by the variable takes the place of the installed art.
  fs::rename(prefix / "share/ludo/assets", top / "art");
  program::Ran lost = run(args);
  EXPECT_EQ(lost.status, 1);
  EXPECT_NE(lost.err.find("no art found: looked in " + (prefix / "share/ludo/assets").string()), std::string::npos)
      << lost.err;
  EXPECT_NE(lost.out.find("\"reason\":\"error\""), std::string::npos) << lost.out;
  EXPECT_EQ(run(args, "LUDO_ASSETS_DIR='" + (top / "art").string() + "'").status, 0);
  // A wrong folder in the variable must be reported under the variable's name, not as the
  // installed place.
  program::Ran wrong = run(args, "LUDO_ASSETS_DIR='" + (top / "nowhere").string() + "'");
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find("no art in " + (top / "nowhere").string() + " (named by LUDO_ASSETS_DIR)"), std::string::npos)
      << wrong.err;

  // A fontconfig that knows one empty folder has no font of the family.
  fs::create_directories(top / "nofonts");
  {
    std::ofstream c(top / "fonts.conf");
    // The cache goes under top as well, so the run leaves nothing in the user's own font cache.
    c << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (top / "nofonts").string() << "</dir><cachedir>"
      << (top / "fccache").string() << "</cachedir></fontconfig>\n";
  }
  // The art is supplied here, so the font is the one thing left to fail on.
  program::Ran nofont =
      run(args, "LUDO_ASSETS_DIR='" + (top / "art").string() + "' FONTCONFIG_FILE='" + (top / "fonts.conf").string() + "'");
  EXPECT_EQ(nofont.status, 1);
  EXPECT_NE(nofont.err.find("no font \"DejaVu Sans\" found: fontconfig looked in " + (top / "nofonts").string()),
            std::string::npos)
      << nofont.err;
}

}  // namespace
