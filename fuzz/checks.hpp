#pragma once
// What must hold for any input to the settings reader and the script parser.
// Shared by the libFuzzer targets and the seeded random-input test of the suite.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/script_text.hpp"
#include "common/json.hpp"
#include "eng/file_settings.hpp"

namespace fuzzcheck {

// Tells what failed and on which input (every byte that is not printable ASCII, and the
// quote and the backslash, as \xNN), then stops.
[[noreturn]] inline void broken(const char* what, std::string_view input) {
  std::string shown;
  for (unsigned char c : input) {
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
      shown += static_cast<char>(c);
    } else {
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\x%02X", c);
      shown += esc;
    }
  }
  std::fprintf(stderr, "fuzz check failed: %s\ninput (%zu bytes): \"%s\"\n", what, input.size(), shown.c_str());
  std::abort();
}

// Whatever a settings file holds, the entries read write back as a file that reads
// the same with no bad line, and every key survives its escaping.
inline void settings_text(std::string_view data) {
  auto parsed = eng::FileSettings::parse_text(data);
  if (parsed.values.size() > data.size()) broken("more entries than bytes", data);
  auto again = eng::FileSettings::parse_text(eng::FileSettings::file_text(parsed.values));
  if (again.bad != 0) broken("written file reads with bad lines", data);
  if (again.values != parsed.values) broken("written file reads differently", data);
  auto key = eng::FileSettings::unescape_key(eng::FileSettings::escape_key(data));
  if (!key || *key != data) broken("key escaping does not round-trip", data);
}

inline bool printable(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

// A script either parses into commands in line order or gives one short printable
// message and no commands.
inline void script_text(std::string_view data) {
  auto p = ludo::app::parse_script(data, "fuzz.txt");
  if (!p.ok()) {
    if (!p.script.commands.empty()) broken("commands kept after an error", data);
    if (p.error.rfind("fuzz.txt:", 0) != 0) broken("message does not start with FILE:", data);
    if (p.error.size() > 1200) broken("message too long", data);
    if (!printable(p.error)) broken("message has control bytes", data);
  } else {
    // What parses is UTF-8 with no NUL.
    if (data.find('\0') != std::string_view::npos) broken("a script with a NUL parsed", data);
    for (std::size_t i = 0; i < data.size();) {
      std::size_t n = ludo::utf8_length(data, i);
      if (n == 0) broken("a script that is not UTF-8 parsed", data);
      i += n;
    }
    int line = 0;
    for (const auto& c : p.script.commands) {
      if (c.line <= line) broken("commands out of line order", data);
      if (c.source.empty() || c.source.front() == '#') broken("a blank or comment line became a command", data);
      line = c.line;
    }
  }
  std::string e = ludo::app::excerpt(data);
  if (!printable(e) || e.size() > 80 * 6 + 3) broken("excerpt not short and printable", data);
}

}  // namespace fuzzcheck
