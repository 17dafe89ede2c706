#include "app/options.hpp"

#include <charconv>
#include <cmath>

namespace ludo::app {

std::optional<int> parse_int(std::string_view s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<std::uint64_t> parse_count(std::string_view s) {
  std::uint64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<double> parse_seconds(std::string_view s) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  if (!std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

std::string usage() {
  return
      "Usage: ludo [options]\n"
      "\n"
      "With no options the game opens in a window on its first screen.\n"
      "\n"
      "  --headless          run without a window or sound, in fixed 1/60 s frames\n"
      "  --offscreen         draw into an invisible window (screenshots work), fixed frames\n"
      "  --scene NAME        the first scene\n"
      "  --players N         store the number of players (2 to 6) before the scene starts\n"
      "  --mode vs|pass      set the game's mode flag once its state exists\n"
      "  --set KEY=INT       store a setting before the scene starts (repeatable)\n"
      "  --seed N            seed the random numbers (default: from the clock, printed)\n"
      "  --frames N          stop after N frames\n"
      "  --max-seconds S     stop after S simulated seconds\n"
      "  --until-scene NAME  stop when a load of scene NAME is requested\n"
      "  --script FILE       drive the game from a script (see below)\n"
      "  --data-dir DIR      where the settings and screenshots are kept\n"
      "  --autoplay          let the game play itself (as the script line autoplay on)\n"
      "  --json              print a JSON summary of the run on exit\n"
      "  --verbose           echo the debug log on stderr\n"
      "  --help              show this text\n"
      "\n"
      "Script lines (# starts a comment line; NAME may be in double quotes):\n"
      "  wait-scene NAME       wait until NAME is the active scene\n"
      "  wait SECONDS          wait for simulated time\n"
      "  click NAME            click the interface element of that object\n"
      "  tap NAME              tap the collider of that object\n"
      "  key back              press the back key\n"
      "  autoplay on|off       let the game play itself\n"
      "  screenshot FILE       save the next drawn frame (not with --headless)\n"
      "  expect-text NAME TEXT the label of that object reads TEXT, else the run fails\n"
      "\n"
      "A headless or offscreen run with no --frames or --max-seconds stops after 600\n"
      "simulated seconds.\n"
      "\n"
      "Exit status: 0 the run ended as asked, 1 an expect-text failed, 2 bad usage,\n"
      "3 a stop condition was not reached in time or the script could not go on.\n";
}

namespace {

enum class Arity { Flag, Value };

struct OptionInfo {
  std::string_view name;
  Arity arity;
};

constexpr OptionInfo kOptions[] = {
    {"--headless", Arity::Flag},     {"--offscreen", Arity::Flag},  {"--scene", Arity::Value},
    {"--players", Arity::Value},     {"--mode", Arity::Value},      {"--set", Arity::Value},
    {"--seed", Arity::Value},        {"--frames", Arity::Value},    {"--max-seconds", Arity::Value},
    {"--until-scene", Arity::Value}, {"--script", Arity::Value},    {"--data-dir", Arity::Value},
    {"--json", Arity::Flag},         {"--verbose", Arity::Flag},    {"--help", Arity::Flag},
    {"--autoplay", Arity::Flag},
};

const OptionInfo* find_option(std::string_view name) {
  for (const OptionInfo& s : kOptions)
    if (s.name == name) return &s;
  return nullptr;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Applies one option; returns the error text, empty when fine.
std::string apply(Options& o, std::string_view name, const std::string& v) {
  if (name == "--headless") o.headless = true;
  else if (name == "--offscreen") o.offscreen = true;
  else if (name == "--json") o.json = true;
  else if (name == "--autoplay") o.autoplay = true;
  else if (name == "--verbose") o.verbose = true;
  else if (name == "--scene" || name == "--until-scene" || name == "--script" || name == "--data-dir") {
    if (v.empty()) return std::string(name) + " needs a non-empty value";
    if (name == "--scene") o.scene = v;
    else if (name == "--until-scene") o.until_scene = v;
    else if (name == "--script") o.script = v;
    else o.data_dir = v;
  } else if (name == "--players") {
    auto n = parse_int(v);
    if (!n || *n < 2 || *n > 6) return "--players takes a whole number from 2 to 6, not " + quoted(v);
    o.players = *n;
  } else if (name == "--mode") {
    if (v != "vs" && v != "pass") return "--mode takes vs or pass, not " + quoted(v);
    o.mode_vs = v == "vs";
  } else if (name == "--set") {
    auto eq = v.find('=');
    if (eq == std::string::npos || eq == 0) return "--set takes KEY=INT, not " + quoted(v);
    auto n = parse_int(std::string_view(v).substr(eq + 1));
    if (!n) return "--set " + v.substr(0, eq) + ": " + quoted(v.substr(eq + 1)) + " is not a whole number";
    o.sets.emplace_back(v.substr(0, eq), *n);
  } else if (name == "--seed") {
    auto n = parse_count(v);
    if (!n) return "--seed takes a whole number from 0 up, not " + quoted(v);
    o.seed = *n;
  } else if (name == "--frames") {
    auto n = parse_count(v);
    if (!n) return "--frames takes a whole number from 0 up, not " + quoted(v);
    o.frames = *n;
  } else if (name == "--max-seconds") {
    auto s = parse_seconds(v);
    if (!s) return "--max-seconds takes a number of seconds from 0 up, not " + quoted(v);
    o.max_seconds = *s;
  }
  return {};
}

}  // namespace

ParseOutcome parse_options(const std::vector<std::string>& args) {
  ParseOutcome out;
  auto fail = [&](std::string e) {
    out.kind = ParseOutcome::Error;
    out.error = std::move(e);
    return out;
  };
  bool help = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h") {
      help = true;
      continue;
    }
    if (a.rfind("--", 0) != 0 || a.size() == 2) return fail("unexpected argument " + quoted(a) + " (see --help)");
    std::string name = a, value;
    bool inline_value = false;
    if (auto eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inline_value = true;
    }
    const OptionInfo* info = find_option(name);
    if (!info) return fail("unknown option " + name + " (see --help)");
    if (info->arity == Arity::Flag) {
      if (inline_value) return fail(name + " takes no value");
    } else if (!inline_value) {
      // A following option is not taken for a value: "--scene --json" misses the name.
      if (i + 1 >= args.size() || (args[i + 1].rfind("--", 0) == 0 && args[i + 1].size() > 2))
        return fail(name + " needs a value");
      value = args[++i];
    }
    if (name == "--help") {
      help = true;
      continue;
    }
    if (std::string e = apply(out.options, name, value); !e.empty()) return fail(e);
  }
  if (out.options.headless && out.options.offscreen) return fail("--headless and --offscreen cannot be used together");
  if (help) out.kind = ParseOutcome::Help;
  return out;
}

}  // namespace ludo::app
