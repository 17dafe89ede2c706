#pragma once
// Reads a PNG the tests took, as RGB rows, and finds pixels by screen coordinates (y up).
#include <png.h>

#include <cstddef>
#include <filesystem>
#include <vector>

#include "eng/math.hpp"

namespace testpng {

struct Pixels {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* px(eng::Vec2 p) const {
    int x = static_cast<int>(p.x), y = h - 1 - static_cast<int>(p.y);
    return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
  }
};

// Empty (w = h = 0, no pixels) when the file cannot be read.
inline Pixels read_png(const std::filesystem::path& file) {
  Pixels img;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return img;
  png.format = PNG_FORMAT_RGB;
  img.rgb.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, img.rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return {};
  }
  img.w = static_cast<int>(png.width);
  img.h = static_cast<int>(png.height);
  return img;
}

}  // namespace testpng
