#pragma once
#include <string>
#include <string_view>

namespace ludo {

// A JSON string literal, quotes included. Control characters become \u00XX and
// bytes that are not UTF-8 become U+FFFD.
std::string json_string(std::string_view s);

}  // namespace ludo
