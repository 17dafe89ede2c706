#pragma once
// Tinted alpha blending of ARGB8888 pixels, exactly as the software renderer's general
// path blends a tinted texture: every product of two bytes divided by 255, rounding down.
#include <cstdint>

namespace eng {

// dst[i] = src[i] tinted by (r, g, b, a) and blended over dst[i], for n pixels.
void tint_blend(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                std::uint8_t a);

}  // namespace eng
