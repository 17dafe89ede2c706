/*
 * Runs one of several small animations chosen by a, advancing it on each step; mode 5 also starts
 * a coroutine that changes the scene after a fixed wait.
 */
#include "frontend/splash.hpp"

#include "common/types.hpp"
#include "eng/ui.hpp"
#include "eng/world.hpp"

namespace ludo {

void textAnim::started() {
  auto& r = world().random();
  xx = static_cast<float>(r.int_between(0, 10));
  yy = static_cast<float>(r.int_between(0, 10));
  zz = static_cast<float>(r.int_between(0, 10));
  b = 0;
  if (a == 5) run(anim());
  x = 0;
}

eng::Routine textAnim::anim() {
  co_await eng::seconds(kSplashSeconds);
  world().request_scene(scene::kMenu);
}

void textAnim::each_step() {
  if (a == 5) {
    // The dice turns only while the blinking node is active, so it pauses in each dark phase.
    if (onoff && onoff->is_active() && dice) dice->turn_local({xx, yy, zz});
    if (++b >= kBlinkSteps) {
      b = 0;
      if (onoff) onoff->set_active(!onoff->active_flag());
    }
    return;
  }
  if (a < 1 || a > 4) return;
  auto* rect = node().find<eng::UiRect>();
  // Odd modes count up and even ones down; modes 1 and 2 move x, 3 and 4 y.
  x += (a == 1 || a == 3) ? 0.02f : -0.02f;
  if (!rect) return;
  eng::Vec2 ll = rect->lower_left_offset();
  if (a <= 2) ll.x = x;
  else ll.y = x;
  rect->set_lower_left_offset(ll);
}

}  // namespace ludo
