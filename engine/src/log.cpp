/*
 * Keeps recent log lines in memory for exact whole-line lookup; past 10000 lines, the oldest 5000
 * go in one cheap bulk erase.
 */
#include "eng/log.hpp"

#include <algorithm>
#include <cstdio>

namespace eng {

void DebugLog::line(std::string_view s) {
  lines_.emplace_back(s);
  if (lines_.size() > 10000) lines_.erase(lines_.begin(), lines_.begin() + 5000);
  if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(s.size()), s.data());
}

bool DebugLog::contains(std::string_view s) const {
  return std::find(lines_.begin(), lines_.end(), s) != lines_.end();
}

}  // namespace eng
