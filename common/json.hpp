#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ludo {

// Length of the UTF-8 sequence starting at s[i] (i < s.size()), or 0 when it is not one.
std::size_t utf8_length(std::string_view s, std::size_t i);

// A JSON string literal, quotes included. Control characters become \u00XX and
// bytes that are not UTF-8 become U+FFFD.
std::string json_string(std::string_view s);

// Writes one JSON value: objects and arrays get their commas, keys and texts are escaped.
// Compact ({"a":1,"b":[1,2]}) or spaced ({"a": 1, "b": [1, 2]}).
class JsonWriter {
 public:
  enum class Style { Compact, Spaced };
  explicit JsonWriter(Style style = Style::Compact) : spaced_(style == Style::Spaced) {}
  JsonWriter& begin_object() { return open('{'); }
  JsonWriter& end_object() { return close('}'); }
  JsonWriter& begin_array() { return open('['); }
  JsonWriter& end_array() { return close(']'); }
  JsonWriter& key(std::string_view k) { return raw_key(json_string(k)); }
  JsonWriter& raw_key(std::string_view quoted);  // a key already written as a JSON string
  JsonWriter& text(std::string_view s) { return raw(json_string(s)); }
  JsonWriter& boolean(bool b) { return raw(b ? "true" : "false"); }
  JsonWriter& number(std::int64_t v) { return raw(std::to_string(v)); }
  JsonWriter& unsigned_number(std::uint64_t v) { return raw(std::to_string(v)); }
  JsonWriter& raw(std::string_view json);  // a value already written as JSON
  const std::string& str() const { return out_; }

 private:
  JsonWriter& open(char c);
  JsonWriter& close(char c);
  void separate();
  std::string out_;
  std::vector<bool> empty_;  // per open object or array: nothing in it yet
  bool after_key_ = false;
  bool spaced_;
};

}  // namespace ludo
