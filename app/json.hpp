#pragma once
// The summary a run prints with --json.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/json.hpp"

namespace ludo::app {

struct Report {
  std::uint64_t frames = 0;
  double sim_seconds = 0;
  std::vector<std::string> scenes;  // loaded in order, the first included
  std::string final_scene;
  std::string reason;
  std::size_t errors = 0;                 // errors caught during the run
  std::vector<std::string> first_errors;  // the first of their messages, at most kFirstErrors
  std::map<std::string, int, std::less<>> settings;
  bool settings_saved = true;           // false: unsaved_keys in settings are not stored
  std::vector<std::string> unsaved_keys;
  std::uint64_t seed = 0;
  std::optional<std::string> persistent;  // a JSON object, written as it is
};

// The most messages "first_errors" holds.
inline constexpr std::size_t kFirstErrors = 5;

using ludo::json_string;
// A settings key as a member name: bytes that are not UTF-8, and '%', are written
// %XX as in the settings file, so distinct keys stay distinct and read back.
std::string json_key(std::string_view key);
// A number that always reads back as a float: 1.0, 0.016667.
std::string json_float(double v);
// One line, keys in a fixed order; "first_errors" follows "errors" only when there was one,
// "settings_saved":false and "unsaved_keys" follow "settings" only when a change could not be stored.
std::string to_json(const Report& r);
// What a run that never started prints: {"reason":REASON,"message":MESSAGE}.
std::string failure_json(std::string_view reason, std::string_view message);

}  // namespace ludo::app
