#pragma once
#include <string>
#include <string_view>

namespace ludo {

// Length of the UTF-8 sequence starting at s[i] (i < s.size()), or 0 when it is not one.
std::size_t utf8_length(std::string_view s, std::size_t i);

// A JSON string literal, quotes included. Control characters become \u00XX and
// bytes that are not UTF-8 become U+FFFD.
std::string json_string(std::string_view s);

}  // namespace ludo
