#pragma once
// Small effects that animate the object they sit on: spinners, rocking and
// pulsing, random colours and flicker, fireworks, self-hiding, the lock that
// vanishes, a flight onto a target and a dimming toggle button.
#include <cstdint>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/math.hpp"
#include "eng/node.hpp"
#include "eng/routine.hpp"
#include "eng/ui.hpp"
#include "frontend/scene_refs.hpp"

namespace ludo {

// Turns its object about its own z axis by a fixed angle every frame.
class Spinner : public eng::Script {
 public:
  Spinner(const char* name, float degrees) : name_(name), degrees_(degrees) {}
  const char* kind() const override { return name_; }
  void each_frame() override;

 private:
  const char* name_;
  float degrees_;
};

class rot : public Spinner {
 public:
  rot() : Spinner("rot", -3.f) {}
};

class NewBehaviourScript : public Spinner {
 public:
  NewBehaviourScript() : Spinner("NewBehaviourScript", 3.f) {}
};

// Turns 6 degrees a frame in a routine while `go` is set; `gogo` starts another.
class testco : public eng::Script {
 public:
  const char* kind() const override { return "testco"; }
  bool go = false;
  bool gogo = false;
  void started() override;
  void each_frame() override;
  eng::Routine Firwbaba();
};

// 0 → 1 → 0 every 2/3 s of game time.
float ping_pong_3(float seconds);

// Rocks between +45 and -45 degrees about z.
class rota : public eng::Script {
 public:
  const char* kind() const override { return "rota"; }
  void each_frame() override;
};

// Pulses its scale between `ini` and `last`.
class sca : public eng::Script {
 public:
  const char* kind() const override { return "sca"; }
  eng::Vec3 ini{1.f};
  eng::Vec3 last{1.f};
  void each_frame() override;
};

// Gives the image on its object a random colour every 11 to 30 frames.
class clrchng : public eng::Script {
 public:
  const char* kind() const override { return "clrchng"; }
  struct Colour32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Colour32&, const Colour32&) = default;
  };
  Colour32 textColor32;
  eng::Ref<eng::UiPicture> textObject;
  void created() override;
  void each_frame() override;
  void RandomizeTextColor();

 private:
  std::uint8_t bt_ = 0;
  MissingRefs refs_;
};

// Now and then (every 101 to 500 frames) hides its sprite, one time in five,
// unless `showornot` keeps it shown.
class fusfus1 : public eng::Script {
 public:
  const char* kind() const override { return "fusfus1"; }
  bool showornot = false;
  void started() override;
  void each_frame() override;

 private:
  std::int32_t bt_ = 0;
  MissingRefs refs_;
};

// Fires its four children at random intervals: each firing moves the child to a
// random place and shows it with its sound, or hides it.
class firwa : public eng::Script {
 public:
  const char* kind() const override { return "firwa"; }
  void started() override;
  void each_frame() override;

 private:
  void fire(int child);
  std::int32_t bt_ = 0, gt_ = 0, yt_ = 0, rt_ = 0;
  MissingRefs refs_;
};

// Hides its own object after 111 frames of activity.
class disablme : public eng::Script {
 public:
  const char* kind() const override { return "disablme"; }
  void each_frame() override;
  static constexpr int kFrames = 111;

 private:
  std::uint8_t b_ = 0;
};

// Once the lock `lck` is gone: grows to 5 while turning, then shrinks to 0.1
// while spinning and hides itself.
class lockGayb : public eng::Script {
 public:
  const char* kind() const override { return "lockGayb"; }
  eng::Ref<eng::Node> lck;
  void each_frame() override;
  bool support() const { return support_; }

 private:
  bool support_ = false;
  MissingRefs refs_;
};

// Flies onto `gg` at 5 units a frame and stays there as its child.
class myps : public eng::Script {
 public:
  const char* kind() const override { return "myps"; }
  eng::Ref<eng::Node> gg;
  bool hii = false;
  bool gogo = false;
  void each_frame() override;
  void trigger_entered(eng::BoxArea& other) override;

 private:
  MissingRefs refs_;
};

// Dims its button on one click, restores it on the next.
class onoff : public eng::Script {
 public:
  const char* kind() const override { return "onoff"; }
  void activated() override;
  bool on() const { return auto_; }

 private:
  void OnClicked();
  bool auto_ = false;
  bool listening_ = false;
  MissingRefs refs_;
};

}  // namespace ludo
