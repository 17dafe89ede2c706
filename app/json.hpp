#pragma once
// The summary a run prints with --json.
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
  std::map<std::string, int, std::less<>> settings;
  std::uint64_t seed = 0;
  std::optional<std::string> persistent;  // a JSON object, written as it is
};

using ludo::json_string;
// A number that always reads back as a float: 1.0, 0.016667.
std::string json_float(double v);
// One line, keys in a fixed order.
std::string to_json(const Report& r);

}  // namespace ludo::app
