#pragma once
// Settings files of a chosen size, in the form the writer gives them.
#include <cstddef>
#include <map>
#include <string>

#include "eng/file_settings.hpp"

namespace settings_fill {

using Map = std::map<std::string, int, std::less<>>;

// Numbered entries with keys of the longest length, until the file text passes `bytes`.
// The number leads the key, so that the keys differ early.
inline Map entries_past(std::size_t bytes) {
  Map m;
  std::size_t size = eng::FileSettings::file_text({}).size();
  for (int i = 0; size <= bytes; ++i) {
    std::string n = std::to_string(i);
    std::string key = n + std::string(eng::Settings::kMaxKeyBytes - n.size(), 'k');
    size += eng::FileSettings::line_bytes(key, i);
    m.emplace(std::move(key), i);
  }
  return m;
}

}  // namespace settings_fill
