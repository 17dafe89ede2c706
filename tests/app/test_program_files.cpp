// The program on real files, with real processes: the settings file at its limits,
// under two runs at once, behind a held lock and on a full disk, and screenshots
// that cannot be written or must not replace what is there.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <cstring>
#include <iostream>
#include <memory>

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

// Only a regular file or a link of the name is replaced. A FIFO, a device or a socket
// is left as it was, unopened, and the run ends with status 1 and the kind of file.
TEST(ProgramScreenshots, OnlyARegularFileOrALinkIsReplaced) {
  const std::string d = data_dir();
  fs::create_directories(d + "/data");
  const std::string at = d + "/data/";
  struct Case {
    std::string name, kind;
    bool (*is)(mode_t);
  };
  std::vector<Case> cases;
  ASSERT_EQ(::mkfifo((at + "fifo").c_str(), 0644), 0);
  cases.push_back({"fifo", "a FIFO", [](mode_t m) { return S_ISFIFO(m); }});
  // The null device's numbers, made in the test's own folder.
  if (::mknod((at + "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    cases.push_back({"null", "a character device", [](mode_t m) { return S_ISCHR(m); }});
  else
    std::cout << "[ NOTE ] mknod refused (" << std::strerror(errno) << "): no device case\n";
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sock_path = at + "sock";
  if (sock >= 0 && sock_path.size() < sizeof addr.sun_path) {
    std::strcpy(addr.sun_path, sock_path.c_str());
    if (::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
      cases.push_back({"sock", "a socket", [](mode_t m) { return S_ISSOCK(m); }});
  }
  for (const Case& c : cases) {
    Ran r = screenshot_run(d, c.name);
    EXPECT_EQ(r.status, 1) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find("screenshot \"" + at + c.name + "\" was not written: it is not a regular file (" + c.kind +
                         ")\n"),
              std::string::npos)
        << r.err;
    struct stat st{};
    ASSERT_EQ(::lstat((at + c.name).c_str(), &st), 0) << c.name;
    EXPECT_TRUE(c.is(st.st_mode)) << c.name << " was replaced";
  }
  if (sock >= 0) ::close(sock);
  // A regular file of the name is replaced, and nothing is left behind anywhere.
  write_bytes(at + "old.png", "old");
  Ran r = screenshot_run(d, "old.png");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_GT(fs::file_size(at + "old.png"), 1000u);
  std::vector<std::string> expected{"fifo", "old.png"};
  for (const Case& c : cases)
    if (c.name != "fifo") expected.push_back(c.name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(d + "/data"), expected);
  fs::remove_all(d);
}

// A screenshot's temporary file that no run holds (left by a killed run) is removed
// at start in the data folder and in any folder a screenshot goes to; one that a
// writer holds locked, and names of other shapes, stay.
TEST(ProgramScreenshots, LeftOverTemporariesAreRemoved) {
  const std::string d = data_dir();
  const std::string data = d + "/data", other = d + "/other";
  fs::create_directories(data);
  fs::create_directories(other);
  // Left by a writer that died: made and locked by a child process, then killed.
  auto left_by_a_killed_writer = [](const std::string& path) {
    pid_t pid = fork();
    if (pid == 0) {
      int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(fd, "\x89PNG partial", 12) != 12) _exit(1);
      ::pause();
    }
    for (int i = 0; i < 1000 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  };
  left_by_a_killed_writer(data + "/.screenshot-a1B2c3");
  left_by_a_killed_writer(other + "/.screenshot-Zz9yX8");
  // Held by a writer that is still at work.
  const std::string held = data + "/.screenshot-held01";
  int fd = ::open(held.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  write_bytes(data + "/.screenshot-toolong1", "not of our naming");
  write_bytes(data + "/.screenshot-a1", "not of our naming");

  Ran r = screenshot_run(d, other + "/shot.png");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(names_in(data), (std::vector<std::string>{".screenshot-a1", ".screenshot-held01", ".screenshot-toolong1"}));
  EXPECT_EQ(names_in(other), (std::vector<std::string>{"shot.png"}));
  ::close(fd);
  fs::remove_all(d);
}

// ------------------------------------------------------- a held lock, a full disk

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Holds the data folder's lock as another run writing would.
struct HeldLock {
  int fd = -1;
  explicit HeldLock(const std::string& folder) : fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd >= 0 && ::flock(fd, LOCK_EX) != 0) release();
  }
  ~HeldLock() { release(); }
  void release() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// Waits (generously) until the child's stderr holds `part`.
bool said_within_a_while(const Child& c, const std::string& part) {
  for (int i = 0; i < 3000; ++i) {
    if (contains(c.err(), part)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A run that must wait for another's lock on the data folder says so once, after a
// second. SIGINT or SIGTERM ends the wait with 128 + the signal, writing nothing
// without the lock; what was saved before stays saved.
TEST(ProgramSettings, HeldLockIsWaitedForAndASignalEndsTheWait) {
  for (int sig : {SIGINT, SIGTERM}) {
    const std::string d = data_dir();
    ASSERT_EQ(run_program("--headless --frames 1 --seed 1 --set coins=7 --data-dir '" + d + "'").status, 0);
    const std::string waiting = "settings: waiting for another run's lock on " + d + "\n";
    {
      HeldLock lock(d);
      ASSERT_GE(lock.fd, 0);
      Child c({"--headless", "--json", "--frames", "1", "--seed", "1", "--set", "plyr=4", "--data-dir", d});
      ASSERT_GT(c.pid, 0);
      ASSERT_TRUE(said_within_a_while(c, waiting)) << c.err();
      kill(c.pid, sig);
      EXPECT_EQ(c.wait(), 128 + sig) << c.err();
      EXPECT_EQ(count_of(c.err(), "waiting for another run's lock"), 1u) << c.err();
      const std::string out = c.out();
      EXPECT_TRUE(contains(out, "\"reason\":\"signal\"")) << out;
      EXPECT_TRUE(contains(out, "\"settings\":{\"coins\":7,\"plyr\":4},\"settings_saved\":false,\"unsaved_keys\":[\"plyr\"]"))
          << out;
    }
    Ran again = run_program("--headless --frames 1 --seed 1 --json --data-dir '" + d + "'");
    EXPECT_TRUE(contains(again.out, "\"settings\":{\"coins\":7},\"seed\"")) << again.out;
    fs::remove_all(d);
  }
  // Released after the word, the run goes on and saves.
  const std::string d = data_dir();
  auto lock = std::make_unique<HeldLock>(d);
  Child c({"--headless", "--json", "--frames", "1", "--seed", "1", "--set", "plyr=4", "--data-dir", d});
  ASSERT_TRUE(said_within_a_while(c, "settings: waiting for another run's lock on " + d + "\n")) << c.err();
  lock.reset();
  EXPECT_EQ(c.wait(), 0) << c.err();
  EXPECT_TRUE(contains(c.out(), "\"settings\":{\"plyr\":4},\"seed\"")) << c.out();
  EXPECT_EQ(count_of(c.err(), "waiting for another run's lock"), 1u) << c.err();
  Ran again = run_program("--headless --frames 1 --seed 1 --json --data-dir '" + d + "'");
  EXPECT_TRUE(contains(again.out, "\"settings\":{\"plyr\":4},\"seed\"")) << again.out;
  fs::remove_all(d);
}

// A tiny file system of the test's own, mounted over a folder in its temporary
// folder and unmounted at the end; not mounted where mounting is not allowed.
struct TinyMount {
  std::string dir;
  bool mounted = false;
  explicit TinyMount(const std::string& where, const char* options) : dir(where) {
    fs::create_directories(dir);
    mounted = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options) == 0;
  }
  ~TinyMount() {
    if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
  }
  bool read_only() { return ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
};

// A save that fails (a full disk, a read-only mount) is no success: the run ends with
// status 1, and --json marks the settings as not saved and names the keys not written.
TEST(ProgramSettings, FailedSaveIsToldInJsonAndTheExitStatus) {
  const std::string d = data_dir();
  TinyMount full(d + "/full", "size=16k");
  TinyMount read_only(d + "/ro", "size=64k");
  if (!full.mounted || !read_only.mounted) GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
  fs::create_directories(full.dir + "/data");
  fs::create_directories(read_only.dir + "/data");
  ASSERT_EQ(run_program("--headless --frames 1 --seed 1 --set coins=7 --data-dir '" + read_only.dir + "/data'").status,
            0);
  ASSERT_TRUE(read_only.read_only());
  {
    // Filled to the last byte.
    std::ofstream fill(full.dir + "/fill", std::ios::binary);
    std::string block(4096, 'x');
    for (int i = 0; i < 64 && fill; ++i) fill.write(block.data(), static_cast<std::streamsize>(block.size())).flush();
  }
  const std::pair<std::string, std::string> cases[] = {
      {full.dir + "/data", "No space left on device"},
      {read_only.dir + "/data", "Read-only file system"},
  };
  for (const auto& [data, cause] : cases) {
    Ran r = run_program("--headless --frames 1 --seed 1 --json --set plyr=4 --set a%b=1 --data-dir '" + data + "'");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(contains(r.err, "settings: cannot save " + data + "/settings.txt (")) << r.err;
    EXPECT_TRUE(contains(r.err, cause)) << r.err;
    EXPECT_TRUE(contains(r.err, "ludo: the settings were not saved: \"a%b\", \"plyr\"\n")) << r.err;
    EXPECT_TRUE(contains(r.out, "\"settings_saved\":false,\"unsaved_keys\":[\"a%25b\",\"plyr\"],\"seed\":1")) << r.out;
    EXPECT_TRUE(contains(r.out, "\"reason\":\"frames\"")) << r.out;
  }
  // Where the save works, nothing of the kind is said.
  Ran fine = run_program("--headless --frames 1 --seed 1 --json --set plyr=4 --data-dir '" + d + "/fine'");
  EXPECT_EQ(fine.status, 0) << fine.err;
  EXPECT_FALSE(contains(fine.out, "settings_saved")) << fine.out;
  EXPECT_FALSE(contains(fine.err, "not saved")) << fine.err;
}

}  // namespace
