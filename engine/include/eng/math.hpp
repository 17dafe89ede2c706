#pragma once
// Vectors, rotations and colours, in single precision throughout.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Red, green, blue and alpha, each from 0 to 1.
struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};
// Every channel, alpha too, from a (t = 0) to b (t = 1).
inline Rgba blend(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Euler angles in degrees, applied z first, then x, then y (R = Ry * Rx * Rz).
Quat euler_deg(Vec3 deg);
Vec3 to_euler_deg(Quat q);
Quat about_axis_deg(Vec3 axis, float deg);
// Normalised linear interpolation (not spherical), t clamped to [0, 1].
Quat nlerp(Quat a, Quat b, float t);
float ping_pong(float t, float length);
float repeat(float t, float length);
float lerp_clamped(float a, float b, float t);
float clamp01(float t);

Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);

}  // namespace eng
