#include "scenes/catalogue.hpp"

#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "scenes/registry.hpp"
#include "turn/admob.hpp"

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

  // The persistent state lives in the scene that opens the app, which loads once.
  auto& state = w.make("admob");
  state.add<admob>().currentScene = scene::kBoard2;
}

}  // namespace

void register_scenes(eng::World& w, GameHooks& hooks) {
  w.add_scene("empty", build_empty);
  register_four_colour_boards(w, hooks);
  register_six_colour_boards(w, hooks);
  register_flow_scenes(w, hooks);
  register_other_scenes(w, hooks);
  hooks.persistent_json = []() -> std::optional<std::string> {
    if (admob* a = admob::adinstance.get()) return persistent_json(a);
    return std::nullopt;
  };
  hooks.set_mode = [](bool vs) {
    admob* a = admob::adinstance.get();
    if (a) a->vsone = vs;
    return a != nullptr;
  };
}

const char* opening_scene() { return "empty"; }

}  // namespace ludo
