// libFuzzer target: the script parser and its messages.
#include <cstddef>
#include <cstdint>

#include "fuzz/checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzcheck::script_text(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
