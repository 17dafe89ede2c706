/*
 * Rotation, interpolation and transform helpers in degrees. euler_deg() and to_euler_deg() share
 * one axis order, y then x then z, and must change together.
 */
#include "eng/math.hpp"

#include <cmath>

namespace eng {

Quat about_axis_deg(Vec3 axis, float deg) { return glm::angleAxis(glm::radians(deg), glm::normalize(axis)); }

Quat euler_deg(Vec3 d) {
  // Axes with no angle are skipped: most turns are about z alone.
  Quat q(1.f, 0.f, 0.f, 0.f);
  if (d.y != 0.f) q = about_axis_deg({0, 1, 0}, d.y);
  if (d.x != 0.f) q = q * about_axis_deg({1, 0, 0}, d.x);
  if (d.z != 0.f) q = q * about_axis_deg({0, 0, 1}, d.z);
  return q;
}

Vec3 to_euler_deg(Quat q) {
  // Inverse of euler_deg: R = Ry * Rx * Rz.
  Mat4 m = glm::mat4_cast(glm::normalize(q));
  float sx = -m[2][1];
  // Rounding can push the sine just past 1, for which asin would return NaN.
  sx = glm::clamp(sx, -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  // Near x = ±90 degrees, y and z turn about the same axis, so z is fixed at 0 and y carries the
  // whole turn.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return glm::degrees(Vec3(x, y, z));
}

Quat nlerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  Quat r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  return glm::normalize(r);
}

float clamp01(float t) { return t < 0.f ? 0.f : (t > 1.f ? 1.f : t); }

float repeat(float t, float length) {
  // floor() keeps negative input in range: t = -1 with length 4 gives 3.
  float r = t - std::floor(t / length) * length;
  return glm::clamp(r, 0.f, length);
}

float ping_pong(float t, float length) {
  // With length 4, t = 5 gives 4 - |5 - 4| = 3, already on the way back.
  float r = repeat(t, length * 2.f);
  return length - std::abs(r - length);
}

float lerp_clamped(float a, float b, float t) { return a + (b - a) * clamp01(t); }

Mat4 trs(Vec3 p, Quat r, Vec3 s) {
  Mat4 m = glm::translate(Mat4(1.f), p) * glm::mat4_cast(r);
  return glm::scale(m, s);
}

}  // namespace eng
