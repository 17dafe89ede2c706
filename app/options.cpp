/*
 * Turns the command line into an Options value or a one-line error. parse_options looks up each
 * option in kOptions, and the handler in that row checks the value and stores it; usage lists its
 * options from the same table. The fault functions tell why a number is refused, and the parse
 * functions return a value only where the matching fault is None.
 */
#include "app/options.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/script_text.hpp"
#include "eng/settings.hpp"

namespace ludo::app {

namespace {

// The whole text as a T; a number that only misses by its size says which way.
template <class T>
NumberFault read_number(std::string_view s, T& v) {
  // from_chars skips no spaces and takes no plus sign. On overflow it still moves p past the whole
  // number, so the tail is tested before the range: read as an int, 99999999999 is TooLarge but
  // 99999999999x is Malformed.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || p != s.data() + s.size()) return NumberFault::Malformed;
  if (ec == std::errc::result_out_of_range) return s.front() == '-' ? NumberFault::TooSmall : NumberFault::TooLarge;
  return ec == std::errc() ? NumberFault::None : NumberFault::Malformed;
}

}  // namespace

NumberFault int_fault(std::string_view s) {
  int v = 0;
  return read_number(s, v);
}

// from_chars knows no minus sign for an unsigned type, so -1 is Malformed and TooSmall does not
// occur here.
NumberFault count_fault(std::string_view s) {
  std::uint64_t v = 0;
  return read_number(s, v);
}

// from_chars gives the same range error for 1e999 and 1e-999. strtod tells them apart: it returns
// infinity for the first, which stays TooLarge, and a value at or near 0 for the second, which
// becomes Malformed.
NumberFault seconds_fault(std::string_view s) {
  double v = 0;
  NumberFault f = read_number(s, v);
  if (f == NumberFault::TooSmall) return NumberFault::Malformed;  // negative anyway
  // Out of range is also a number too near 0 to be told apart from it.
  if (f == NumberFault::TooLarge && !std::isinf(std::strtod(std::string(s).c_str(), nullptr)))
    return NumberFault::Malformed;
  // from_chars also reads the words inf and nan as doubles, so a successful read still needs the
  // finite test.
  if (f == NumberFault::None && (!std::isfinite(v) || v < 0)) return NumberFault::Malformed;
  return f;
}

std::optional<int> parse_int(std::string_view s) {
  int v = 0;
  return read_number(s, v) == NumberFault::None ? std::optional<int>(v) : std::nullopt;
}

std::optional<std::uint64_t> parse_count(std::string_view s) {
  std::uint64_t v = 0;
  return read_number(s, v) == NumberFault::None ? std::optional<std::uint64_t>(v) : std::nullopt;
}

std::optional<double> parse_seconds(std::string_view s) {
  double v = 0;
  // seconds_fault has rules that read_number lacks, such as refusing negatives, so it decides
  // first. The second read of the same text then cannot fail, and its result is ignored.
  if (seconds_fault(s) != NumberFault::None) return std::nullopt;
  read_number(s, v);
  return v;
}

namespace {

// Option values as messages show them: escaped and cut short like script text.
std::string quoted(std::string_view s) { return quoted_excerpt(s); }

using Apply = std::string (*)(Options&, const std::string& value);  // the error text, empty when fine

// One row per option: adding an option is adding a row (and its field in Options).
struct OptionInfo {
  std::string_view name;
  // Also steers parse_options: an option with an empty value text refuses =VALUE, and one with a
  // value text must be given a value.
  std::string_view value;  // what --help calls the value; empty for a flag
  std::string_view help;
  // Null for --help and --version, which parse_options must catch by name before it calls this.
  Apply apply;
};

// A value that must not be empty.
std::string non_empty(std::string_view name, const std::string& v, std::optional<std::string>& field) {
  // parse_options passes an empty value through, as in --scene= with nothing after it, so it is
  // refused here.
  if (v.empty()) return std::string(name) + " needs a non-empty value";
  field = v;
  return {};
}

// A whole number from 0 up.
std::string count(std::string_view name, const std::string& v, std::optional<std::uint64_t>& field) {
  // The size is asked about first, so that 18446744073709551616, one past the largest, is answered
  // with the limit and not called something other than a whole number.
  if (count_fault(v) == NumberFault::TooLarge)
    return std::string(name) + ": " + excerpt(v) + " is too large; the largest is " +
           std::to_string(std::numeric_limits<std::uint64_t>::max());
  auto n = parse_count(v);
  if (!n) return std::string(name) + " takes a whole number from 0 up, not " + quoted(v);
  field = *n;
  return {};
}

// KEY=INT: a key of at most eng::Settings::kMaxKeyBytes bytes and a 32-bit value.
std::string setting(Options& o, const std::string& v) {
  // Only the first '=' splits, so a key cannot contain one: a=b=3 has the key a and the text b=3,
  // which is then refused as a number.
  auto eq = v.find('=');
  if (eq == std::string::npos || eq == 0) return "--set takes KEY=INT, not " + quoted(v);
  const std::string key = v.substr(0, eq), text = v.substr(eq + 1);
  if (key.size() > eng::Settings::kMaxKeyBytes)
    return "--set: the key is " + std::to_string(key.size()) + " bytes long; a key is at most " +
           std::to_string(eng::Settings::kMaxKeyBytes) + " bytes";
  const std::string range = "a setting is a whole number from " + std::to_string(std::numeric_limits<int>::min()) +
                            " to " + std::to_string(std::numeric_limits<int>::max());
  // Each fault gets its own message; only None leaves the switch and goes on to store the pair.
  switch (int_fault(text)) {
    case NumberFault::None: break;
    case NumberFault::TooLarge: return "--set " + excerpt(key) + ": " + excerpt(text) + " is too large; " + range;
    case NumberFault::TooSmall: return "--set " + excerpt(key) + ": " + excerpt(text) + " is too small; " + range;
    case NumberFault::Malformed: return "--set " + excerpt(key) + ": " + quoted(text) + " is not a whole number";
  }
  // int_fault gave None for this text, so parse_int has a value to dereference. A repeated key is
  // appended again, not merged, and the order is kept for run_session.
  o.sets.emplace_back(key, *parse_int(text));
  return {};
}

// The screen sizes --size accepts, per side.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;

// A handler returns an empty string for success and the error text otherwise. Handlers write
// straight into Options, so when an option is repeated the last value stays, except for --set,
// which collects them all. The lambdas must not capture anything, because Apply is a plain
// function pointer.
constexpr OptionInfo kOptions[] = {
    {"--headless", "", "run without a window or sound, in fixed 1/60 s frames",
     [](Options& o, const std::string&) { o.headless = true; return std::string(); }},
    {"--offscreen", "", "draw into an invisible window (screenshots work), fixed frames",
     [](Options& o, const std::string&) { o.offscreen = true; return std::string(); }},
    {"--scene", "NAME", "the first scene",
     [](Options& o, const std::string& v) { return non_empty("--scene", v, o.scene); }},
    {"--players", "N", "store the number of players (2 to 6) before the scene starts",
     [](Options& o, const std::string& v) {
       // The null test has to come first, since the range tests dereference n.
       auto n = parse_int(v);
       if (!n || *n < 2 || *n > 6) return "--players takes a whole number from 2 to 6, not " + quoted(v);
       o.players = *n;
       return std::string();
     }},
    {"--mode", "vs|pass", "set the game's mode flag once its state exists",
     [](Options& o, const std::string& v) {
       if (v != "vs" && v != "pass") return "--mode takes vs or pass, not " + quoted(v);
       // False for pass is not the same as unset: run_loop tries to apply a mode whenever this
       // field holds a value.
       o.mode_vs = v == "vs";
       return std::string();
     }},
    {"--set", "KEY=INT", "store a setting before the scene starts (repeatable)",
     setting},
    {"--seed", "N", "seed the random numbers (default: from the clock, printed)",
     [](Options& o, const std::string& v) { return count("--seed", v, o.seed); }},
    {"--frames", "N", "stop after N frames",
     [](Options& o, const std::string& v) { return count("--frames", v, o.frames); }},
    {"--max-seconds", "S", "stop after S simulated seconds",
     [](Options& o, const std::string& v) {
       if (seconds_fault(v) == NumberFault::TooLarge) {
         char largest[32];
         // Prints 1.79769e+308; std::to_string would write out more than 300 digits.
         std::snprintf(largest, sizeof largest, "%g", std::numeric_limits<double>::max());
         return "--max-seconds: " + excerpt(v) + " is too large; the largest is " + largest;
       }
       auto sec = parse_seconds(v);
       if (!sec) return "--max-seconds takes a number of seconds from 0 up, not " + quoted(v);
       o.max_seconds = *sec;
       return std::string();
     }},
    {"--until-scene", "NAME", "stop when a load of scene NAME is requested",
     [](Options& o, const std::string& v) { return non_empty("--until-scene", v, o.until_scene); }},
    {"--script", "FILE", "drive the game from a script (see below)",
     [](Options& o, const std::string& v) { return non_empty("--script", v, o.script); }},
    {"--data-dir", "DIR", "where the settings and screenshots are kept",
     [](Options& o, const std::string& v) { return non_empty("--data-dir", v, o.data_dir); }},
    {"--size", "WxH", "the screen's size in pixels (default 540x960)",
     [](Options& o, const std::string& v) {
       // Without an x both sides stay empty and get the same message as a bad number. 540x960
       // splits into 540 and 960, while 540x960x2 leaves 960x2 as the height, which parse_int
       // refuses.
       const auto x = v.find('x');
       const auto w = x == std::string::npos ? std::nullopt : parse_int(std::string_view(v).substr(0, x));
       const auto h = x == std::string::npos ? std::nullopt : parse_int(std::string_view(v).substr(x + 1));
       if (!w || !h || *w < kMinSide || *h < kMinSide || *w > kMaxSide || *h > kMaxSide)
         return "--size takes WIDTHxHEIGHT, each from " + std::to_string(kMinSide) + " to " +
                std::to_string(kMaxSide) + ", not " + quoted(v);
       o.size = std::pair{*w, *h};
       return std::string();
     }},
    {"--autoplay", "", "let the game play itself from the start (as the script line autoplay on)",
     [](Options& o, const std::string&) { o.autoplay = true; return std::string(); }},
    {"--json", "", "print one JSON object on exit (a summary, or why the run could not start)",
     [](Options& o, const std::string&) { o.json = true; return std::string(); }},
    {"--verbose", "", "echo the debug log on stderr",
     [](Options& o, const std::string&) { o.verbose = true; return std::string(); }},
    {"--help", "", "show this text", nullptr},  // handled by the parser
    {"--version", "", "print the program's name and version", nullptr},  // handled by the parser
};

// Matches whole names only, so an abbreviation such as --head is unknown and gives null. The
// pointer refers to the constant table and stays valid.
const OptionInfo* find_option(std::string_view name) {
  for (const OptionInfo& s : kOptions)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace

std::string usage() {
  std::string options;
  for (const OptionInfo& o : kOptions) {
    std::string left = "  " + std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value));
    // Pads the left part to 22 columns, or by one space when it is too long for that. "  --frames
    // N" has 12 characters and gets ten spaces.
    left.resize(std::max<std::size_t>(left.size() + 1, 22), ' ');
    options += left + std::string(o.help) + "\n";
  }
  return "Usage: ludo [options]\n"
         "\n"
         "With no options the game opens in a window on its first screen.\n"
         "\n" +
         options +
         "\n"
         "Script lines (# starts a comment line; NAME may be in double quotes):\n"
         "  wait-scene NAME       wait until NAME is the active scene and has run a frame\n"
         "  wait SECONDS          wait for simulated time\n"
         "  click NAME            click the interface element of that object (advert-close:\n"
         "                        the advert's close); it must be shown and not covered\n"
         "  tap NAME              tap the collider of that object, shown and not covered\n"
         "  key KEY               press a key: back (Escape), tab, shift-tab, left, right,\n"
         "                        up, down, enter, space, page-up, page-down, home, end,\n"
         "                        1 to 9, m (see the README)\n"
         "  autoplay on|off       let the game play itself\n"
         "  screenshot FILE       save the next drawn frame (not with --headless); a file\n"
         "                        that cannot be written ends the run with status 1\n"
         "  expect-text NAME TEXT the label of that object reads TEXT, else the run fails\n"
         "A script file is at most 1 MiB. A screenshot replaces only a regular file or a\n"
         "link of its name.\n"
         "\n"
         "A headless or offscreen run with no --frames or --max-seconds stops after 600\n"
         "simulated seconds.\n"
         "\n"
         "Exit status: 0 the run ended as asked, 1 an expect-text failed, a screenshot\n"
         "or a settings change was not written, or no window could be opened, 2 bad\n"
         "usage, 3 a stop condition was not reached in time or the script could not go\n"
         "on (a click or tap that cannot reach its element), 128 + N when signal N\n"
         "(SIGINT, SIGTERM) ended the run at a frame boundary.\n"
         "With --json every exit prints one JSON object; \"reason\" says why.\n";
}

// Reads the arguments from left to right and stops at the first error. A value comes either as
// --name=VALUE or as the next argument. Help and version are only noted during the loop, so a
// wrong option after --help is still reported as an error.
ParseOutcome parse_options(const std::vector<std::string>& args) {
  ParseOutcome out;
  // The returned copy of out keeps the options read so far; main needs the json flag in it to
  // choose how the error is printed.
  auto fail = [&](std::string e) {
    out.kind = ParseOutcome::Error;
    out.error = std::move(e);
    return out;
  };
  bool help = false, version = false;
  // Known even when another option is wrong, so that the error is told in JSON too.
  // (No option takes a value that starts with "--".)
  for (const std::string& a : args) out.options.json |= a == "--json";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // -h has no row in the table and would fail the two-dash test below, so it is matched first.
    if (a == "-h") {
      help = true;
      continue;
    }
    // rfind from position 0 can match only at the start, which makes it a prefix test. A bare --
    // is refused as well.
    if (a.rfind("--", 0) != 0 || a.size() == 2) return fail("unexpected argument " + quoted(a) + " (see --help)");
    std::string name = a, value;
    bool inline_value = false;
    // Cutting at the first '=' keeps later ones in the value: --set=KEY=3 gives the name --set and
    // the value KEY=3.
    if (auto eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inline_value = true;
    }
    const OptionInfo* info = find_option(name);
    if (!info) return fail("unknown option " + excerpt(name) + " (see --help)");
    if (info->value.empty()) {
      if (inline_value) return fail(name + " takes no value");
    } else if (!inline_value) {
      // A following option is not taken for a value: "--scene --json" misses the name.
      if (i + 1 >= args.size() || (args[i + 1].rfind("--", 0) == 0 && args[i + 1].size() > 2))
        return fail(name + " needs a value");
      // Moving i on keeps the loop from reading the value as an argument of its own. Text with a
      // single dash does count as a value, so --seed -1 reaches the handler and gets its message
      // about whole numbers.
      value = args[++i];
    }
    // This and --version have no handler, so both must leave the iteration before apply is called.
    if (name == "--help") {
      help = true;
      continue;
    }
    if (name == "--version") {
      version = true;
      continue;
    }
    if (std::string e = info->apply(out.options, value); !e.empty()) return fail(e);
  }
  // Tested after the loop because the two flags may come in either order.
  if (out.options.headless && out.options.offscreen) return fail("--headless and --offscreen cannot be used together");
  // Help is set second, so it wins when both were given.
  if (version) out.kind = ParseOutcome::Version;
  if (help) out.kind = ParseOutcome::Help;
  return out;
}

}  // namespace ludo::app
