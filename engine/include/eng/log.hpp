#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The debug log. Lines are kept for tests and echoed to stderr when verbose.
class DebugLog {
 public:
  void line(std::string_view s);
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  void set_echo(bool on) { echo_ = on; }
  bool contains(std::string_view s) const;

 private:
  std::vector<std::string> lines_;
  bool echo_ = false;
};

}  // namespace eng
