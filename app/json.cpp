/*
 * Builds the JSON text for a finished run or for one that could not start, using JsonWriter.
 * to_json walks a Report in a fixed order, leaves out the keys that do not apply, and sends floats
 * and settings keys through json_float and json_key first.
 */
#include "app/json.hpp"

#include <cmath>
#include <cstdio>

namespace ludo::app {

std::string json_float(double v) {
  // JSON has no form for infinity or NaN.
  if (!std::isfinite(v)) return "0.0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  // Trailing zeros go, but one digit stays after the point: 2.500000 becomes 2.5 and 3.000000
  // becomes 3.0.
  std::string s = buf;
  while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
  // A tiny negative such as -1e-9 prints as -0.000000 and is trimmed to -0.0.
  if (s == "-0.0") s = "0.0";
  return s;
}

std::string json_key(std::string_view key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < key.size();) {
    // Length 0 sends '%' down the same path as a bad byte, so a%b becomes a%25b and a stray byte
    // FF becomes %FF.
    std::size_t n = key[i] == '%' ? 0 : ludo::utf8_length(key, i);
    if (n == 0) {
      auto c = static_cast<unsigned char>(key[i]);
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
      ++i;
    } else {
      out.append(key.substr(i, n));
      i += n;
    }
  }
  return json_string(out);
}

std::string failure_json(std::string_view reason, std::string_view message) {
  JsonWriter j;
  j.begin_object().key("reason").text(reason).key("message").text(message).end_object();
  return j.str();
}

std::string to_json(const Report& r) {
  JsonWriter j;
  j.begin_object().key("frames").unsigned_number(r.frames).key("sim_seconds").raw(json_float(r.sim_seconds));
  j.key("scenes").begin_array();
  for (const std::string& s : r.scenes) j.text(s);
  j.end_array().key("final_scene").text(r.final_scene).key("reason").text(r.reason);
  j.key("errors").unsigned_number(r.errors);
  if (r.errors > 0) {
    j.key("first_errors").begin_array();
    for (const std::string& e : r.first_errors) j.text(e);
    j.end_array();
  }
  j.key("settings").begin_object();
  for (const auto& [k, v] : r.settings) j.raw_key(json_key(k)).number(v);
  j.end_object();
  if (!r.settings_saved) {
    j.key("settings_saved").boolean(false).key("unsaved_keys").begin_array();
    // json_key has already made a JSON string of it, hence raw and not text.
    for (const std::string& k : r.unsaved_keys) j.raw(json_key(k));
    j.end_array();
  }
  j.key("seed").unsigned_number(r.seed);
  // Written as it is; a blank text would leave the key without a value.
  if (r.persistent && r.persistent->find_first_not_of(" \t\r\n") != std::string::npos)
    j.key("persistent").raw(*r.persistent);
  j.end_object();
  return j.str();
}

}  // namespace ludo::app
