#pragma once
// What shows the turn on a board: the turn indicator beside the dice, the
// markers that slide along a colour's path, and the arrows at the corners.
#include <cstdint>
#include <vector>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/node.hpp"
#include "frontend/scene_refs.hpp"

namespace ludo {

// Shows child 0 blue, 1 green, 2 red or 3 yellow, by the dice's corner; on any
// other corner the child shown last stays. An indicator with six children has
// 4 orange and 5 violet too: on a six-colour board every corner shows its own.
class indicatg : public eng::Script {
 public:
  const char* kind() const override { return "indicatg"; }
  eng::Ref<eng::Node> bd;
  void each_frame() override;

 private:
  MissingRefs refs_;
};

// How a marker runs.
struct MarkerTraits {
  const char* name;
  bool each_step;       // physics steps while its object is active; else frames while its gate is active
  int end;              // index of the end square; < 0: the last square
  float start_speed;    // world units a second
  float restart_speed;
};

// Slides its object along `gg`, slowing down, rests 50 runs on the end square
// and starts again from square 0.
class PathMarker : public eng::Script {
 public:
  explicit PathMarker(const MarkerTraits& t) : traits_(&t) {}
  const char* kind() const override { return traits_->name; }
  std::vector<eng::Ref<eng::Node>> gg;

  void started() override;
  void each_step() override;
  void each_frame() override;

  std::uint8_t cwaypt() const { return cwaypt_; }
  float spd() const { return spd_; }
  std::uint8_t stop() const { return stop_; }
  static constexpr int kRest = 50;

 protected:
  // The object whose activity lets a frame-run marker run.
  virtual eng::Node* gate() { return nullptr; }
  MissingRefs refs_;

 private:
  void run(float d_per_speed);
  void restart();
  eng::Node* square(int i);
  const MarkerTraits* traits_;
  std::uint8_t cwaypt_ = 0;
  float spd_ = 0;
  std::uint8_t stop_ = 0;
};

extern const MarkerTraits kMarkerBlue, kMarkerRed, kMarkerYellow;

class indicatb : public PathMarker {
 public:
  indicatb() : PathMarker(kMarkerBlue) {}
};

class indicatr : public PathMarker {
 public:
  indicatr() : PathMarker(kMarkerRed) {}
  eng::Ref<eng::Node> rd;

 protected:
  eng::Node* gate() override { return refs_.need(*this, rd, "rd"); }
};

class indicaty : public PathMarker {
 public:
  indicaty() : PathMarker(kMarkerYellow) {}
  eng::Ref<eng::Node> yd;

 protected:
  eng::Node* gate() override { return refs_.need(*this, yd, "yd"); }
};

// Each colour's arrow is shown while its colour's object is active; `menura`
// leaves the board for the menu.
class aroow : public eng::Script {
 public:
  const char* kind() const override { return "aroow"; }
  eng::Ref<eng::Node> bd, yd, rd, gd;
  eng::Ref<eng::Node> ba, ya, ra, ga;
  void each_frame() override;
  void menura();

 private:
  MissingRefs refs_;
};

}  // namespace ludo
