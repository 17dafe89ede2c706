#include "turned_quad.hpp"

#include <algorithm>

namespace eng {

namespace {

struct Pt {
  std::int64_t x, y;
};

std::int64_t cross(Pt a, Pt b, std::int64_t x, std::int64_t y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); }

// Pixels on an edge belong to the triangle only on its top and left edges.
bool top_left(Pt a, Pt b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// The renderer's arithmetic: corners cut to whole pixels and doubled (pixel middles lie on
// odd numbers), texels at uv times the side, and each pixel's texel the
// barycentric mix of the corners' texels, rounded down. Along a row the mix grows by a
// fixed step, so it is kept as a quotient and remainder instead of divided at every pixel.
void triangle(const SDL_Vertex* a, const SDL_Vertex* b, const SDL_Vertex* c, const std::uint32_t* texels, int tw,
              int th, SDL_Rect band, std::uint32_t* out) {
  const SDL_Vertex* v[3] = {a, b, c};
  Pt d[3], s[3];
  for (int i = 0; i < 3; ++i) {
    d[i] = {std::int64_t(static_cast<int>(v[i]->position.x)) * 2, std::int64_t(static_cast<int>(v[i]->position.y)) * 2};
    s[i] = {static_cast<int>(v[i]->tex_coord.x * static_cast<float>(tw)),
            static_cast<int>(v[i]->tex_coord.y * static_cast<float>(th))};
  }
  // The far texel column (row) of the triangle is the one before its uv.
  const std::int64_t far_x = std::max({s[0].x, s[1].x, s[2].x}), near_x = std::min({s[0].x, s[1].x, s[2].x});
  const std::int64_t far_y = std::max({s[0].y, s[1].y, s[2].y}), near_y = std::min({s[0].y, s[1].y, s[2].y});
  for (Pt& p : s) {
    if (p.x == far_x && far_x > near_x) --p.x;
    if (p.y == far_y && far_y > near_y) --p.y;
  }
  std::int64_t area = cross(d[0], d[1], d[2].x, d[2].y);
  if (area == 0) return;
  const bool clockwise = area > 0;
  area = std::abs(area);
  const std::int64_t lo_x = std::min({d[0].x, d[1].x, d[2].x}), hi_x = std::max({d[0].x, d[1].x, d[2].x});
  const std::int64_t lo_y = std::min({d[0].y, d[1].y, d[2].y}), hi_y = std::max({d[0].y, d[1].y, d[2].y});
  std::int64_t x0 = std::max<std::int64_t>(lo_x >> 1, band.x), y0 = std::max<std::int64_t>(lo_y >> 1, band.y);
  std::int64_t x1 = std::min<std::int64_t>((lo_x >> 1) + ((hi_x - lo_x) >> 1), band.x + band.w);
  std::int64_t y1 = std::min<std::int64_t>((lo_y >> 1) + ((hi_y - lo_y) >> 1), band.y + band.h);
  if (x1 <= x0 || y1 <= y0) return;
  const int sign = clockwise ? 1 : -1;
  const std::int64_t step_x0 = sign * (d[1].y - d[2].y) * 2, step_x1 = sign * (d[2].y - d[0].y) * 2,
                     step_x2 = sign * (d[0].y - d[1].y) * 2;
  const std::int64_t step_y0 = sign * (d[2].x - d[1].x) * 2, step_y1 = sign * (d[0].x - d[2].x) * 2,
                     step_y2 = sign * (d[1].x - d[0].x) * 2;
  const std::int64_t px = x0 * 2 + 1, py = y0 * 2 + 1;
  std::int64_t row0 = sign * cross(d[1], d[2], px, py), row1 = sign * cross(d[2], d[0], px, py),
               row2 = sign * cross(d[0], d[1], px, py);
  const std::int64_t bias0 = top_left(d[1], d[2], clockwise) ? 0 : -1, bias1 = top_left(d[2], d[0], clockwise) ? 0 : -1,
                     bias2 = top_left(d[0], d[1], clockwise) ? 0 : -1;
  const std::int64_t s20x = s[0].x - s[2].x, s21x = s[1].x - s[2].x, s20y = s[0].y - s[2].y, s21y = s[1].y - s[2].y;
  const std::int64_t base_x = s[2].x * area, base_y = s[2].y * area;
  auto split = [area](std::int64_t n, std::int64_t& q, std::int64_t& r) {
    q = n / area;
    r = n % area;
    if (r < 0) r += area, --q;
  };
  std::int64_t qx, rx, qy, ry;
  split(step_x0 * s20x + step_x1 * s21x, qx, rx);
  split(step_x0 * s20y + step_x1 * s21y, qy, ry);
  // The pixels of a row inside the triangle: where each edge's value, w + k * step at the
  // k-th pixel, stays at or above -bias.
  auto floor_div = [](std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
  const std::int64_t steps[3] = {step_x0, step_x1, step_x2}, biases[3] = {bias0, bias1, bias2};
  const std::int64_t last = x1 - x0 - 1;
  for (std::int64_t y = y0; y < y1; ++y) {
    const std::int64_t w[3] = {row0, row1, row2};
    std::int64_t k0 = 0, k1 = last;
    for (int i = 0; i < 3 && k0 <= k1; ++i) {
      const std::int64_t have = w[i] + biases[i];
      if (steps[i] > 0)
        k0 = std::max(k0, have >= 0 ? 0 : -floor_div(have, steps[i]));
      else if (steps[i] < 0)
        k1 = std::min(k1, have < 0 ? -1 : floor_div(have, -steps[i]));
      else if (have < 0)
        k1 = -1;
    }
    row0 += step_y0, row1 += step_y1, row2 += step_y2;
    if (k0 > k1) continue;
    const std::int64_t nx = (w[0] + k0 * step_x0) * s20x + (w[1] + k0 * step_x1) * s21x + base_x;
    const std::int64_t ny = (w[0] + k0 * step_x0) * s20y + (w[1] + k0 * step_x1) * s21y + base_y;
    std::int64_t sx = nx / area, ex = nx % area, sy = ny / area, ey = ny % area;
    std::uint32_t* px_out = out + (y - band.y) * band.w + (x0 + k0 - band.x);
    for (std::int64_t k = k0; k <= k1; ++k, ++px_out) {
      if (sx >= 0 && sy >= 0 && sx < tw && sy < th) *px_out = texels[sy * tw + sx];
      ex += rx;
      const std::int64_t cx = ex >= area;
      sx += qx + cx, ex -= cx * area;
      ey += ry;
      const std::int64_t cy = ey >= area;
      sy += qy + cy, ey -= cy * area;
    }
  }
}

}  // namespace

void plain_quad(const SDL_Vertex v[4], const std::uint32_t* texels, int tw, int th, SDL_Rect band,
                std::uint32_t* out) {
  if (!texels || tw <= 0 || th <= 0 || band.w <= 0 || band.h <= 0) return;
  triangle(&v[0], &v[1], &v[2], texels, tw, th, band, out);
  triangle(&v[0], &v[2], &v[3], texels, tw, th, band, out);
}

}  // namespace eng
