// libFuzzer target: the settings file reader.
#include <cstddef>
#include <cstdint>

#include "fuzz/checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzcheck::settings_text(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
