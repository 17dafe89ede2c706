/*
 * The visible features: sprite bounds, trail points, spark timing, dice faces and the camera's
 * mapping between world and screen. The camera looks along +z without turning, and half_height
 * sets how much of the world fits vertically. Timed effects store a start time and are evaluated
 * against the clock when needed.
 */
#include "eng/view.hpp"

#include <algorithm>
#include <cmath>

#include "eng/node.hpp"
#include "eng/world.hpp"

namespace eng {

SpriteView::Box SpriteView::world_bounds() const {
  Mat4 m = node().world_matrix();
  // Starting from inverted infinities lets the first corner set both limits.
  Vec3 lo(INFINITY), hi(-INFINITY);
  for (float sx : {-0.5f, 0.5f})
    for (float sy : {-0.5f, 0.5f}) {
      Vec3 p = Vec3(m * Vec4(sx * size.x, sy * size.y, 0.f, 1.f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  return {lo, hi};
}

void TrailView::record(Vec3 at, double now) {
  while (!points_.empty() && now - points_.front().born > lifetime) points_.pop_front();
  // Points closer than 1e-4 to the last are skipped, so an object at rest adds none and its trail
  // fades out.
  if (points_.empty() || glm::length(points_.back().at - at) > 1e-4f) points_.push_back({at, now});
}

void SparkEffect::play() {
  // The count also feeds the spark seed when drawing, so each play scatters differently.
  ++plays_;
  started_ = world().clock().now_exact();
}

bool SparkEffect::playing() const {
  // A negative start time means the effect has not been played.
  return started_ >= 0 && world().clock().now_exact() - started_ < lifetime;
}

std::array<Vec3, 6> DiceMesh::standard_faces() {
  // Listed by value from 1 to 6, with opposite faces adding up to 7.
  return {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
}

Vec3 DiceMesh::face_normal(int value) const {
  return value >= 1 && value <= 6 ? faces[static_cast<std::size_t>(value - 1)] : Vec3(0.f);
}

// Works out which local face each of six turns brings towards the camera, which looks along +z and
// so sees the -z side. The result is empty unless the turns show six different faces squarely.
std::optional<std::array<Vec3, 6>> DiceMesh::faces_shown_by(const std::array<Vec3, 6>& turns) {
  std::array<Vec3, 6> out{};
  for (std::size_t v = 0; v < 6; ++v) {
    // The local direction that the turn brings onto the way to the camera, snapped to an axis.
    Vec3 n = glm::inverse(euler_deg(turns[v])) * Vec3(0, 0, -1);
    std::size_t axis = 0;
    // The component of largest size names the axis, and its sign later picks the side.
    for (std::size_t a = 1; a < 3; ++a)
      if (std::abs(n[static_cast<int>(a)]) > std::abs(n[static_cast<int>(axis)])) axis = a;
    if (!(std::abs(n[static_cast<int>(axis)]) > 0.999f)) return std::nullopt;  // an edge or a corner faces the camera
    Vec3 snapped(0.f);
    snapped[static_cast<int>(axis)] = n[static_cast<int>(axis)] > 0 ? 1.f : -1.f;
    // Two values on one face would make the set ambiguous.
    for (std::size_t k = 0; k < v; ++k)
      if (out[k] == snapped) return std::nullopt;
    out[v] = snapped;
  }
  return out;
}

namespace {
Vec2 aspect_half(const World& w, float half_height) {
  Vec2 s = w.screen();
  // A screen without height gives no usable ratio and is treated as square.
  float aspect = (s.y > 0 && std::isfinite(s.x / s.y)) ? s.x / s.y : 1.f;
  return {half_height * aspect, half_height};
}
}  // namespace

Vec3 Camera::to_screen(Vec3 p) const {
  Vec2 s = world().screen();
  Vec2 half = aspect_half(world(), half_height);
  Vec3 c = node().position();
  // With the camera at x = 0, half.x = 8 and a width of 800, x = 4 maps to 4 / 8 * 400 + 400 =
  // 600. The third value is the depth from the camera.
  return {(p.x - c.x) / half.x * s.x * 0.5f + s.x * 0.5f, (p.y - c.y) / half.y * s.y * 0.5f + s.y * 0.5f, p.z - c.z};
}

Vec3 Camera::to_world(Vec2 px) const {
  Vec2 s = world().screen();
  Vec2 half = aspect_half(world(), half_height);
  Vec3 c = node().position();
  float sx = s.x > 0 ? s.x : 1.f, sy = s.y > 0 ? s.y : 1.f;
  // The inverse of to_screen() at the camera's own depth, which makes the point usable as the
  // start of a picking ray.
  return {c.x + (px.x - sx * 0.5f) / (sx * 0.5f) * half.x, c.y + (px.y - sy * 0.5f) / (sy * 0.5f) * half.y, c.z};
}

// The same mapping as Camera::to_screen(), but from the values stored in the list, so drawing
// needs no access to the world.
Vec2 to_screen(const DrawList& d, Vec3 p) {
  float aspect = d.screen.y > 0 ? d.screen.x / d.screen.y : 1.f;
  float hx = d.half_height * aspect, hy = d.half_height;
  return {(p.x - d.camera.x) / hx * d.screen.x * 0.5f + d.screen.x * 0.5f,
          (p.y - d.camera.y) / hy * d.screen.y * 0.5f + d.screen.y * 0.5f};
}

}  // namespace eng
