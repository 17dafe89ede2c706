/*
 * Reads and changes integer settings by text key; a missing key reads as 0, so only has() tells it
 * from a stored 0.
 */
#include "eng/settings.hpp"

namespace eng {

int Settings::get(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void Settings::set(std::string_view key, int value) { values_[std::string(key)] = value; }

void Settings::set_all(std::span<const Entry> entries) {
  for (const auto& [key, value] : entries) set(key, value);
}

void Settings::delete_all() { values_.clear(); }

bool Settings::has(std::string_view key) const { return values_.find(key) != values_.end(); }

}  // namespace eng
