#include "eng/file_settings.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "ludo-settings 1";
// A settings file is a few hundred bytes; anything past this is not ours.
constexpr std::size_t kMaxFileSize = 8u << 20;

bool plain_key_byte(unsigned char c) { return c > 0x20 && c < 0x7f && c != '=' && c != '%'; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string errno_text(int err) { return std::error_code(err, std::generic_category()).message(); }

constexpr std::string_view kTempTag = ".tmp-";
constexpr std::size_t kTempRandom = 6;  // the XXXXXX of mkostemp

// Reads the whole file. Returns 0, or the errno of the failed open/read; `out`
// keeps whatever was read before a failure. Anything but a regular file (a FIFO,
// a device, a folder) is not opened for reading at all and gives ENOTSUP.
int read_file(const fs::path& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno;
  struct stat st{};
  int bad = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : ENOTSUP;
  if (bad != 0) {
    ::close(fd);
    return bad;
  }
  char buf[16384];
  int err = 0;
  while (out.size() < kMaxFileSize) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (out.size() > kMaxFileSize) out.resize(kMaxFileSize);
  return err;
}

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

// Removes temporary files of our own naming that no writer holds: a writer keeps
// its file locked from creation to rename, so an unlocked one was left by a
// writer that died (kill -9, power cut).
void remove_stale_temporaries(const fs::path& folder, const std::string& file_name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = file_name + std::string(kTempTag);
  std::vector<std::string> candidates;
  while (dirent* e = ::readdir(dir)) {
    std::string_view name = e->d_name;
    if (name.size() == prefix.size() + kTempRandom && name.substr(0, prefix.size()) == prefix) {
      bool ours = true;
      for (char c : name.substr(prefix.size()))
        ours &= (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      if (ours) candidates.emplace_back(name);
    }
  }
  ::closedir(dir);
  for (const std::string& name : candidates) {
    fs::path p = folder / name;
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0) continue;
    struct stat held{}, now{};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(p.c_str(), &now) == 0 && now.st_ino == held.st_ino && now.st_dev == held.st_dev)
      ::unlink(p.c_str());
    ::close(fd);
  }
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

FileSettings::FileSettings(const fs::path& folder, Report report, std::string_view file_name)
    : report_(std::move(report)) {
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
  remove_stale_temporaries(folder, std::string(file_name));
  load();
}

void FileSettings::say(const std::string& line) const { report_(line); }

std::string FileSettings::escape_key(std::string_view key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(key.size());
  for (char ch : key) {
    auto c = static_cast<unsigned char>(ch);
    if (plain_key_byte(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> FileSettings::unescape_key(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      int hi = hex_digit(text[i + 1]), lo = hex_digit(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (plain_key_byte(c)) {
      out += static_cast<char>(c);
    } else {
      return std::nullopt;
    }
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

std::string FileSettings::text() const { return file_text(values_); }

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
    if (!key || !value) {
      ++bad;
      continue;
    }
    values[std::move(*key)] = *value;
  }
  return out;
}

void FileSettings::load() {
  std::string data;
  int err = read_file(path_, data);
  if (err == ENOENT && data.empty()) return;  // first run

  Parsed parsed = parse_text(data);
  values_ = std::move(parsed.values);
  std::size_t bad = parsed.bad;
  if (err == 0 && bad == 0) return;

  std::string msg = "settings: ";
  if (err == ENOTSUP)
    msg += path_.string() + " is not a regular file";
  else if (err != 0)
    msg += "cannot read " + path_.string() + ": " + errno_text(err);
  else
    msg += path_.string() + " is damaged (" + std::to_string(bad) + " bad line" +
           (bad == 1 ? "" : "s") + ")";
  msg += "; kept " + std::to_string(values_.size()) + " entr" + (values_.size() == 1 ? "y" : "ies");

  fs::path aside = keep_aside();
  if (aside.empty()) {
    msg += "; could not move the file aside";
    unsaved_ = true;
    told_unsaved_ = true;  // this line already says the file is not right
    say(msg);
    return;
  }
  msg += "; the old file is " + aside.string();
  say(msg);
  // Write the good entries back now, so the next run finds them even if nothing
  // is set. A failure here is left to the next set to report.
  told_unsaved_ = true;
  if (!save()) told_unsaved_ = false;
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

bool FileSettings::save() {
  if (!persistent()) return true;
  const std::string data = text();
  std::string tmp;
  std::string step = "create a temporary file";
  int err = 0;
  // The lock tells a starting run that this file is not stale; it is held until the rename.
  int fd = -1;
  for (int attempt = 0; attempt < 5 && fd < 0; ++attempt) {
    tmp = path_.string() + std::string(kTempTag) + std::string(kTempRandom, 'X');
    fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) break;
    struct stat st{};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) break;
    ::close(fd);  // taken for a stale one between creation and lock: make another
    fd = -1;
    errno = EAGAIN;
  }
  if (fd < 0) {
    err = errno;
  } else {
    bool ok = write_all(fd, data);
    if (!ok) step = "write";
    if (ok && ::fsync(fd) != 0) ok = false, step = "sync";
    if (!ok) err = errno ? errno : EIO;
    if (ok && ::rename(tmp.c_str(), path_.c_str()) != 0) ok = false, err = errno, step = "replace";
    if (!ok) ::unlink(tmp.c_str());
    ::close(fd);
    if (ok) sync_folder(path_.parent_path());
  }
  if (err == 0) {
    unsaved_ = false;
    told_unsaved_ = false;
    return true;
  }
  unsaved_ = true;
  if (!told_unsaved_) {
    told_unsaved_ = true;
    say("settings: cannot save " + path_.string() + " (" + step + ": " + errno_text(err) +
        "); changes are kept in memory only");
  }
  return false;
}

void FileSettings::set(std::string_view key, int value) {
  auto it = values_.find(key);
  bool same = it != values_.end() && it->second == value;
  Settings::set(key, value);
  if (!same || unsaved_) save();
}

void FileSettings::delete_all() {
  Settings::delete_all();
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
