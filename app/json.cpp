#include "app/json.hpp"

#include <cmath>
#include <cstdio>

namespace ludo::app {

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not one.
std::size_t utf8_length(std::string_view s, std::size_t i) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  if (n == 2 && c < 0xC2) return 0;                                   // overlong
  if (n == 3 && c == 0xE0 && b(i + 1) < 0xA0) return 0;               // overlong
  if (n == 3 && c == 0xED && b(i + 1) >= 0xA0) return 0;              // surrogates
  if (n == 4 && c == 0xF0 && b(i + 1) < 0x90) return 0;               // overlong
  if (n == 4 && (c > 0xF4 || (c == 0xF4 && b(i + 1) >= 0x90))) return 0;  // past U+10FFFF
  return n;
}

}  // namespace

std::string json_string(std::string_view s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      ++i;
    } else if (std::size_t n = utf8_length(s, i); n > 0) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      out += "\\ufffd";
      ++i;
    }
  }
  out += '"';
  return out;
}

std::string json_float(double v) {
  if (!std::isfinite(v)) return "0.0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
  if (s == "-0.0") s = "0.0";
  return s;
}

std::string to_json(const Report& r) {
  std::string o = "{";
  o += "\"frames\":" + std::to_string(r.frames);
  o += ",\"sim_seconds\":" + json_float(r.sim_seconds);
  o += ",\"scenes\":[";
  for (std::size_t i = 0; i < r.scenes.size(); ++i) o += (i ? "," : "") + json_string(r.scenes[i]);
  o += "]";
  o += ",\"final_scene\":" + json_string(r.final_scene);
  o += ",\"reason\":" + json_string(r.reason);
  o += ",\"settings\":{";
  bool first = true;
  for (const auto& [k, v] : r.settings) {
    o += (first ? "" : ",") + json_string(k) + ":" + std::to_string(v);
    first = false;
  }
  o += "}";
  o += ",\"seed\":" + std::to_string(r.seed);
  // Written as it is; a blank text would leave the key without a value.
  if (r.persistent && r.persistent->find_first_not_of(" \t\r\n") != std::string::npos)
    o += ",\"persistent\":" + *r.persistent;
  o += "}";
  return o;
}

}  // namespace ludo::app
