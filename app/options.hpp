#pragma once
// The command line of the program.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ludo::app {

// The program's exit statuses.
namespace exit_status {
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;       // an expect-text failed, a screenshot was not written, no start
inline constexpr int kUsage = 2;        // a misused option, a malformed or unreadable script
inline constexpr int kNotReached = 3;   // a stop condition not reached in time, a script that cannot go on
inline constexpr int kSignalBase = 128;  // plus the number of the signal that ended the run
}  // namespace exit_status

// A new option is a field here and one row (name, value, help, handler) in the
// table in options.cpp; --help is made from that table.
struct Options {
  bool headless = false;
  bool offscreen = false;
  std::optional<std::string> scene;        // first scene; the opening scene when unset
  std::optional<int> players;              // 2..6, stored under "plyr"
  std::optional<bool> mode_vs;             // --mode vs (true) or pass (false)
  std::vector<std::pair<std::string, int>> sets;  // --set KEY=INT, in order
  std::optional<std::uint64_t> seed;
  std::optional<std::uint64_t> frames;
  std::optional<double> max_seconds;       // simulated seconds
  std::optional<std::string> until_scene;
  std::optional<std::string> script;
  std::optional<std::string> data_dir;
  std::optional<std::pair<int, int>> size;  // --size WxH: the screen in pixels
  bool json = false;
  bool autoplay = false;                   // the built-in player, from the first frame
  bool verbose = false;
};

struct ParseOutcome {
  enum Kind { Run, Help, Version, Error };
  Kind kind = Run;
  Options options;
  std::string error;  // one line, for Error; options.json is set all the same
  int exit_code() const { return kind == Error ? exit_status::kUsage : exit_status::kOk; }
};

// args excludes the program name.
ParseOutcome parse_options(const std::vector<std::string>& args);
std::string usage();

// Strict number parsing: the whole text, no sign for unsigned values, no spaces.
std::optional<int> parse_int(std::string_view s);
std::optional<std::uint64_t> parse_count(std::string_view s);
std::optional<double> parse_seconds(std::string_view s);  // finite and not negative

// Why a text did not parse as a number: not one at all, or one past the type's range.
enum class NumberFault { None, Malformed, TooLarge, TooSmall };
NumberFault int_fault(std::string_view s);
NumberFault count_fault(std::string_view s);
NumberFault seconds_fault(std::string_view s);

}  // namespace ludo::app
