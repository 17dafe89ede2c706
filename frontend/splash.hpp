#pragma once
// A small animation component: mode 5 is the splash (a dice spins while a
// second object blinks, then the menu loads); modes 1 to 4 slide one edge of
// the object's interface rectangle without end.
#include <cstdint>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/node.hpp"
#include "eng/routine.hpp"

namespace ludo {

class textAnim : public eng::Script {
 public:
  const char* kind() const override { return "textAnim"; }

  std::int32_t a = 0;         // 1 to 4 slide, 5 splash; anything else does nothing
  eng::Ref<eng::Node> dice;   // what the splash turns
  eng::Ref<eng::Node> onoff;  // what the splash blinks

  static constexpr float kSplashSeconds = 5.f;
  static constexpr int kBlinkSteps = 23;

  void started() override;
  void each_step() override;
  eng::Routine anim();

  eng::Vec3 turn_per_step() const { return {xx, yy, zz}; }

 private:
  float xx = 0, yy = 0, zz = 0;  // degrees per physics step
  std::uint8_t b = 0;            // steps since the last blink
  float x = 0;                   // running offset of the slide modes
};

}  // namespace ludo
