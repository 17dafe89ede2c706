/*
 * Hit tests for pointer picking and box overlap. hit_depth() sends a ray from the given origin
 * along world +z and returns the distance to the area, or -1 for a miss, so a caller can compare
 * depths and take the nearest.
 */
#include "eng/touch.hpp"

#include <algorithm>
#include <array>
#include <vector>
#include <cmath>

#include "eng/node.hpp"

namespace eng {

float BoxArea::hit_depth(Vec3 origin) const {
  // Ray along +z, tested in the box's own space.
  Mat4 inv = glm::inverse(node().world_matrix());
  Vec3 o = Vec3(inv * Vec4(origin, 1.f));
  // A w of 0 leaves translation out of the direction. It is not normalised, so the ray parameter
  // stays in world units even in a scaled box.
  Vec3 d = Vec3(inv * Vec4(0, 0, 1, 0));
  Vec3 lo = centre - size * 0.5f, hi = centre + size * 0.5f;
  float t0 = -INFINITY, t1 = INFINITY;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces cannot cross them; it misses unless the origin lies
    // between them.
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return -1;
      continue;
    }
    float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    // The latest entry lies past the earliest exit, so the three slabs share no stretch of the
    // ray.
    if (t0 > t1) return -1;
  }
  if (t1 < 0) return -1;
  // An origin inside the box has a negative entry distance and counts as depth 0.
  return std::max(t0, 0.f);
}

bool BoxArea::overlaps(const BoxArea& other) const {
  // Separating axis test between two oriented boxes.
  auto corners = [](const BoxArea& b) {
    Mat4 m = b.node().world_matrix();
    std::array<Vec3, 8> c{};
    int k = 0;
    for (float x : {-0.5f, 0.5f})
      for (float y : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) c[k++] = Vec3(m * Vec4(b.centre + b.size * Vec3(x, y, z), 1.f));
    return c;
  };
  auto a = corners(*this), b = corners(other);
  auto axes_of = [](const BoxArea& box) {
    Mat4 m = box.node().world_matrix();
    return std::array<Vec3, 3>{Vec3(m[0]), Vec3(m[1]), Vec3(m[2])};
  };
  std::vector<Vec3> axes;
  for (auto v : axes_of(*this)) axes.push_back(v);
  for (auto v : axes_of(other)) axes.push_back(v);
  auto aa = axes_of(*this), bb = axes_of(other);
  // Three face axes per box plus nine edge cross products make the 15 directions that can separate
  // two boxes.
  for (auto u : aa)
    for (auto v : bb) axes.push_back(glm::cross(u, v));
  for (Vec3 ax : axes) {
    // Parallel edges give a zero cross product, which separates nothing.
    if (glm::dot(ax, ax) < 1e-12f) continue;
    float amin = INFINITY, amax = -INFINITY, bmin = INFINITY, bmax = -INFINITY;
    for (auto p : a) { float d = glm::dot(p, ax); amin = std::min(amin, d); amax = std::max(amax, d); }
    for (auto p : b) { float d = glm::dot(p, ax); bmin = std::min(bmin, d); bmax = std::max(bmax, d); }
    // One axis with a gap proves the boxes apart; boxes that merely touch count as overlapping.
    if (amax < bmin || bmax < amin) return false;
  }
  return true;
}

float CircleArea::hit_depth(Vec3 origin) const {
  Vec3 c = node().to_world(Vec3(offset, 0.f));
  Vec3 s = node().lossy_scale();
  // The circle stays round under uneven scale and takes the larger factor.
  float r = radius * std::max(std::abs(s.x), std::abs(s.y));
  float dx = origin.x - c.x, dy = origin.y - c.y;
  if (dx * dx + dy * dy > r * r) return -1;
  float depth = c.z - origin.z;
  return depth < 0 ? -1 : depth;
}

}  // namespace eng
