#include "tint_blend.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

// floor(p / 255) for p = x * y with x, y bytes.
inline std::uint32_t by255(std::uint32_t p) { return (p + 1 + (p >> 8)) >> 8; }

// Per channel: the tint, then the colour times its alpha, then over the destination.
inline std::uint32_t one(std::uint32_t s, std::uint32_t d, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                         std::uint32_t a) {
  std::uint32_t sa = by255((s >> 24) * a);
  std::uint32_t sr = by255(by255(((s >> 16) & 255) * r) * sa), sg = by255(by255(((s >> 8) & 255) * g) * sa),
                sb = by255(by255((s & 255) * b) * sa);
  std::uint32_t k = 255 - sa;
  return (sa + by255(k * (d >> 24))) << 24 | (sr + by255(k * ((d >> 16) & 255))) << 16 |
         (sg + by255(k * ((d >> 8) & 255))) << 8 | (sb + by255(k * (d & 255)));
}

#if defined(__SSE2__)
inline __m128i by255(__m128i p) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(p, _mm_set1_epi16(1)), _mm_srli_epi16(p, 8)), 8);
}

// Two pixels, a channel in each 16-bit lane (b, g, r, a in memory order).
inline __m128i two(__m128i s, __m128i d, __m128i tint, __m128i alpha_lanes) {
  __m128i m = by255(_mm_mullo_epi16(s, tint));
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(m, 0xFF), 0xFF);
  __m128i pre = _mm_or_si128(_mm_andnot_si128(alpha_lanes, by255(_mm_mullo_epi16(m, a))), _mm_and_si128(alpha_lanes, m));
  return _mm_add_epi16(pre, by255(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), a), d)));
}
#endif

}  // namespace

void tint_blend(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                std::uint8_t a) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i tint = _mm_set_epi16(a, r, g, b, a, r, g, b);
  const __m128i alpha_lanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // Clear pixels leave the destination as it is.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) continue;
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i lo = two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tint, alpha_lanes);
    __m128i hi = two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tint, alpha_lanes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) dst[i] = one(src[i], dst[i], r, g, b, a);
}

}  // namespace eng
