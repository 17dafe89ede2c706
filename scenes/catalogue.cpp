#include "scenes/catalogue.hpp"

#include "eng/ui.hpp"
#include "eng/view.hpp"

namespace ludo {

namespace {

// A dark screen with the game's name in the middle.
void build_empty(eng::World& w) {
  auto& cam = w.make("camera");
  cam.set_position({0, 0, -10});
  auto& c = cam.add<eng::Camera>();
  c.half_height = 5;
  c.background = {0.08f, 0.09f, 0.12f, 1};

  auto& canvas = w.make("canvas");
  canvas.add<eng::Canvas>();
  auto& title = w.make("title", &canvas);
  title.add<eng::UiRect>(eng::Vec2{0.5f}, eng::Vec2{0.5f}, eng::Vec2{-200, -40}, eng::Vec2{200, 40});
  auto& label = title.add<eng::UiLabel>("Ludo", 64.f);
  label.bold = true;
}

}  // namespace

void register_scenes(eng::World& w, GameHooks& /*hooks*/) { w.add_scene("empty", build_empty); }

const char* opening_scene() { return "empty"; }

}  // namespace ludo
