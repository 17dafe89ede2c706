#pragma once
// Stored settings: integers under string keys, 0 when absent.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Settings {
 public:
  // The longest key a store keeps, in bytes; a longer one is refused on the way in.
  static constexpr std::size_t kMaxKeyBytes = 256;

  virtual ~Settings() = default;
  virtual int get(std::string_view key) const;
  virtual void set(std::string_view key, int value);
  // Sets each entry in order as one change (a store kept on disk writes them at once).
  using Entry = std::pair<std::string_view, int>;
  virtual void set_all(std::span<const Entry> entries);
  virtual void delete_all();
  bool has(std::string_view key) const;
  // Whether every change made here is in storage, and the keys whose values are
  // not. A store kept in memory by design has nothing to save.
  virtual bool saved() const { return true; }
  virtual std::vector<std::string> unsaved() const { return {}; }
  const std::map<std::string, int, std::less<>>& all() const { return values_; }

 protected:
  std::map<std::string, int, std::less<>> values_;
};

// Kept in memory only; what tests use.
class MemorySettings : public Settings {};

}  // namespace eng
