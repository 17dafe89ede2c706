#include "app/json.hpp"

#include <cmath>
#include <cstdio>

namespace ludo::app {

std::string json_float(double v) {
  if (!std::isfinite(v)) return "0.0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
  if (s == "-0.0") s = "0.0";
  return s;
}

std::string json_key(std::string_view key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < key.size();) {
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
  return "{\"reason\":" + json_string(reason) + ",\"message\":" + json_string(message) + "}";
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
  o += ",\"errors\":" + std::to_string(r.errors);
  if (r.errors > 0) {
    o += ",\"first_errors\":[";
    for (std::size_t i = 0; i < r.first_errors.size(); ++i) o += (i ? "," : "") + json_string(r.first_errors[i]);
    o += "]";
  }
  o += ",\"settings\":{";
  bool first = true;
  for (const auto& [k, v] : r.settings) {
    o += (first ? "" : ",") + json_key(k) + ":" + std::to_string(v);
    first = false;
  }
  o += "}";
  if (!r.settings_saved) {
    o += ",\"settings_saved\":false,\"unsaved_keys\":[";
    for (std::size_t i = 0; i < r.unsaved_keys.size(); ++i) o += (i ? "," : "") + json_key(r.unsaved_keys[i]);
    o += "]";
  }
  o += ",\"seed\":" + std::to_string(r.seed);
  // Written as it is; a blank text would leave the key without a value.
  if (r.persistent && r.persistent->find_first_not_of(" \t\r\n") != std::string::npos)
    o += ",\"persistent\":" + *r.persistent;
  o += "}";
  return o;
}

}  // namespace ludo::app
