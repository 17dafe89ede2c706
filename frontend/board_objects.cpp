/*
 * Fits the camera to the board picture once at start, and runs the small frame and trigger
 * behaviours of the other board objects. The one-shot scripts switch themselves off before doing
 * their work. A script that lacks something it needs reports it through its MissingRefs and leaves
 * the rest undone.
 */
#include "frontend/board_objects.hpp"

#include <cmath>

#include "common/types.hpp"
#include "eng/sound.hpp"
#include "eng/touch.hpp"
#include "eng/view.hpp"
#include "eng/world.hpp"

namespace ludo {

namespace {
void play_own_sound(eng::Script& s, MissingRefs& refs) {
  if (auto* src = s.node().find<eng::SoundSource>())
    src->play();
  else
    refs.report(s, "audio source");
}
}  // namespace

float camOrtho::raise_for(const std::string& scene) { return scene == scene::kBoardSnake ? 0.1f : 0.81f; }

// The size is half the visible height, so half the board width is scaled by screen height over
// width: width 9 on 1080 by 1920 gives 9 * 1920 / 1080 * 0.5 = 8. The negated comparisons also
// turn away NaN.
float camOrtho::size_for(float w, eng::Vec2 screen) {
  if (!(w > 0.f) || !std::isfinite(w) || !(screen.x > 0.f) || !(screen.y > 0.f)) return -1.f;
  float size = w * screen.y / screen.x * 0.5f;
  return std::isfinite(size) ? size : -1.f;
}

void camOrtho::started() {
  set_enabled(false);  // once only: the frame loop need not visit it again
  auto* sprite = node().find<eng::SpriteView>();
  eng::Camera* cam = world().main_camera();
  if (!sprite) return refs_.report(*this, "board sprite");
  if (!cam) return refs_.report(*this, "main camera");
  eng::SpriteView::Box box = sprite->world_bounds();
  float size = size_for(box.max.x - box.min.x, world().screen());
  // Returning here leaves both the camera's size and its height as the scene set them.
  if (size < 0.f) return refs_.report(*this, "board or screen width");
  cam->half_height = size;
  eng::Node& cn = cam->node();
  eng::Vec3 p = cn.position();
  cn.set_position({p.x, p.y + raise_for(world().scene_name()), p.z});
}

void dicepos::each_frame() {
  eng::Node* d = refs_.need(*this, dice, "dice");
  if (!d) return;
  eng::Vec3 p = node().position();
  node().set_position({p.x, p.y, d->is_active() ? 9.f : 12.f});
}

void ludoTrailColor::started() {
  set_enabled(false);  // once only
  if (auto* t = node().find<eng::TrailView>())
    t->start_colour = c;
  else
    refs_.report(*this, "trail");
}

void stairs::trigger_entered(eng::BoxArea&) { play_own_sound(*this, refs_); }

void swalo::each_frame() { play_own_sound(*this, refs_); }

}  // namespace ludo
