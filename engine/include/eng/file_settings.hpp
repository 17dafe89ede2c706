#pragma once
// Stored settings kept in one text file in the app's data folder.
//
// File layout, one entry a line, every line ending in '\n':
//   ludo-settings 1
//   <key>=<value>
// Keys are escaped: any byte outside '!'..'~', and '=' and '%', is written %XX,
// so no key can break a line. Keys are at most Settings::kMaxKeyBytes bytes,
// values 32-bit signed decimal integers, the whole file at most kMaxFileBytes:
// the writer keeps to these limits, so the reader reads all it wrote.
// Every change is written under a lock on the folder, so runs sharing it take
// turns: the file is read as it is now, this store's own changes since its last
// write (keys set, everything deleted) are applied to it, and the result goes to
// a temporary file in the same folder, synced and renamed over the real one, so
// the real file is always whole and no run loses another's changes; a change that
// leaves the file's text as it is writes nothing. A writer
// holds a lock on its temporary file; unlocked ones (left by a killed run) are
// removed at load. A wait for the folder lock says so after a second and gives up
// on a stop signal (eng::stop_signal), writing nothing. A settings path that is not a regular file (a FIFO, a device)
// is never read: it is moved aside like a damaged file.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/settings.hpp"

namespace eng {

class FileSettings : public Settings {
 public:
  // Receives one line (no newline) for each problem worth telling the player.
  using Report = std::function<void(std::string_view)>;

  // The largest settings file read or written. A larger one is kept aside and
  // the entries on its first kMaxFileBytes are kept.
  static constexpr std::size_t kMaxFileBytes = std::size_t(16) << 20;

  // Loads <folder>/<file_name>, creating the folder if needed. An empty report
  // writes to stderr. When the folder cannot be made, the store lives in memory.
  // max_file_bytes: the file's limit (smaller ones are for tests).
  explicit FileSettings(const std::filesystem::path& folder, Report report = {},
                        std::string_view file_name = "settings.txt", std::size_t max_file_bytes = kMaxFileBytes);
  FileSettings(const FileSettings&) = delete;
  FileSettings& operator=(const FileSettings&) = delete;

  void set(std::string_view key, int value) override;
  void set_all(std::span<const Entry> entries) override;
  void delete_all() override;
  // False while a change made here is not in the file (a write failed or was
  // refused, the store is memory only); unsaved() names the keys set so.
  bool saved() const override;
  std::vector<std::string> unsaved() const override;

  // $XDG_DATA_HOME/<app>, else $HOME/.local/share/<app>, created if missing.
  // Empty when no home folder is known.
  static std::string default_data_folder(const char* app = "ludo");

  // The settings file; empty when the store is memory only.
  const std::filesystem::path& path() const { return path_; }
  bool persistent() const { return !path_.empty(); }

  // The file's pieces, for tests and tools.
  static std::string escape_key(std::string_view key);
  static std::optional<std::string> unescape_key(std::string_view text);
  // Decimal 32-bit signed integer, nothing else: no spaces, '+', hex or overflow.
  static std::optional<int> parse_value(std::string_view text);
  // A whole file's text: the entries that could be read and the count of bad lines
  // (a key longer than kMaxKeyBytes is a bad line).
  struct Parsed {
    std::map<std::string, int, std::less<>> values;
    std::size_t bad = 0;
  };
  static Parsed parse_text(std::string_view data);
  // The whole file for these entries; parse_text reads it back unchanged.
  static std::string file_text(const std::map<std::string, int, std::less<>>& values);
  // The bytes one entry takes in the file.
  static std::size_t line_bytes(std::string_view key, int value);
  // A size as messages tell it: "16 MiB", "64 KiB", "1000 bytes".
  static std::string size_text(std::size_t bytes);

 private:
  struct Snapshot;
  struct FileId {
    unsigned long long dev = 0, ino = 0, size = 0;
    long long mtime_ns = 0;
    bool operator==(const FileId&) const = default;
  };
  void load();
  // Takes a change for the next save; false when it can only be kept in memory.
  bool stage(std::string_view key, int value);
  bool save();
  void say(const std::string& line) const;
  void waiting_for_lock() const;
  Snapshot read_now() const;
  // Tells of a file that is not whole and moves it aside, once per file; false when it stays in place.
  bool set_aside(const Snapshot& now);
  std::filesystem::path keep_aside();
  // Writes the text through a locked temporary file renamed over the file; errno and the failed step.
  int write_text(const std::string& data, std::string& step) const;

  std::filesystem::path path_;
  Report report_;
  std::size_t max_bytes_;
  // What this store changed since its last write, applied over the file at the next one.
  std::map<std::string, int, std::less<>> pending_;
  bool pending_clear_ = false;  // everything was deleted first
  // Keys set here that the file cannot hold (too long, no room): memory keeps them over the file.
  std::map<std::string, int, std::less<>> memory_only_;
  bool told_unsaved_ = false;   // the failed write has been reported
  bool told_unlocked_ = false;  // the folder lock could not be taken
  std::optional<FileId> told_bad_;  // the damaged file already reported
};

}  // namespace eng
