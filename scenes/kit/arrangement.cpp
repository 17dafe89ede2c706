/*
 * Chooses the one-column or the wide layout from the screen's shape, then builds canvases and
 * cameras to the scale of that choice.
 */
#include "scenes/kit/arrangement.hpp"

#include "eng/ui.hpp"
#include "eng/view.hpp"

namespace ludo::ui {

// Square screens and screens of zero height count as portrait: 540 x 540 gives false, 1024 x 768
// true.
bool columns_screen(eng::Vec2 screen) { return screen.y > 0 && screen.x > screen.y; }

Arrangement arrangement(eng::Vec2 screen, eng::Vec2 wide_reference) {
  Arrangement a;
  a.wide = columns_screen(screen);
  if (a.wide) a.reference = wide_reference;
  a.units = eng::ui_size(screen, a.reference);
  a.scale = eng::ui_scale(screen, a.reference);
  a.top = banner_height(screen, a.reference);
  return a;
}

eng::Node& canvas(eng::World& w, const Arrangement& a, const std::string& name, int order) {
  auto& n = canvas(w, name, order);
  n.find<eng::Canvas>()->reference = a.reference;
  return n;
}

eng::Node& camera(eng::World& w, const Arrangement& a, eng::Rgba background, float half_height) {
  auto& cam = camera(w, background, half_height);
  // With 540 units of height, 5 becomes 5 * 540 / 960 = 2.8125.
  cam.find<eng::Camera>()->half_height = a.camera_half_height(half_height);
  return cam;
}

}  // namespace ludo::ui
