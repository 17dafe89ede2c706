#pragma once
// Small objects of a board scene: the camera fit, the dice's depth switch,
// a trail's colour and two sound objects.
#include <string>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/math.hpp"
#include "eng/node.hpp"
#include "frontend/scene_refs.hpp"

namespace ludo {

// Once, at start: the main camera's size makes the board picture on this
// object span the screen's width; the camera is then raised a little.
class camOrtho : public eng::Script {
 public:
  const char* kind() const override { return "camOrtho"; }
  void started() override;
  // The raise on y for a scene.
  static float raise_for(const std::string& scene);
  // The orthographic size for a board width and a screen; < 0 when it cannot be fitted.
  static float size_for(float board_width, eng::Vec2 screen);

 private:
  MissingRefs refs_;
};

// Depth 9 while `dice` is shown, 12 while it is hidden.
class dicepos : public eng::Script {
 public:
  const char* kind() const override { return "dicepos"; }
  eng::Ref<eng::Node> dice;
  void each_frame() override;

 private:
  MissingRefs refs_;
};

// At start, gives the trail on this object its start colour.
class ludoTrailColor : public eng::Script {
 public:
  const char* kind() const override { return "ludoTrailColor"; }
  eng::Rgba c{1, 1, 1, 1};
  void started() override;

 private:
  MissingRefs refs_;
};

// Plays this object's sound whenever something enters its trigger.
class stairs : public eng::Script {
 public:
  const char* kind() const override { return "stairs"; }
  void trigger_entered(eng::BoxArea& other) override;

 private:
  MissingRefs refs_;
};

// Plays this object's sound afresh in every frame while it is active.
class swalo : public eng::Script {
 public:
  const char* kind() const override { return "swalo"; }
  void each_frame() override;

 private:
  MissingRefs refs_;
};

}  // namespace ludo
