// The program on real files, with real processes: the settings file at its limits and
// under two runs at once, and screenshots that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "eng/file_settings.hpp"
#include "engine/file_writes.hpp"
#include "engine/settings_fill.hpp"

namespace {

namespace fs = std::filesystem;
using namespace program;
using eng::FileSettings;
using Map = std::map<std::string, int, std::less<>>;

void write_bytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::size_t lines_in(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
}

std::vector<std::string> bad_copies(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("settings.txt.bad-", 0) == 0) out.push_back(e.path().string());
  return out;
}

using settings_fill::entries_past;

std::string settings_lines(const std::string& err) {
  std::string out;
  for (std::size_t at = err.find("settings: "); at != std::string::npos; at = err.find("settings: ", at + 1))
    out += err.substr(at, err.find('\n', at) - at) + "\n";
  return out;
}

// A file far past the old reading limit, of the kind the program writes, is kept whole.
TEST(ProgramSettings, LargeFileReadsBackWhole) {
  std::string d = data_dir();
  const Map big = entries_past(9u << 20);
  write_bytes(fs::path(d) / "settings.txt", FileSettings::file_text(big));
  Ran r = run_program("--headless --frames 1 --seed 1 --set plyr=3 --data-dir '" + d + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(settings_lines(r.err), "");
  EXPECT_TRUE(bad_copies(d).empty());
  EXPECT_EQ(lines_in(fs::path(d) / "settings.txt"), big.size() + 2);  // the header, every entry and plyr
}

// A run's own settings are one write and a match start at most one more: the winner entries
// the blue pieces clear go in together, and the pieces after the first leave the file as it is.
// The same run again changes nothing and writes nothing.
TEST(ProgramSettings, ARunsSettingsAndAMatchStartWriteOnceEach) {
  const std::pair<const char*, int> boards[] = {{"ludo", 1}, {"ludon", 2}, {"ludogol", 2}, {"snk", 2}};
  std::string sets;
  for (int i = 0; i < 50; ++i) sets += " --set k" + std::to_string(i) + "=" + std::to_string(i);
  for (auto [scene, writes] : boards) {
    SCOPED_TRACE(scene);
    std::string d = data_dir();
    file_writes::Watch watch(d, "settings.txt");
    ASSERT_TRUE(watch.ok());
    const std::string args = "--headless --frames 10 --seed 1 --players 4 --scene " + std::string(scene) + sets +
                             " --data-dir '" + d + "'";
    Ran r = run_program(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(watch.replacements(), writes);
    const auto kept = FileSettings(d, [](std::string_view) {}).all();
    EXPECT_EQ(kept.size(), writes == 2 ? 54u : 51u);
    EXPECT_EQ(kept.at("k49"), 49);
    EXPECT_EQ(kept.at("plyr"), 4);
    r = run_program(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(watch.replacements(), 0);
  }
}

// Over the limit: the message names it and says how many entries were kept; the
// file the program writes back is read cleanly by the next run.
TEST(ProgramSettings, FileOverTheLimitIsToldByName) {
  std::string d = data_dir();
  const Map big = entries_past(FileSettings::kMaxFileBytes + 100000);
  const std::string text = FileSettings::file_text(big);
  write_bytes(fs::path(d) / "settings.txt", text);
  const std::size_t fit = static_cast<std::size_t>(
      std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(FileSettings::kMaxFileBytes), '\n') - 1);
  Ran r = run_program("--headless --frames 1 --seed 1 --data-dir '" + d + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string said = settings_lines(r.err);
  EXPECT_EQ(said.rfind("settings: " + d + "/settings.txt is larger than 16 MiB; the first " + std::to_string(fit) +
                           " entries kept; the old file is " + d + "/settings.txt.bad-",
                       0),
            0u)
      << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
  EXPECT_EQ(bad_copies(d).size(), 1u);
  Ran again = run_program("--headless --frames 1 --seed 1 --data-dir '" + d + "'");
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(settings_lines(again.err), "");
  EXPECT_EQ(bad_copies(d).size(), 1u) << "the file written back is not moved aside again";
  EXPECT_EQ(lines_in(fs::path(d) / "settings.txt"), fit + 1);
}

TEST(ProgramSettings, KeyOverTheLimitIsAUsageError) {
  std::string d = data_dir();
  Ran r = run_program("--headless --frames 1 --seed 1 --set " + std::string(100000, 'k') + "=1 --data-dir '" + d + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "ludo: --set: the key is 100000 bytes long; a key is at most 256 bytes\n");
  EXPECT_FALSE(fs::exists(fs::path(d) / "settings.txt"));
}

// Two runs on one data folder, each setting its own 800 keys at the same time: the
// file keeps every one of them.
TEST(ProgramSettings, TwoRunsAtOnceLoseNothing) {
  std::string d = data_dir();
  constexpr int kEach = 800;
  auto args = [&](char prefix) {
    std::vector<std::string> a{"--headless", "--frames", "1", "--seed", "1", "--data-dir", d};
    for (int i = 0; i < kEach; ++i) {
      a.push_back("--set");
      a.push_back(prefix + std::to_string(i) + "=" + std::to_string(i));
    }
    return a;
  };
  Child one(args('a')), two(args('b'));
  ASSERT_GT(one.pid, 0);
  ASSERT_GT(two.pid, 0);
  EXPECT_EQ(one.wait(), 0);
  EXPECT_EQ(two.wait(), 0);
  std::remove(one.out_path.c_str());
  std::remove(two.out_path.c_str());
  std::vector<std::string> said;
  FileSettings s(d, [&](std::string_view line) { said.emplace_back(line); });
  EXPECT_TRUE(said.empty());
  EXPECT_EQ(s.all().size(), 2u * kEach);
  std::vector<std::string> missing;
  for (char prefix : {'a', 'b'})
    for (int i = 0; i < kEach; ++i)
      if (s.get(prefix + std::to_string(i)) != i || !s.has(prefix + std::to_string(i)))
        missing.push_back(prefix + std::to_string(i));
  EXPECT_TRUE(missing.empty()) << missing.size() << " lost, the first " << missing.front();
}

// ---------------------------------------------------------------- screenshots

// Runs an offscreen script that waits a moment and takes one screenshot.
Ran screenshot_run(const std::string& dir, const std::string& name) {
  const std::string script = dir + "/shot.script";
  std::ofstream(script) << "wait 0.1\nscreenshot " << name << "\n";
  return run_program("--offscreen --frames 60 --seed 1 --script '" + script + "' --data-dir '" + dir + "/data'",
                     "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ");
}

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// A screenshot that cannot be written ends the run with status 1 and a message that
// names the file and the cause; nothing is left behind.
TEST(ProgramScreenshots, FailureEndsTheRunWithTheFileAndTheCause) {
  const std::string d = data_dir();
  fs::create_directories(d + "/data");
  const std::string data = d + "/data/";
  const std::string long_name(300, 'a');
  const std::pair<std::string, std::string> cases[] = {
      {"/nonexistent/a.png", "\"/nonexistent/a.png\" was not written: cannot make a file in /nonexistent: "},
      {"nofolder/a.png", "\"nofolder/a.png\" was not written: cannot make a file in nofolder: "},
      {".", "\"" + data + ".\" was not written: it names a folder, not a file"},
      {"..", "\"" + data + "..\" was not written: it names a folder, not a file"},
      {long_name + ".png", "was not written: File name too long"},
      {"/proc/self/mem", "\"/proc/self/mem\" was not written: cannot make a file in /proc/self: "},
  };
  for (const auto& [name, gist] : cases) {
    Ran r = screenshot_run(d, name);
    EXPECT_EQ(r.status, 1) << name << ": " << r.err;
    EXPECT_NE(r.err.find("ludo: " + d + "/shot.script:2: screenshot "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(gist), std::string::npos) << r.err;
    EXPECT_EQ(names_in(d + "/data"), (std::vector<std::string>{})) << name;
  }
  fs::create_directory(d + "/data/a folder");
  Ran folder = screenshot_run(d, "a folder");
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.err.find("was not written: it is a folder"), std::string::npos) << folder.err;
}

// A screenshot replaces a link of its name in the data folder; the link's target stays as it was.
TEST(ProgramScreenshots, LinkInTheDataFolderIsReplacedNotWrittenThrough) {
  const std::string d = data_dir();
  fs::create_directories(d + "/data");
  write_bytes(d + "/elsewhere.txt", "keep me");
  fs::create_symlink(d + "/elsewhere.txt", d + "/data/shot.png");
  Ran r = screenshot_run(d, "shot.png");
  EXPECT_EQ(r.status, 0) << r.err;
  std::ifstream kept(d + "/elsewhere.txt");
  std::string text((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_EQ(text, "keep me");
  EXPECT_FALSE(fs::is_symlink(d + "/data/shot.png"));
  EXPECT_GT(fs::file_size(d + "/data/shot.png"), 1000u);
  std::ifstream png(d + "/data/shot.png", std::ios::binary);
  char magic[8] = {};
  png.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_EQ(names_in(d + "/data"), (std::vector<std::string>{"shot.png"}));
}

}  // namespace
