#include "eng/file_settings.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <thread>
#include <vector>

#include "eng/stop_signals.hpp"
#include "eng/files.hpp"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "ludo-settings 1";

bool plain_key_byte(unsigned char c) { return c > 0x20 && c < 0x7f && c != '=' && c != '%'; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string errno_text(int err) { return std::error_code(err, std::generic_category()).message(); }

constexpr std::string_view kTempTag = ".tmp-";

// Reads the file, at most `most` bytes of it. Returns 0, or the errno of
// the failed open/read; `out` keeps whatever was read before a failure. Anything
// but a regular file (a FIFO, a device, a folder) is not opened for reading at all
// and gives ENOTSUP. `st` is the file's status when it could be opened.
int read_file(const fs::path& path, std::size_t most, std::string& out, struct stat& st) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno;
  int bad = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : ENOTSUP;
  if (bad != 0) {
    ::close(fd);
    return bad;
  }
  out.reserve(std::min<std::size_t>(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)), most));
  char buf[65536];
  int err = 0;
  while (out.size() < most) {
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, most - out.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return err;
}

// Holds the lock on the settings folder that writers take turns on. While another
// process holds it, the wait tells `waiting` once after a second, and gives up
// (EINTR) when a stop signal arrives.
class FolderLock {
 public:
  FolderLock(const fs::path& folder, const std::function<void()>& waiting) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
      err_ = errno;
      return;
    }
    using Clock = std::chrono::steady_clock;
    const auto since = Clock::now();
    bool told = false;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) {
        err_ = errno;
        break;
      }
      if (stop_signal() != 0) {
        err_ = EINTR;
        break;
      }
      if (!told && Clock::now() - since >= std::chrono::seconds(1)) {
        told = true;
        if (waiting) waiting();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  int error() const { return err_; }  // 0 when held

 private:
  int fd_ = -1;
  int err_ = 0;
};

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes a finished rename survive a power cut; failure here loses nothing already written.
void sync_folder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string home_folder() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384u);
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

}  // namespace

FileSettings::FileSettings(const fs::path& folder, Report report, std::string_view file_name,
                           std::size_t max_file_bytes)
    : report_(std::move(report)), max_bytes_(std::max<std::size_t>(max_file_bytes, 64)) {
  if (!report_) {
    report_ = [](std::string_view line) {
      std::string s(line);
      s += '\n';
      std::fwrite(s.data(), 1, s.size(), stderr);
      std::fflush(stderr);
    };
  }
  if (folder.empty()) {
    say("settings: no data folder; settings are kept in memory only");
    return;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    say("settings: cannot create folder " + folder.string() + ": " + ec.message() +
        "; settings are kept in memory only");
    return;
  }
  path_ = folder / fs::path(file_name);
  remove_stale_temporaries(folder, std::string(file_name) + std::string(kTempTag));
  load();
}

void FileSettings::say(const std::string& line) const { report_(line); }

// Plain bytes are copied a run at a time: a file may hold many long keys.
std::string FileSettings::escape_key(std::string_view key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(key.size());
  for (std::size_t i = 0; i < key.size();) {
    std::size_t run = i;
    while (run < key.size() && plain_key_byte(static_cast<unsigned char>(key[run]))) ++run;
    out.append(key.data() + i, run - i);
    if (run == key.size()) break;
    auto c = static_cast<unsigned char>(key[run]);
    const char esc[3] = {'%', kHex[c >> 4], kHex[c & 15]};
    out.append(esc, 3);
    i = run + 1;
  }
  return out;
}

std::optional<std::string> FileSettings::unescape_key(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t run = i;
    while (run < text.size() && plain_key_byte(static_cast<unsigned char>(text[run]))) ++run;
    out.append(text.data() + i, run - i);
    if (run == text.size()) break;
    if (text[run] != '%' || run + 2 >= text.size()) return std::nullopt;
    int hi = hex_digit(text[run + 1]), lo = hex_digit(text[run + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i = run + 3;
  }
  return out;
}

std::optional<int> FileSettings::parse_value(std::string_view text) {
  std::int32_t v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

std::string FileSettings::file_text(const std::map<std::string, int, std::less<>>& values) {
  std::string out(kHeader);
  out += '\n';
  for (const auto& [key, value] : values) {
    out += escape_key(key);
    out += '=';
    out += std::to_string(value);
    out += '\n';
  }
  return out;
}

std::string FileSettings::size_text(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

std::size_t FileSettings::line_bytes(std::string_view key, int value) {
  std::size_t n = key.size() + std::to_string(value).size() + 2;  // '=' and '\n'
  for (char ch : key) n += plain_key_byte(static_cast<unsigned char>(ch)) ? 0 : 2;
  return n;
}

FileSettings::Parsed FileSettings::parse_text(std::string_view data) {
  Parsed out;
  std::size_t& bad = out.bad;
  auto& values = out.values;
  bool first = true;
  std::size_t pos = 0;
  if (data.empty()) bad = 1;  // no header
  while (pos < data.size()) {
    std::size_t nl = data.find('\n', pos);
    if (nl == std::string::npos) {
      ++bad;  // cut short: the last number may have lost digits
      break;
    }
    std::string_view line(data.data() + pos, nl - pos);
    pos = nl + 1;
    if (first) {
      first = false;
      if (line == kHeader) continue;
      ++bad;  // not a header; read it as an entry all the same
    }
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      ++bad;
      continue;
    }
    auto key = unescape_key(line.substr(0, eq));
    auto value = parse_value(line.substr(eq + 1));
    if (!key || !value || key->size() > kMaxKeyBytes) {
      ++bad;
      continue;
    }
    values[std::move(*key)] = *value;
  }
  return out;
}

// The file as it is now.
struct FileSettings::Snapshot {
  Parsed parsed;
  int err = 0;        // errno of a failed read; ENOTSUP for a file that is not regular
  bool over = false;  // larger than the limit: only the entries before the limit were read
  std::optional<FileId> id;
  std::string text;  // the file's bytes, kept when it is whole
  bool missing() const { return err == ENOENT; }
  bool whole() const { return err == 0 && !over && parsed.bad == 0; }
};

FileSettings::Snapshot FileSettings::read_now() const {
  Snapshot now;
  std::string data;
  struct stat st{};
  now.err = read_file(path_, max_bytes_ + 1, data, st);
  if (now.err != ENOENT)
    now.id = FileId{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                    static_cast<unsigned long long>(st.st_size),
                    static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
  if (now.missing()) return now;
  std::string_view text = data;
  if (text.size() > max_bytes_) {
    now.over = true;
    // The whole lines within the limit.
    std::size_t last = text.rfind('\n', max_bytes_ - 1);
    text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
  }
  now.parsed = parse_text(text);
  if (now.over && text.empty()) now.parsed.bad = 1;
  if (now.whole()) now.text = std::move(data);
  // Written back, what was read must fit too (a missing header adds a line): the last entries go.
  std::size_t size = file_text({}).size();
  for (const auto& [key, value] : now.parsed.values) size += line_bytes(key, value);
  while (size > max_bytes_ && !now.parsed.values.empty()) {
    auto last = std::prev(now.parsed.values.end());
    size -= line_bytes(last->first, last->second);
    now.parsed.values.erase(last);
  }
  return now;
}

bool FileSettings::set_aside(const Snapshot& now) {
  if (told_bad_ == now.id) return false;  // told already (a write since then failed, or the move did)
  told_bad_ = now.id;
  std::size_t kept = now.parsed.values.size();
  std::size_t bad = now.parsed.bad;
  std::string msg = "settings: ";
  if (now.err == ENOTSUP) {
    msg += path_.string() + " is not a regular file";
  } else if (now.err != 0) {
    msg += "cannot read " + path_.string() + ": " + errno_text(now.err);
  } else if (now.over) {
    msg += path_.string() + " is larger than " + size_text(max_bytes_) + "; the first " + std::to_string(kept) + " entr" +
           (kept == 1 ? "y" : "ies") + " kept";
  } else {
    msg += path_.string() + " is damaged (" + std::to_string(bad) + " bad line" + (bad == 1 ? "" : "s") + ")";
  }
  if (!now.over) msg += "; kept " + std::to_string(kept) + " entr" + (kept == 1 ? "y" : "ies");
  fs::path aside = keep_aside();
  if (aside.empty()) {
    msg += "; could not move the file aside";
    told_unsaved_ = true;  // this line already says the file is not right
    say(msg);
    return false;
  }
  msg += "; the old file is " + aside.string();
  say(msg);
  return true;
}

void FileSettings::waiting_for_lock() const {
  say("settings: waiting for another run's lock on " + path_.parent_path().string());
}

void FileSettings::load() {
  FolderLock lock(path_.parent_path(), [this] { waiting_for_lock(); });
  Snapshot now = read_now();
  if (now.missing()) return;  // first run
  values_ = now.parsed.values;
  if (now.whole() || lock.error() == EINTR) return;  // a damaged file waits for a run that gets the lock
  if (!set_aside(now)) return;
  // Write the good entries back now, so the next run finds them even if nothing
  // is set. A failure here is left to the next set to report.
  std::string step;
  write_text(file_text(values_), step);
}

// Keeps the damaged file next to the real one under a new name. A hard link
// leaves the real file in place until the good entries replace it.
fs::path FileSettings::keep_aside() {
  char stamp[32] = "0";
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  if (::localtime_r(&now, &tm)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  for (int i = 0; i < 1000; ++i) {
    fs::path candidate = path_.string() + ".bad-" + stamp + (i ? "-" + std::to_string(i) : "");
    std::error_code ec;
    if (fs::exists(fs::symlink_status(candidate, ec))) continue;
    fs::create_hard_link(path_, candidate, ec);
    if (!ec) return candidate;
    if (ec == std::errc::file_exists) continue;
    fs::rename(path_, candidate, ec);
    if (!ec) return candidate;
    return {};
  }
  return {};
}

int FileSettings::write_text(const std::string& data, std::string& step) const {
  std::string tmp;
  step = "create a temporary file";
  int err = 0;
  // The lock tells a starting run that this file is not stale; it is held until the rename.
  tmp = path_.string() + std::string(kTempTag) + std::string(kTempRandomChars, 'X');
  int fd = make_locked_temporary(tmp);
  if (fd < 0) return errno ? errno : EIO;
  bool ok = write_all(fd, data);
  if (!ok) step = "write";
  if (ok && ::fsync(fd) != 0) ok = false, step = "sync";
  if (!ok) err = errno ? errno : EIO;
  if (ok && ::rename(tmp.c_str(), path_.c_str()) != 0) ok = false, err = errno, step = "replace";
  if (!ok) ::unlink(tmp.c_str());
  ::close(fd);
  if (ok) sync_folder(path_.parent_path());
  return err;
}

bool FileSettings::save() {
  if (!persistent()) return true;
  FolderLock lock(path_.parent_path(), [this] { waiting_for_lock(); });
  if (lock.error() == EINTR) {
    // Stopped by a signal while another run held the lock: nothing is written without it.
    if (!told_unsaved_) {
      told_unsaved_ = true;
      say("settings: cannot save " + path_.string() + " (stopped while waiting for the lock); changes are not saved");
    }
    return false;
  }
  if (lock.error() != 0 && lock.error() != ENOENT && !told_unlocked_) {
    told_unlocked_ = true;
    say("settings: cannot lock " + path_.parent_path().string() + " (" + errno_text(lock.error()) +
        "); another run writing at the same time may undo changes");
  }
  // The file as it is now, with this store's changes over it.
  Snapshot now = read_now();
  if (!now.missing() && !now.whole()) set_aside(now);
  auto merged = pending_clear_ ? std::map<std::string, int, std::less<>>() : std::move(now.parsed.values);
  std::size_t size = file_text({}).size();
  for (const auto& [key, value] : merged) size += line_bytes(key, value);
  std::vector<const std::string*> refused;
  for (const auto& [key, value] : pending_) {
    auto it = merged.find(key);
    std::size_t old = it == merged.end() ? 0 : line_bytes(key, it->second);
    std::size_t grown = size - old + line_bytes(key, value);
    if (grown > max_bytes_) {
      refused.push_back(&key);
      continue;
    }
    size = grown;
    merged.insert_or_assign(key, value);
  }
  std::string step;
  std::string text = file_text(merged);
  // A whole file that already reads so is left alone: no rename, no sync.
  int err = !now.missing() && now.whole() && text == now.text ? 0 : write_text(text, step);
  if (err == 0) {
    // Memory now holds the file, and what could not go in it.
    for (const auto& [key, value] : pending_) memory_only_.erase(key);
    for (const std::string* key : refused) memory_only_.insert_or_assign(*key, pending_.find(*key)->second);
    values_ = std::move(merged);
    for (const auto& [key, value] : memory_only_) values_.insert_or_assign(key, value);
    pending_.clear();
    pending_clear_ = false;
    told_unsaved_ = false;
    if (!refused.empty())
      say("settings: " + path_.string() + " would grow past " + size_text(max_bytes_) + "; " +
          std::to_string(refused.size()) + " change" + (refused.size() == 1 ? " is" : "s are") +
          " kept in memory only");
    return true;
  }
  if (!told_unsaved_) {
    told_unsaved_ = true;
    say("settings: cannot save " + path_.string() + " (" + step + ": " + errno_text(err) +
        "); changes are kept in memory only");
  }
  return false;
}

bool FileSettings::stage(std::string_view key, int value) {
  Settings::set(key, value);
  if (key.size() > kMaxKeyBytes) {
    memory_only_.insert_or_assign(std::string(key), value);
    say("settings: a key of " + std::to_string(key.size()) + " bytes is longer than " +
        std::to_string(kMaxKeyBytes) + " bytes; it is kept in memory only");
    return false;
  }
  pending_.insert_or_assign(std::string(key), value);
  return true;
}

void FileSettings::set(std::string_view key, int value) {
  if (stage(key, value)) save();
}

void FileSettings::set_all(std::span<const Entry> entries) {
  bool any = false;
  for (const auto& [key, value] : entries) any |= stage(key, value);
  if (any) save();
}

bool FileSettings::saved() const { return pending_.empty() && !pending_clear_ && memory_only_.empty(); }

std::vector<std::string> FileSettings::unsaved() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : pending_) keys.push_back(key);
  for (const auto& [key, value] : memory_only_)
    if (!pending_.count(key)) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

void FileSettings::delete_all() {
  Settings::delete_all();
  pending_.clear();
  memory_only_.clear();
  pending_clear_ = true;
  save();
}

std::string FileSettings::default_data_folder(const char* app) {
  fs::path base;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x && fs::path(x).is_absolute()) {
    base = x;
  } else if (std::string home = home_folder(); !home.empty()) {
    base = fs::path(home) / ".local" / "share";
  } else {
    return {};
  }
  fs::path dir = base / (app ? app : "ludo");
  std::error_code ec;
  fs::create_directories(dir, ec);  // the constructor reports a failure
  return dir.string();
}

}  // namespace eng
