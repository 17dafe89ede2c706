/*
 * Checks that script text becomes the right commands, or one exact error message that names file
 * and line. Most tests pass a string to parse_script and look at either the commands or the error;
 * describe flattens a command to one line so that a table can hold the expected results. The rest
 * cover check_script, which holds a parsed script against a world's scenes, and load_script, which
 * reads from disk. The file tests make their own entries in the temporary folder, with the process
 * id in the name so that parallel runs do not collide.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <cstdlib>
#include <string>
#include <fstream>
#include <filesystem>
#include <sstream>

#include "app/script.hpp"
#include "eng/world.hpp"

namespace {

using ludo::app::Command;
using ludo::app::Op;
using ludo::app::excerpt;
using ludo::app::parse_script;

// Prints only the fields its command uses. The brackets make stray blanks or leftover quotes in a
// name visible in a comparison, and a key appears as its number.
std::string describe(const Command& c) {
  std::ostringstream s;
  switch (c.op) {
    case Op::WaitScene: s << "wait-scene [" << c.name << "]"; break;
    case Op::Wait: s << "wait " << c.seconds; break;
    case Op::Click: s << "click [" << c.name << "]"; break;
    case Op::Tap: s << "tap [" << c.name << "]"; break;
    case Op::KeyBack: s << "key back"; break;
    case Op::Key: s << "key #" << c.key; break;
    case Op::Autoplay: s << "autoplay " << (c.on ? "on" : "off"); break;
    case Op::Screenshot: s << "screenshot [" << c.name << "]"; break;
    case Op::ExpectText: s << "expect-text [" << c.name << "] [" << c.text << "]"; break;
  }
  return s.str();
}

// The rows also pin the quoting rules: an unquoted name may hold spaces for click, but expect-text
// ends its name at the first blank unless it is quoted, and double blanks inside the text survive.
// Key numbers matter as well: 1 gives 12 and 4 gives 15, so digits run in sequence.
TEST(AppScript, ParsesEveryCommand) {
  const std::pair<const char*, const char*> cases[] = {
      {"wait-scene menu", "wait-scene [menu]"},
      {"wait 1.5", "wait 1.5"},
      {"wait 0", "wait 0"},
      {"click play", "click [play]"},
      {"click Button (2)", "click [Button (2)]"},
      {"click \"Button (2)\"", "click [Button (2)]"},
      {"tap dice", "tap [dice]"},
      {"key back", "key back"},
      {"key tab", "key #0"},
      {"key shift-tab", "key #1"},
      {"key enter", "key #6"},
      {"key page-down", "key #9"},
      {"key 1", "key #12"},
      {"key 4", "key #15"},
      {"key m", "key #21"},
      {"autoplay on", "autoplay on"},
      {"autoplay off", "autoplay off"},
      {"screenshot board.png", "screenshot [board.png]"},
      {"screenshot out/board one.png", "screenshot [out/board one.png]"},
      {"expect-text title Ludo", "expect-text [title] [Ludo]"},
      {"expect-text score 3 of 4  kills", "expect-text [score] [3 of 4  kills]"},
      {"expect-text \"the \\\"best\\\" label\" # not a comment", "expect-text [the \"best\" label] [# not a comment]"},
      {"\t  wait-scene   ludo  \r", "wait-scene [ludo]"},
  };
  for (auto [line, expected] : cases) {
    auto p = parse_script(line, "s.txt");
    ASSERT_TRUE(p.ok()) << line << ": " << p.error;
    // Must stop the test on failure, since commands[0] is read next.
    ASSERT_EQ(p.script.commands.size(), 1u) << line;
    EXPECT_EQ(describe(p.script.commands[0]), expected) << line;
  }
}

TEST(AppScript, SkipsCommentsAndBlankLinesButKeepsLineNumbers) {
  auto p = parse_script("# a run\n\nwait 1\r\n   # indented comment\n\t\nclick play\n", "s.txt");
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_EQ(p.script.commands.size(), 2u);
  EXPECT_EQ(p.script.commands[0].line, 3);
  EXPECT_EQ(p.script.commands[1].line, 6);
  EXPECT_EQ(p.script.commands[1].source, "click play");
  // A script with no commands is valid, not an error.
  EXPECT_TRUE(parse_script("", "empty.txt").ok());
}

TEST(AppScript, MalformedLinesNameFileAndLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"jump 3", "s.txt:1: unknown command \"jump\""},
      {"wait 1\nwait", "s.txt:2: wait needs a number of seconds"},
      {"wait 1\n\nwait soon", "s.txt:3: wait takes a number of seconds"},
      {"wait -1", "s.txt:1: wait takes a number of seconds"},
      {"wait 1 2", "s.txt:1: wait takes a number of seconds"},
      {"click", "s.txt:1: click needs an object name"},
      {"tap", "s.txt:1: tap needs an object name"},
      {"wait-scene", "s.txt:1: wait-scene needs a scene name"},
      {"screenshot", "s.txt:1: screenshot needs a file name"},
      {"key escape", "s.txt:1: key takes back"},
      {"key", "s.txt:1: key takes back"},
      {"autoplay yes", "s.txt:1: autoplay takes on or off"},
      {"expect-text", "s.txt:1: expect-text needs an object name and a text"},
      {"expect-text title", "s.txt:1: expect-text needs a text after the object name"},
      {"expect-text \"title Ludo", "s.txt:1: expect-text: missing closing quote"},
      {"click \"a\" b", "s.txt:1: click: text after the closing quote"},
      {"click \"\"", "s.txt:1: click: empty name"},
      {"# fine\nWAIT 1", "s.txt:2: unknown command \"WAIT\""},
  };
  for (auto [text, expected] : cases) {
    auto p = parse_script(text, "s.txt");
    EXPECT_FALSE(p.ok()) << text;
    // rfind from position 0 is a prefix test, so a row may give only the start of a message, as
    // the key rows do before the long list of key names.
    EXPECT_EQ(p.error.rfind(expected, 0), 0u) << "got: " << p.error;
    // One bad line discards the whole script: in "wait 1\nwait" the first line is good, yet no
    // command is kept.
    EXPECT_TRUE(p.script.commands.empty());
  }
}

// Both scripts parse; the faults show only against a world, here one whose sole scene is "menu".
// The last argument says whether screenshots can be taken, and the same script passes with true
// and fails with false.
TEST(AppScript, CheckRejectsUnknownScenesAndHeadlessScreenshots) {
  eng::HeadlessBackend b;
  eng::World w(b);
  w.add_scene("menu", [](eng::World&) {});
  auto p = parse_script("wait-scene menu\nscreenshot a.png\n", "s.txt");
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(ludo::app::check_script(p.script, w, true), "");
  EXPECT_EQ(ludo::app::check_script(p.script, w, false).rfind("s.txt:2: screenshot needs --offscreen", 0), 0u);
  auto q = parse_script("wait 1\nwait-scene nowhere\n", "s.txt");
  EXPECT_EQ(ludo::app::check_script(q.script, w, true), "s.txt:2: no scene named \"nowhere\"");
}

TEST(AppScript, UnreadableFileIsAnErrorThatSaysWhy) {
  std::string fifo = ::testing::TempDir() + "/app_script_fifo_" + std::to_string(::getpid());
  ::unlink(fifo.c_str());
  // mkfifo fails if the path exists, hence the unlink before it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"/nonexistent/dir/play.txt", "no such file"},
      {::testing::TempDir(), "it is a folder"},
      {fifo, "it is not a regular file (a FIFO)"},
  };
  for (const auto& [path, cause] : cases) {
    // Opening a FIFO for reading blocks until a writer appears, so the load runs on its own
    // thread, and a loader that hangs becomes a failure after five seconds instead of a stuck test
    // run.
    auto load = std::async(std::launch::async, [&] { return ludo::app::load_script(path); });
    if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "reading " << path << " blocked";
      int fd = ::open(path.c_str(), O_WRONLY);  // lets the reader go
      if (fd >= 0) ::close(fd);
    }
    // get waits without a limit, so a blocked reader has to be released first: opening the write
    // end lets its open return, and closing it gives end of file.
    auto p = load.get();
    EXPECT_FALSE(p.ok()) << path;
    EXPECT_EQ(p.error, path + ": cannot read the script: " + cause);
  }
  ::unlink(fifo.c_str());
}

// The peak memory of this process since the last reset, in kilobytes; 0 when unknown.
long peak_kilobytes(bool reset) {
  // Writing 5 to clear_refs resets the peak to the present resident size. The stream closes at the
  // end of this block, which flushes the write before the status is read.
  if (reset) {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
  }
  std::ifstream status("/proc/self/status");
  // The number starts after the six characters of "VmHWM:"; atol skips the blanks and stops at the
  // unit.
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// A script is read a line at a time, up to 1 MiB: a 300 MB file of NUL bytes is
// refused by its size, without reading it whole.
TEST(AppScript, FileOverTheLimitIsRefusedUnread) {
  const std::string path = ::testing::TempDir() + "/app_script_huge_" + std::to_string(::getpid());
  // resize_file needs an existing file, so an empty one is made first.
  std::ofstream(path).close();
  std::filesystem::resize_file(path, 300u << 20);  // sparse: no disk taken
  const long before = peak_kilobytes(true);
  auto p = ludo::app::load_script(path);
  const long after = peak_kilobytes(false);
  EXPECT_EQ(p.error, path + ": the script is 314572800 bytes; a script is at most 1 MiB");
  // Without a reading from /proc the memory check is skipped. The allowance is 64 << 10 = 65536
  // kB, or 64 MiB, far below the 300 MiB that holding the whole file would add.
  if (before > 0) {
    EXPECT_LT(after - before, 64L << 10) << "kilobytes more at the peak";
  }
  std::filesystem::remove(path);
}

TEST(AppScript, MessagesShowAShortPrintableExcerpt) {
  const std::pair<std::string, std::string> cases[] = {
      {"jump\x01\x7f", "s.txt:1: unknown command \"jump\\x01\\x7F\""},
      {std::string("a\0b 1", 5), "s.txt:1: the line holds a NUL byte: \"a\\x00b 1\""},
      {"\xff\xfe\x80", "s.txt:1: the line is not valid UTF-8: \"\\xFF\\xFE\\x80\""},
      {"key caf\xc3\xa9", "s.txt:1: key takes back, tab, shift-tab, left, right, up, down, enter, space, page-up, page-down, home, end, 1 to 9 or m, not \"caf\xc3\xa9\""},
      {"key \xe2\x80\x8b" "back", "s.txt:1: key takes back, tab, shift-tab, left, right, up, down, enter, space, page-up, page-down, home, end, 1 to 9 or m, not \"\\u200Bback\""},
      {std::string(1000000, 'x'), "s.txt:1: unknown command \"" + std::string(80, 'x') + "...\""},
      {"wait 1\n\xEF\xBB\xBFwait 1", "s.txt:2: unknown command \"\\uFEFFwait\""},
  };
  for (const auto& [text, expected] : cases) {
    auto p = parse_script(text, "s.txt");
    EXPECT_EQ(p.error, expected);
  }
  // An odd file name is no error in itself; it is only escaped when a message quotes it.
  EXPECT_EQ(parse_script("wait 1", "bad\nname.txt\x1b").error, "");
  EXPECT_EQ(parse_script("jump", "bad\nname.txt\x1b").error, "bad\\nname.txt\\x1B:1: unknown command \"jump\"");
}

// Text that is not UTF-8, or holds a NUL, makes the script malformed whatever the
// command, a comment too; the message gives the line.
TEST(AppScript, EveryLineIsUtf8WithoutNul) {
  // In order: a byte that never occurs in UTF-8, a two-byte sequence cut short, an overlong form,
  // a surrogate, a value above U+10FFFF, and a NUL, which is valid UTF-8 but refused all the same.
  const std::string bad[] = {"\xff", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", std::string(1, '\0')};
  const char* lines[] = {"click play", "tap dice", "expect-text title ", "wait-scene menu", "screenshot a.png",
                         "# a comment ", "key back "};
  for (const std::string& b : bad)
    for (const char* l : lines) {
      std::string text = "wait 1\n" + std::string(l) + b + "\nwait 2\n";
      auto p = parse_script(text, "s.txt");
      EXPECT_FALSE(p.ok()) << excerpt(text);
      const std::string start = b == std::string(1, '\0') ? "s.txt:2: the line holds a NUL byte: \""
                                                          : "s.txt:2: the line is not valid UTF-8: \"";
      EXPECT_EQ(p.error.rfind(start, 0), 0u) << p.error;
      EXPECT_TRUE(p.script.commands.empty());
    }
  // Any UTF-8 is fine, as a name or a text.
  auto p = parse_script("click caf\xc3\xa9\nexpect-text t \xf0\x9f\x8e\xb2 \xe2\x82\xac\n# \xef\xbf\xbf\n", "s.txt");
  ASSERT_TRUE(p.ok()) << p.error;
  // Three lines but two commands: the last is a comment, and its U+FFFF is accepted.
  EXPECT_EQ(p.script.commands.size(), 2u);
}

// The mark is dropped before the first word is matched and does not shift the line count.
TEST(AppScript, ByteOrderMarkAtTheStartIsSkipped) {
  auto p = parse_script("\xEF\xBB\xBFwait 1\nkey back\n", "s.txt");
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_EQ(p.script.commands.size(), 2u);
  EXPECT_EQ(describe(p.script.commands[0]), "wait 1");
  EXPECT_EQ(p.script.commands[0].line, 1);
}

}  // namespace
