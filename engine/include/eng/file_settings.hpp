#pragma once
// Stored settings kept in one text file in the app's data folder.
//
// File layout, one entry a line, every line ending in '\n':
//   ludo-settings 1
//   <key>=<value>
// Keys are escaped: any byte outside '!'..'~', and '=' and '%', is written %XX,
// so no key can break a line. Values are 32-bit signed decimal integers.
// Every change is written to a temporary file in the same folder, synced and
// renamed over the real one, so the real file is always whole. A writer holds a
// lock on its temporary file; unlocked ones (left by a killed run) are removed
// at load. A settings path that is not a regular file (a FIFO, a device) is
// never read: it is moved aside like a damaged file.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "eng/settings.hpp"

namespace eng {

class FileSettings : public Settings {
 public:
  // Receives one line (no newline) for each problem worth telling the player.
  using Report = std::function<void(std::string_view)>;

  // Loads <folder>/<file_name>, creating the folder if needed. An empty report
  // writes to stderr. When the folder cannot be made, the store lives in memory.
  explicit FileSettings(const std::filesystem::path& folder, Report report = {},
                        std::string_view file_name = "settings.txt");
  FileSettings(const FileSettings&) = delete;
  FileSettings& operator=(const FileSettings&) = delete;

  void set(std::string_view key, int value) override;
  void delete_all() override;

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
  // A whole file's text: the entries that could be read and the count of bad lines.
  struct Parsed {
    std::map<std::string, int, std::less<>> values;
    std::size_t bad = 0;
  };
  static Parsed parse_text(std::string_view data);
  // The whole file for these entries; parse_text reads it back unchanged.
  static std::string file_text(const std::map<std::string, int, std::less<>>& values);

 private:
  void load();
  bool save();
  void say(const std::string& line) const;
  std::string text() const;
  std::filesystem::path keep_aside();

  std::filesystem::path path_;
  Report report_;
  bool unsaved_ = false;       // the file is behind memory after a failed write
  bool told_unsaved_ = false;  // the failed write has been reported
};

}  // namespace eng
