#pragma once
// What is drawn: sprites, trails, sparkles, the dice cube, and the camera.
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "eng/feature.hpp"
#include "eng/math.hpp"

namespace eng {

// A flat picture in the object's x-y plane, centred on the object.
class SpriteView : public Feature {
 public:
  SpriteView() = default;
  SpriteView(std::string image, Vec2 size, int order = 0) : image(std::move(image)), size(size), order_(order) {}
  const char* kind() const override { return "sprite"; }
  std::string image;       // picture name (assets/sprites/<name>.svg)
  Vec2 size{1.f, 1.f};     // world units at scale 1
  int order() const { return order_; }
  void set_order(int o) { order_ = o; }
  Rgba colour() const { return colour_; }
  void set_colour(Rgba c) { colour_ = c; }
  struct Box { Vec3 min, max; };
  Box world_bounds() const;

 private:
  int order_ = 0;
  Rgba colour_{};
};

// A fading ribbon behind a moving object.
class TrailView : public Feature {
 public:
  const char* kind() const override { return "trail"; }
  Rgba start_colour{1, 1, 1, 1};
  Rgba end_colour{1, 1, 1, 0};
  float lifetime = 0.3f;
  float width = 0.1f;
  int order = 0;
  struct Point { Vec3 at; double born; };
  const std::deque<Point>& points() const { return points_; }
  void record(Vec3 at, double now);  // called by the world each frame while enabled

 private:
  std::deque<Point> points_;
};

// A burst of sparkles around the object.
class SparkEffect : public Feature {
 public:
  const char* kind() const override { return "sparks"; }
  Rgba colour{1, 0.9f, 0.3f, 1};
  int count = 24;
  float lifetime = 0.8f;
  float speed = 1.5f;
  float size = 0.08f;
  int order = 50;
  bool play_on_activate = false;
  void play();  // restarts a burst in progress
  bool playing() const;
  int plays() const { return plays_; }
  double started_at() const { return started_; }

 private:
  int plays_ = 0;
  double started_ = -1;
};

// The dice: a cube with pips, lit, under the orthographic camera.
class DiceMesh : public Feature {
 public:
  const char* kind() const override { return "dice"; }
  float edge = 1.f;  // world units at scale 1
  Rgba body{0.97f, 0.97f, 0.95f, 1};
  Rgba pips{0.1f, 0.1f, 0.12f, 1};
  int order = 0;
  // The dice model: faces[v - 1] is the local direction value v's face looks along.
  // By default 1 faces the camera (-z) at rest and opposite faces add up to 7.
  std::array<Vec3, 6> faces = standard_faces();
  Vec3 face_normal(int value) const;  // zero outside 1 to 6
  static std::array<Vec3, 6> standard_faces();
  // The model in which the rotation turns[v - 1] (Euler degrees, the engine's order) turns
  // value v's face toward the camera; nullopt when the turns do not show six different faces.
  static std::optional<std::array<Vec3, 6>> faces_shown_by(const std::array<Vec3, 6>& turns);
};

// An orthographic camera looking along +z, centred on its object.
class Camera : public Feature {
 public:
  const char* kind() const override { return "camera"; }
  float half_height = 5.f;  // orthographic size
  Rgba background{0.1f, 0.12f, 0.16f, 1};
  bool main = true;
  // Pixels, origin at the bottom left of the screen.
  Vec3 to_screen(Vec3 world) const;
  Vec3 to_world(Vec2 px) const;  // on the camera's plane
};

}  // namespace eng
