#pragma once
#include <cstdint>

namespace eng {

// Game time. Everything reads the time of the current frame, physics steps included.
class Clock {
 public:
  float now() const { return static_cast<float>(time_); }
  double now_exact() const { return time_; }
  float unscaled_delta() const { return scale_ == 0.f ? dt_ : dt_ / scale_; }
  float step_length() const { return step_; }
  float scale() const { return scale_; }
  std::uint64_t frame() const { return frame_; }

 private:
  friend class World;
  double time_ = 0;
  float dt_ = 0;
  float step_ = 0.02f;
  float scale_ = 1.f;
  std::uint64_t frame_ = 0;
};

}  // namespace eng
