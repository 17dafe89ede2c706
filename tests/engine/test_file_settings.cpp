// The settings file: persistence between runs, key escaping, strict numbers,
// damaged files, interrupted writes and folders that cannot be written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "eng/file_settings.hpp"
#include "engine/file_writes.hpp"
#include "engine/settings_fill.hpp"

namespace fs = std::filesystem;
using eng::FileSettings;
using Map = std::map<std::string, int, std::less<>>;
using namespace std::string_literals;

namespace {

// A fresh folder under the system temp folder, removed afterwards.
struct TempDir {
  fs::path path;
  TempDir() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel runs apart, the atomic counter keeps folders of one process
    // apart, and the random number avoids a folder left over from an earlier process that had the
    // same id.
    std::random_device rd;
    path = fs::temp_directory_path() / ("ludo-settings-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(counter++) + "-" + std::to_string(rd()));
    fs::create_directories(path);
  }
  ~TempDir() {
    // The error_code overloads keep the destructor from throwing while a failed test unwinds.
    std::error_code ec;
    // ReadOnlyFolderDoesNotCrash takes the write permission away. Without giving it back,
    // remove_all could not delete what is inside.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
  }
  fs::path file() const { return path / "settings.txt"; }
};

// Collects the lines a store reports.
struct Reports {
  std::vector<std::string> lines;
  // The callback holds a pointer to this object, so the object must still exist whenever a store
  // reports. In return a test can check the count between two calls on the store.
  FileSettings::Report sink() {
    return [this](std::string_view s) { lines.emplace_back(s); };
  }
};

// Binary mode keeps every byte as it is on disk. A file that cannot be opened gives an empty
// string rather than an error.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The stream closes when the function returns, so the bytes are in the file before a store opens
// it.
void write_bytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Sorted because the order of a directory_iterator is unspecified, and callers compare the result
// with a fixed list.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The rfind with position 0 is a starts-with test. The result is not sorted, so a caller with more
// than one copy must not rely on the order.
std::vector<fs::path> bad_copies(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("settings.txt.bad-", 0) == 0) out.push_back(e.path());
  return out;
}

// Sets an environment variable for one scope.
struct EnvVar {
  std::string name;
  std::optional<std::string> old;
  EnvVar(const char* n, const char* value) : name(n) {
    // The old value is copied before setenv runs, because setenv may invalidate the pointer that
    // getenv returned. An unset variable leaves old empty, which differs from a variable set to
    // "".
    if (const char* v = std::getenv(n)) old = v;
    // A null value removes the variable for the scope; an empty string sets it to empty.
    // DefaultDataFolder tries both.
    if (value)
      ::setenv(n, value, 1);
    else
      ::unsetenv(n);
  }
  // Puts the variable back as it was, removing it again if it was not set before, so later tests
  // in the process see the same environment.
  ~EnvVar() {
    if (old)
      ::setenv(name.c_str(), old->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
};

}  // namespace

// The first store goes out of scope before the second opens, so the values can only come from the
// file. The key plyr is set twice, to 4 and then 3, and the later value must be the one stored.
TEST(FileSettings, ValuesPersistBetweenRuns) {
  TempDir dir;
  Reports rep;
  {
    FileSettings run1(dir.path, rep.sink());
    EXPECT_TRUE(run1.persistent());
    EXPECT_EQ(run1.get("plyr"), 0);
    run1.set("plyr", 4);
    run1.set("coins", -12);
    run1.set("owin1", 0);
    run1.set("plyr", 3);
  }
  FileSettings run2(dir.path, rep.sink());
  EXPECT_EQ(run2.get("plyr"), 3);
  EXPECT_EQ(run2.get("coins"), -12);
  EXPECT_TRUE(run2.has("owin1")) << "a stored 0 is still stored";
  // get returns 0 both for a missing key and for a stored 0, so only has can tell them apart.
  EXPECT_FALSE(run2.has("qm"));
  EXPECT_EQ(run2.get("qm"), 0);
  EXPECT_TRUE(rep.lines.empty());
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"settings.txt"})
      << "no temporary file is left behind";
  std::string text = read_bytes(dir.file());
  EXPECT_EQ(text.rfind("ludo-settings 1\n", 0), 0u) << text;
}

// The deletion must reach the file, not only memory: the second store opens empty, and the third
// sees just the qm set after the deletion.
TEST(FileSettings, DeleteAllPersists) {
  TempDir dir;
  Reports rep;
  {
    FileSettings s(dir.path, rep.sink());
    s.set("terms", 1);
    s.set("ludo", 1);
    s.delete_all();
    EXPECT_EQ(s.get("terms"), 0);
  }
  {
    FileSettings s(dir.path, rep.sink());
    EXPECT_TRUE(s.all().empty());
    s.set("qm", 1);
  }
  FileSettings s(dir.path, rep.sink());
  EXPECT_EQ(s.all(), (Map{{"qm", 1}}));
  EXPECT_TRUE(rep.lines.empty());
}

TEST(FileSettings, HostileKeysRoundTrip) {
  // Written raw, many of these would break the format of one key=value per line: a line break
  // would start a new entry, an equals sign would move the split, and a percent sign would read as
  // an escape. The key with a NUL is given its length, 8, because a plain C string would end at
  // the NUL.
  const std::vector<std::string> keys = {"",
                                         "=",
                                         "a=b",
                                         "%",
                                         "%41",
                                         "with space",
                                         "new\nline",
                                         "cr\r",
                                         "tab\t",
                                         "k=1\nother=2",
                                         "ludo-settings 1",
                                         "\xc3\xa9t\xc3\xa9",
                                         std::string("nul\0byte", 8),
                                         "\xff\xfe",
                                         "plain"};
  TempDir dir;
  Reports rep;
  Map expect;
  {
    FileSettings s(dir.path, rep.sink());
    // Each key gets its own value, -3, 997, 1997 and so on, so two keys mixed up on the way would
    // show in the comparison.
    int v = -3;
    for (const auto& k : keys) {
      s.set(k, v);
      expect[k] = v;
      v += 1000;
    }
  }
  FileSettings s(dir.path, rep.sink());
  EXPECT_EQ(s.all(), expect);
  EXPECT_TRUE(rep.lines.empty());

  // Every entry stays on its own line of plain ASCII.
  std::istringstream in(read_bytes(dir.file()));
  std::string line;
  std::size_t lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    // The header has a space and no equals sign, so the checks below apply only from the second
    // line on.
    if (lines == 1) continue;
    EXPECT_EQ(std::count(line.begin(), line.end(), '='), 1) << line;
    // The range leaves out space, control characters and DEL. The unsigned char matters: as a
    // signed char, a byte from 0x80 up would be negative.
    for (unsigned char c : line) EXPECT_TRUE(c > 0x20 && c < 0x7f) << line;
  }
  EXPECT_EQ(lines, keys.size() + 1);
}

// An empty key is valid text, while nullopt means the text is refused. Both cases of hex digit are
// accepted, but an escape that is cut short or not hex is refused, and so is a raw space or
// non-ASCII byte, which the writer would have escaped.
TEST(FileSettings, EscapedKeysAreReadStrictly) {
  struct Case {
    std::string text;
    std::optional<std::string> key;
  };
  const std::vector<Case> cases = {
      {"", std::string()},           {"abc", std::string("abc")},
      {"%3D%25", std::string("=%")}, {"%c3%A9", std::string("\xc3\xa9")},
      {"a b", std::nullopt},         {"%4", std::nullopt},
      {"%", std::nullopt},           {"%G1", std::nullopt},
      {"x%", std::nullopt},          {"\xc3\xa9", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FileSettings::unescape_key(c.text), c.key) << "[" << c.text << "]";
}

TEST(FileSettings, ValuesAreStrict32BitIntegers) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // The cases sit on both sides of the int limits. The lowest int is written as -2147483647 - 1
  // because the literal 2147483648 does not fit an int before the minus applies.
  const std::vector<Case> cases = {
      {"12", 12},
      {"-5", -5},
      {"0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"12x", std::nullopt},
      {"", std::nullopt},
      {" 7", std::nullopt},
      {"7 ", std::nullopt},
      {"0x10", std::nullopt},
      {"+5", std::nullopt},
      {"1e3", std::nullopt},
      {"--1", std::nullopt},
      {"-", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("value [") + c.text + "]");
    TempDir dir;
    // The entry after the tested one shows that a bad value costs only its own line: ok must read
    // as 1 in each case.
    write_bytes(dir.file(), std::string("ludo-settings 1\nk=") + c.text + "\nok=1\n");
    Reports rep;
    FileSettings s(dir.path, rep.sink());
    EXPECT_EQ(s.has("k"), c.value.has_value());
    EXPECT_EQ(s.get("k"), c.value.value_or(0));
    EXPECT_EQ(s.get("ok"), 1);
    // A refused value gives one report, an accepted one gives none.
    EXPECT_EQ(rep.lines.size(), c.value ? 0u : 1u);
  }
}

TEST(FileSettings, DamagedFileKeepsReadableEntriesAndIsMovedAside) {
  struct Case {
    const char* name;
    // A std::string with the s suffix, because some cases hold NUL bytes that would cut a C string
    // short.
    std::string bytes;
    Map kept;
  };
  // "bad lines" has four unreadable lines (no equals sign, binary bytes, a bad escape, a number
  // out of range) and keeps the other three entries. In "cut short" the last line has no line
  // break, so coins=12 could be the start of a longer number and is dropped. A first line that is
  // an entry is still read as one, and an empty file counts as damaged because the header is
  // missing.
  const std::vector<Case> cases = {
      {"bad lines",
       "ludo-settings 1\nplyr=4\nno equals sign\n\x01\x02\xff\x00junk\n%ZZ=3\n"
       "coins=99999999999\nterms=1\n=7\n"s,
       {{"plyr", 4}, {"terms", 1}, {"", 7}}},
      {"bad header", "garbage header\nqm=1\nowin1=2\n", {{"qm", 1}, {"owin1", 2}}},
      {"headerless entry", "plyr=2\nqm=1\n", {{"plyr", 2}, {"qm", 1}}},
      {"newer version", "ludo-settings 2\nqm=1\n", {{"qm", 1}}},
      {"empty file", "", {}},
      {"cut short", "ludo-settings 1\nplyr=4\ncoins=12", {{"plyr", 4}}},
      {"binary",
       "\x7f"
       "ELF\x02\x01\x01\x00\x00\x00\xde\xad\xbe\xef"s,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_bytes(dir.file(), c.bytes);
    Reports rep;
    {
      FileSettings s(dir.path, rep.sink());
      EXPECT_EQ(s.all(), c.kept);
      // ASSERT rather than EXPECT, since the lines below index the first report. One report covers
      // the whole file, however many lines are bad.
      ASSERT_EQ(rep.lines.size(), 1u);
      EXPECT_NE(rep.lines[0].find(dir.file().string()), std::string::npos) << rep.lines[0];
      EXPECT_EQ(rep.lines[0].find('\n'), std::string::npos);
      auto copies = bad_copies(dir.path);
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(read_bytes(copies[0]), c.bytes) << "the damaged file is kept as it was";
      EXPECT_NE(rep.lines[0].find(copies[0].filename().string()), std::string::npos)
          << rep.lines[0];
    }
    // The good entries are written back at once, so the next run reads them cleanly.
    Reports rep2;
    {
      FileSettings s(dir.path, rep2.sink());
      EXPECT_EQ(s.all(), c.kept);
      EXPECT_TRUE(rep2.lines.empty());
      s.set("added", 5);
    }
    // The added key shows that a recovered file takes further changes without losing what was
    // rescued.
    Map with_added = c.kept;
    with_added["added"] = 5;
    FileSettings s(dir.path, rep2.sink());
    EXPECT_EQ(s.all(), with_added);
    EXPECT_TRUE(rep2.lines.empty());
  }
}

TEST(FileSettings, SecondDamageKeepsTheFirstCopy) {
  TempDir dir;
  Reports rep;
  write_bytes(dir.file(), "first junk\n");
  { FileSettings s(dir.path, rep.sink()); }
  write_bytes(dir.file(), "second junk\n");
  { FileSettings s(dir.path, rep.sink()); }
  auto copies = bad_copies(dir.path);
  // The two copies need different names, or the second rename would replace the first. Their order
  // in the folder is unspecified, so the contents are sorted before comparing.
  ASSERT_EQ(copies.size(), 2u);
  std::vector<std::string> contents = {read_bytes(copies[0]), read_bytes(copies[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first junk\n", "second junk\n"}));
  EXPECT_EQ(rep.lines.size(), 2u);
}

TEST(FileSettings, UnreadableFileIsMovedAsideAndStoreWorks) {
  TempDir dir;
  fs::create_directory(dir.file());  // reading a folder fails, even for root
  Reports rep;
  {
    FileSettings s(dir.path, rep.sink());
    EXPECT_TRUE(s.all().empty());
    ASSERT_EQ(rep.lines.size(), 1u);
    EXPECT_EQ(bad_copies(dir.path).size(), 1u);
    s.set("plyr", 2);
  }
  FileSettings s(dir.path, rep.sink());
  EXPECT_EQ(s.get("plyr"), 2);
  // Still the one line from the first store: the second found a proper file and added nothing.
  EXPECT_EQ(rep.lines.size(), 1u);
}

TEST(FileSettings, DefaultReportIsOneLineOnStderr) {
  TempDir dir;
  // Two bad lines but one line break expected on stderr, so the report sums them up instead of
  // printing one line for each.
  write_bytes(dir.file(), "ludo-settings 1\nqm=1\nbad\nworse\n");
  testing::internal::CaptureStderr();
  { FileSettings s(dir.path); }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err.back(), '\n');
}

TEST(FileSettings, StaleTemporaryFilesAreIgnoredAndRemoved) {
  TempDir dir;
  Reports rep;
  {
    FileSettings s(dir.path, rep.sink());
    s.set("plyr", 4);
    s.set("coins", 250);
  }
  const std::string good = read_bytes(dir.file());
  // What a write killed at different moments leaves behind.
  write_bytes(dir.path / "settings.txt.tmp-Ab12Cd", "ludo-settings 1\ncoins=9");
  write_bytes(dir.path / "settings.txt.tmp-000000", "");
  // A complete and valid temporary file with other values: it must not be taken for the settings,
  // because it was never renamed into place.
  write_bytes(dir.path / "settings.txt.tmp-zzzzzz", "ludo-settings 1\nplyr=1\ncoins=1\n");
  // Not ours to remove: other names, and a file a live writer holds.
  write_bytes(dir.path / "settings.txt.tmp-abc", "");
  write_bytes(dir.path / "notes.tmp-Ab12Cd", "");
  write_bytes(dir.path / "settings.txt.tmp-Held01", "");
  // The lock marks the file as in use. A flock lock belongs to the open file, not to the process,
  // so the store's own open of the same file conflicts with it even inside this one process.
  int held = ::open((dir.path / "settings.txt.tmp-Held01").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  {
    FileSettings s(dir.path, rep.sink());
    EXPECT_EQ(s.all(), (Map{{"coins", 250}, {"plyr", 4}}));
    EXPECT_EQ(read_bytes(dir.file()), good);
    // The three unlocked files with a six-character ending are gone. The three-character ending,
    // the other base name and the locked file stay.
    EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"notes.tmp-Ab12Cd", "settings.txt", "settings.txt.tmp-Held01",
                                                            "settings.txt.tmp-abc"}));
    s.set("qm", 1);
  }
  ::close(held);
  FileSettings s(dir.path, rep.sink());
  EXPECT_EQ(s.all(), (Map{{"coins", 250}, {"plyr", 4}, {"qm", 1}}));
  EXPECT_TRUE(rep.lines.empty());
}

TEST(FileSettings, SavingReplacesTheFileInsteadOfRewritingIt) {
  TempDir dir;
  Reports rep;
  FileSettings s(dir.path, rep.sink());
  s.set("plyr", 4);
  s.set("coins", 250);
  const std::string before = read_bytes(dir.file());
  // A reader that opened the file earlier must never see it change under it:
  // a write is a new file renamed over the old one, never a rewrite in place.
  std::ifstream old(dir.file(), std::ios::binary);
  ASSERT_TRUE(old);
  s.set("coins", 1);
  s.set("qm", 1);
  s.delete_all();
  s.set("terms", 1);
  std::stringstream seen;
  // The stream still refers to the file it opened, even after that file lost its name to a newer
  // one, so it reads the old text in full. A rewrite in place would show the new text here.
  seen << old.rdbuf();
  EXPECT_EQ(seen.str(), before);
  EXPECT_EQ(read_bytes(dir.file()), "ludo-settings 1\nterms=1\n");
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"settings.txt"});
  EXPECT_TRUE(rep.lines.empty());
}

// A change writes the file only when it changes the file's text, and a batch of changes
// writes it once; what the file then holds is what memory holds.
TEST(FileSettings, WritesOnlyWhatChangesTheFileAndABatchOnce) {
  TempDir dir;
  Reports rep;
  FileSettings s(dir.path, rep.sink());
  // Set up after the store is open, so only what the steps do is counted.
  file_writes::Watch watch(dir.path, "settings.txt");
  ASSERT_TRUE(watch.ok());
  std::vector<std::string> keys;
  for (int i = 0; i < 200; ++i) keys.push_back("k" + std::to_string(i));
  std::vector<eng::Settings::Entry> batch;
  for (int i = 0; i < 200; ++i) batch.emplace_back(keys[static_cast<std::size_t>(i)], i);
  const std::vector<eng::Settings::Entry> same_key{{"plyr", 2}, {"plyr", 5}};
  struct Step {
    const char* what;
    std::function<void()> act;
    int writes;
  };
  // The order matters, as each step starts from the state the one before left. The batch stores k7
  // as 7, so setting 7 writes nothing and setting 8 writes once; the batch with plyr twice ends at
  // 5, so setting 5 again writes nothing.
  const Step steps[] = {
      {"a batch of 200", [&] { s.set_all(batch); }, 1},
      {"the same batch", [&] { s.set_all(batch); }, 0},
      {"one value as it is", [&] { s.set("k7", 7); }, 0},
      {"one value changed", [&] { s.set("k7", 8); }, 1},
      {"a batch setting one key twice", [&] { s.set_all(same_key); }, 1},
      {"the last of them again", [&] { s.set("plyr", 5); }, 0},
      {"an empty batch", [&] { s.set_all({}); }, 0},
      {"everything deleted", [&] { s.delete_all(); }, 1},
      {"everything deleted again", [&] { s.delete_all(); }, 0},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.act();
    // The call empties the event queue, so each step sees only its own replacements.
    EXPECT_EQ(watch.replacements(), st.writes);
    // Opening this second store must not replace the file, or the next step's count would include
    // it.
    FileSettings again(dir.path, Reports().sink());
    EXPECT_EQ(again.all(), s.all());
  }
  EXPECT_EQ(s.get("plyr"), 0);
  EXPECT_TRUE(rep.lines.empty());
}

// A value another run wrote meanwhile is no reason to skip: the file takes this store's value.
TEST(FileSettings, AnUnchangedValueStillWinsOverAnotherRunsWrite) {
  TempDir dir;
  FileSettings a(dir.path, Reports().sink()), b(dir.path, Reports().sink());
  a.set("plyr", 3);
  b.set("plyr", 4);
  // The first store still holds 3 in memory while the file says 4. Comparing with memory alone
  // would skip this write and leave the 4.
  a.set("plyr", 3);
  EXPECT_EQ(FileSettings(dir.path, Reports().sink()).get("plyr"), 3);
}

TEST(FileSettings, WriteFailureKeepsValuesAndReportsOnce) {
  TempDir dir;
  Reports rep;
  FileSettings s(dir.path, rep.sink());
  s.set("plyr", 4);
  fs::remove_all(dir.path);  // writes now fail, whoever runs the test
  s.set("coins", 7);
  s.set("qm", 1);
  s.delete_all();
  s.set("terms", 1);
  // Four writes failed in a row, yet only the first is told. Memory follows all of them, including
  // the deletion, so only terms is left.
  EXPECT_EQ(rep.lines.size(), 1u);
  EXPECT_EQ(s.all(), (Map{{"terms", 1}}));

  // Once the folder is back, the next write brings the file up to date.
  fs::create_directories(dir.path);
  // The value equals the one in memory, but the earlier write never reached the disk, so this must
  // not be skipped as unchanged.
  s.set("terms", 1);
  Reports rep2;
  FileSettings again(dir.path, rep2.sink());
  EXPECT_EQ(again.all(), (Map{{"terms", 1}}));
  EXPECT_TRUE(rep2.lines.empty());
  EXPECT_EQ(rep.lines.size(), 1u);
}

TEST(FileSettings, ReadOnlyFolderDoesNotCrash) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes through folder permissions";
  TempDir dir;
  Reports rep;
  {
    FileSettings s(dir.path, rep.sink());
    s.set("plyr", 4);
  }
  // Replaces the permissions with read and enter only. The existing file can still be read, but no
  // temporary file can be created or renamed in the folder.
  fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
  FileSettings s(dir.path, rep.sink());
  s.set("plyr", 2);
  s.set("qm", 1);
  EXPECT_EQ(rep.lines.size(), 1u);
  EXPECT_EQ(s.get("plyr"), 2);
  EXPECT_EQ(s.get("qm"), 1);
  FileSettings other(dir.path, rep.sink());
  EXPECT_EQ(other.all(), (Map{{"plyr", 4}})) << "the file on disk is untouched";
  // Reading alone needs no write to the folder, so the second store has nothing to report.
  EXPECT_EQ(rep.lines.size(), 1u);
}

TEST(FileSettings, FolderThatCannotBeMadeMeansMemoryOnly) {
  TempDir dir;
  write_bytes(dir.path / "a-file", "x");
  // A folder below a regular file, a path that is itself a regular file, and an empty path. None
  // can become a data folder.
  for (const fs::path& folder : {dir.path / "a-file" / "sub", dir.path / "a-file", fs::path()}) {
    SCOPED_TRACE(folder.string());
    Reports rep;
    FileSettings s(folder, rep.sink());
    EXPECT_FALSE(s.persistent());
    s.set("plyr", 3);
    s.delete_all();
    s.set("qm", 1);
    EXPECT_EQ(s.get("qm"), 1);
    // One report covers the failed folder and the three changes after it.
    EXPECT_EQ(rep.lines.size(), 1u);
  }
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"a-file"});
}

TEST(FileSettings, DefaultDataFolder) {
  TempDir dir;
  {
    EnvVar xdg("XDG_DATA_HOME", (dir.path / "xdg").c_str());
    EXPECT_EQ(FileSettings::default_data_folder(), (dir.path / "xdg" / "ludo").string());
    EXPECT_EQ(FileSettings::default_data_folder("other"), (dir.path / "xdg" / "other").string());
    EXPECT_TRUE(fs::is_directory(dir.path / "xdg" / "ludo"));
  }
  EnvVar home("HOME", (dir.path / "home").c_str());
  // Unset, empty and relative values all fall back to HOME, as the XDG base directory rules accept
  // only absolute paths. The cast gives the list one element type; a bare nullptr beside string
  // literals would not compile.
  for (const char* xdg_value : {static_cast<const char*>(nullptr), "", "relative/path"}) {
    EnvVar xdg("XDG_DATA_HOME", xdg_value);
    EXPECT_EQ(FileSettings::default_data_folder(),
              (dir.path / "home" / ".local" / "share" / "ludo").string());
  }
  EXPECT_TRUE(fs::is_directory(dir.path / "home" / ".local" / "share" / "ludo"));
  // The ignored relative value must not leave a folder in the working directory either.
  EXPECT_FALSE(fs::exists("relative"));
}

TEST(FileSettings, SpecialFileIsNeverOpenedForReadingAndIsMovedAside) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file().c_str(), 0600), 0);
  Reports rep;
  // Opening a FIFO for reading blocks until a writer comes, so the store is built on another
  // thread and a hang becomes a failure after five seconds.
  auto load = std::async(std::launch::async, [&] { return std::make_unique<FileSettings>(dir.path, rep.sink()); });
  if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "opening a FIFO blocked";
    // Without a writer to release the blocked open, the get below would wait forever. The reports
    // are read only after get, when the other thread is done with them.
    int fd = ::open(dir.file().c_str(), O_WRONLY);  // lets the reader go
    if (fd >= 0) ::close(fd);
  }
  std::unique_ptr<FileSettings> s = load.get();
  ASSERT_EQ(rep.lines.size(), 1u);
  EXPECT_NE(rep.lines[0].find("is not a regular file"), std::string::npos) << rep.lines[0];
  auto aside = bad_copies(dir.path);
  ASSERT_EQ(aside.size(), 1u);
  // The FIFO itself is renamed; nothing tries to copy its contents.
  EXPECT_TRUE(fs::is_fifo(aside[0]));
  s->set("plyr", 3);
  EXPECT_TRUE(fs::is_regular_file(dir.file()));
  EXPECT_EQ(FileSettings(dir.path, rep.sink()).all(), (Map{{"plyr", 3}}));
  EXPECT_EQ(rep.lines.size(), 1u);
}

using settings_fill::entries_past;

// A size that is a whole number of MiB or KiB is told in that unit: 64u << 10 is 65536 bytes, or
// 64 KiB. 1000 is not a multiple of 1024, so it stays in bytes.
TEST(FileSettings, SizesAreToldInTheirUnit) {
  EXPECT_EQ(FileSettings::size_text(FileSettings::kMaxFileBytes), "16 MiB");
  EXPECT_EQ(FileSettings::size_text(64u << 10), "64 KiB");
  EXPECT_EQ(FileSettings::size_text(1000), "1000 bytes");
}

// The header plus the sum of the line sizes must equal the real text, escapes and minus sign
// included. For plyr with 4 that is 16 bytes of header and 7 for "plyr=4" with its line break, 23
// in all.
TEST(FileSettings, LineBytesIsWhatTheFileTakes) {
  for (const Map& m : {Map{{"plyr", 4}}, Map{{"a b=%", -2147483647 - 1}}, Map{{"", 0}, {"\xff", 12}}}) {
    std::size_t size = FileSettings::file_text({}).size();
    for (const auto& [k, v] : m) size += FileSettings::line_bytes(k, v);
    EXPECT_EQ(size, FileSettings::file_text(m).size());
  }
}

// What the writer writes the reader reads, whatever its size up to the limit.
TEST(FileSettings, LargeFileReadsWhole) {
  TempDir dir;
  const Map big = entries_past(9u << 20);
  write_bytes(dir.file(), FileSettings::file_text(big));
  Reports rep;
  {
    FileSettings s(dir.path, rep.sink());
    EXPECT_EQ(s.all().size(), big.size());
    // EXPECT_TRUE on the comparison, since EXPECT_EQ would try to print the huge maps on failure.
    // The size check above already gives the useful numbers.
    EXPECT_TRUE(s.all() == big);
    s.set("plyr", 3);
  }
  // The message is evaluated only when the check fails, so indexing the first line is fine
  // although the vector is normally empty.
  EXPECT_TRUE(rep.lines.empty()) << rep.lines[0];
  EXPECT_TRUE(bad_copies(dir.path).empty());
  FileSettings again(dir.path, rep.sink());
  EXPECT_EQ(again.all().size(), big.size() + 1);
  EXPECT_TRUE(rep.lines.empty());
}

// These two try the limit on a store with a small one.
constexpr std::size_t kSmall = 64u << 10;

// A file over the limit is told by name: which limit, how many entries were kept.
TEST(FileSettings, FileOverTheLimitKeepsItsFirstEntriesAndSaysSo) {
  TempDir dir;
  const Map big = entries_past(kSmall + 4096);
  const std::string text = FileSettings::file_text(big);
  write_bytes(dir.file(), text);
  // The entries whose lines end within the limit.
  const std::size_t fit = static_cast<std::size_t>(
      std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(kSmall), '\n') - 1);
  Reports rep;
  {
    FileSettings s(dir.path, rep.sink(), "settings.txt", kSmall);
    // With keys of 256 bytes the text has 268 entries in 69854 bytes, and 251 of them end within
    // the 65536 of the limit. The entry that straddles the limit is dropped whole. The expected
    // count is the line breaks inside the limit less one for the header.
    EXPECT_EQ(s.all().size(), fit);
    EXPECT_TRUE(s.all().count(big.begin()->first));
  }
  ASSERT_EQ(rep.lines.size(), 1u);
  EXPECT_NE(rep.lines[0].find(dir.file().string() + " is larger than 64 KiB; the first " + std::to_string(fit) +
                              " entries kept; the old file is "),
            std::string::npos)
      << rep.lines[0];
  auto copies = bad_copies(dir.path);
  ASSERT_EQ(copies.size(), 1u);
  // The copy set aside is the whole old file, including the entries that were not kept.
  EXPECT_EQ(fs::file_size(copies[0]), text.size());
  // What was kept is written back within the limit and reads cleanly.
  EXPECT_LE(fs::file_size(dir.file()), kSmall);
  Reports rep2;
  FileSettings again(dir.path, rep2.sink(), "settings.txt", kSmall);
  EXPECT_EQ(again.all().size(), fit);
  EXPECT_TRUE(rep2.lines.empty());
}

// The writer never makes a file the reader would call too large: a change that does not
// fit is kept in memory and told; changes that fit still go in.
TEST(FileSettings, WriterKeepsTheFileWithinTheLimit) {
  TempDir dir;
  Map full = entries_past(kSmall);
  full.erase(std::prev(full.end()));
  // The entry erased is the last in key order, not the last one added, so this checks that one
  // removal was enough. Here it leaves 251 entries in 65419 bytes.
  ASSERT_LE(FileSettings::file_text(full).size(), kSmall);
  write_bytes(dir.file(), FileSettings::file_text(full));
  const std::string extra(eng::Settings::kMaxKeyBytes, 'z');
  Reports rep;
  FileSettings s(dir.path, rep.sink(), "settings.txt", kSmall);
  ASSERT_TRUE(rep.lines.empty());
  // The new line needs 259 bytes (key, equals sign, digit, line break), and only 117 are free.
  s.set(extra, 1);
  ASSERT_EQ(rep.lines.size(), 1u);
  EXPECT_NE(rep.lines[0].find("would grow past 64 KiB; 1 change is kept in memory only"), std::string::npos)
      << rep.lines[0];
  EXPECT_EQ(s.get(extra), 1);
  EXPECT_LE(fs::file_size(dir.file()), kSmall);
  // A change to an entry that is there, and fits, is written, and the refused key stays in memory.
  const std::string first = full.begin()->first;
  // The value goes from 0 to 7, one digit either way, so the file keeps its size and the write
  // fits.
  s.set(first, 7);
  EXPECT_EQ(s.get(extra), 1);
  Reports rep2;
  FileSettings again(dir.path, rep2.sink(), "settings.txt", kSmall);
  EXPECT_TRUE(rep2.lines.empty());
  EXPECT_EQ(again.get(first), 7);
  EXPECT_FALSE(again.has(extra));
  EXPECT_EQ(again.all().size(), full.size());
}

TEST(FileSettings, KeyLongerThanTheLimitStaysInMemory) {
  TempDir dir;
  Reports rep;
  const std::string longest(eng::Settings::kMaxKeyBytes, 'k'), too_long(eng::Settings::kMaxKeyBytes + 1, 'k');
  {
    FileSettings s(dir.path, rep.sink());
    s.set(longest, 1);
    // A key of exactly the limit is accepted; the first one refused is a byte longer.
    EXPECT_TRUE(rep.lines.empty());
    s.set(too_long, 2);
    ASSERT_EQ(rep.lines.size(), 1u);
    EXPECT_EQ(rep.lines[0], "settings: a key of 257 bytes is longer than 256 bytes; it is kept in memory only");
    s.set("plyr", 3);  // a later write keeps it in memory
    EXPECT_EQ(s.get(too_long), 2);
  }
  FileSettings again(dir.path, rep.sink());
  EXPECT_EQ(again.all(), (Map{{longest, 1}, {"plyr", 3}}));
  // A file with a longer key (not written by us) reads it as a bad line.
  TempDir other;
  write_bytes(other.file(), "ludo-settings 1\n" + too_long + "=1\nqm=1\n");
  Reports rep2;
  FileSettings s(other.path, rep2.sink());
  EXPECT_EQ(s.all(), (Map{{"qm", 1}}));
  ASSERT_EQ(rep2.lines.size(), 1u);
  EXPECT_NE(rep2.lines[0].find("(1 bad line)"), std::string::npos) << rep2.lines[0];
}

// Two stores on one folder: each write merges its own changes into the file as it is.
TEST(FileSettings, StoresSharingAFolderKeepEachOthersChanges) {
  TempDir dir;
  Reports rep;
  FileSettings a(dir.path, rep.sink()), b(dir.path, rep.sink());
  a.set("a1", 1);
  b.set("b1", 2);
  a.set("a2", 3);
  // The second store takes in the file before it writes, so this overrides a1 and leaves a2 alone.
  b.set("a1", 4);  // the last write of a key wins
  EXPECT_EQ(FileSettings(dir.path, rep.sink()).all(), (Map{{"a1", 4}, {"a2", 3}, {"b1", 2}}));
  // The first store still has a1 as 1, because the 4 was written after its own last write. It
  // learned of b1 while writing a2.
  EXPECT_EQ(a.all(), (Map{{"a1", 1}, {"a2", 3}, {"b1", 2}})) << "a write brings in what the others wrote before it";
  // Deleting everything deletes what the others wrote too; what is set after stays.
  b.delete_all();
  // Only the store's own new change goes into the file, so the a1 and a2 it still held in memory
  // do not come back.
  a.set("after", 5);
  EXPECT_EQ(FileSettings(dir.path, rep.sink()).all(), (Map{{"after", 5}}));
  EXPECT_TRUE(rep.lines.empty());
}

TEST(FileSettings, ChangesMadeWhileWritesFailAreMergedLater) {
  TempDir dir;
  Reports rep;
  FileSettings a(dir.path, rep.sink());
  a.set("a1", 1);
  fs::remove_all(dir.path);
  // Unlike a1, which had already been written and so is no longer pending, this change is still
  // owed to the file.
  a.set("a2", 2);  // fails: kept to be written with the next change
  fs::create_directories(dir.path);
  {
    FileSettings b(dir.path, rep.sink());
    b.set("b1", 3);
  }
  a.set("a3", 3);
  EXPECT_EQ(FileSettings(dir.path, rep.sink()).all(), (Map{{"a2", 2}, {"a3", 3}, {"b1", 3}}))
      << "a1 went with the folder; a2 waited for the next write";
  EXPECT_EQ(rep.lines.size(), 1u);
}

TEST(FileSettings, ThreadsWritingAtOnceLoseNothing) {
  TempDir dir;
  constexpr int kEach = 100;
  auto writer = [&](char prefix) {
    Reports rep;
    FileSettings s(dir.path, rep.sink());
    // Each thread has its own store and its own reports; the folder is all they share. The prefix
    // keeps their keys apart, so a missing key means one writer overwrote the other's file.
    for (int i = 0; i < kEach; ++i) s.set(prefix + std::to_string(i), i);
    // On a loaded machine one writer may wait over a second for the other and say so.
    return std::count_if(rep.lines.begin(), rep.lines.end(), [](const std::string& l) {
      return l.find("waiting for another run's lock") == std::string::npos;
    });
  };
  // The async policy forces real threads. Under the default policy the calls could be put off
  // until get and run one after the other.
  auto one = std::async(std::launch::async, writer, 'a');
  auto two = std::async(std::launch::async, writer, 'b');
  EXPECT_EQ(one.get(), 0);
  EXPECT_EQ(two.get(), 0);
  Reports rep;
  FileSettings s(dir.path, rep.sink());
  // Both writers are done, so all 200 keys must be in the file: 100 from each.
  EXPECT_EQ(s.all().size(), 2u * kEach);
  EXPECT_EQ(s.get("a99"), 99);
  EXPECT_EQ(s.get("b0"), 0);
}
