#pragma once
// Tap targets and triggers.
#include "eng/feature.hpp"
#include "eng/math.hpp"

namespace eng {

class Collider : public Feature {
 public:
  // Depth along the camera ray at which a press at (x, y) meets this collider, or < 0.
  virtual float hit_depth(Vec3 ray_origin) const = 0;
};

// A box in the object's local space.
class BoxArea : public Collider {
 public:
  BoxArea() = default;
  BoxArea(Vec3 size, Vec3 centre = {}) : centre(centre), size(size) {}
  const char* kind() const override { return "box collider"; }
  Vec3 centre{0.f};
  Vec3 size{1.f};
  bool trigger = false;
  bool moving_body = false;  // trigger entries count only pairs with a moving body
  float hit_depth(Vec3 ray_origin) const override;
  bool overlaps(const BoxArea& other) const;
};

// A circle in the object's x-y plane, scaled by the larger of its x and y scale.
class CircleArea : public Collider {
 public:
  CircleArea() = default;
  explicit CircleArea(float radius, Vec2 offset = {}) : offset(offset), radius(radius) {}
  const char* kind() const override { return "circle collider"; }
  Vec2 offset{0.f};
  float radius = 0.5f;
  float hit_depth(Vec3 ray_origin) const override;
};

}  // namespace eng
