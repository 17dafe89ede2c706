// The splash: the game's name over a spinning dice with a blinking halo; the
// menu follows after five seconds. It also carries the persistent state.
#include "common/types.hpp"
#include "eng/view.hpp"
#include "frontend/splash.hpp"
#include "scenes/kit/ui.hpp"
#include "scenes/screens/screens.hpp"
#include "turn/admob.hpp"
#include "turn/dice.hpp"

namespace ludo::screens {

void build_splash(eng::World& w) {
  auto& cam = ui::camera(w);
  auto& canvas = ui::canvas(w);

  auto& halo = w.make("splash halo");
  halo.set_position({0, 0.2f, 1});
  halo.add<eng::SpriteView>("glow", eng::Vec2{4.6f, 4.6f}, -1).set_colour({1.f, 0.8f, 0.3f, 0.55f});

  auto& dice = w.make("splash dice");
  dice.set_position({0, 0.2f, 0});
  dice.set_local_rotation(eng::euler_deg({-20, 30, 10}));
  auto& mesh = dice.add<eng::DiceMesh>();
  mesh.edge = 1.7f;
  mesh.faces = dice_faces();  // the same dice as on the boards

  ui::label(canvas, "splash title", "LUDO", ui::from_top(230, {480, 110}), 96, ui::tone::kAccent, true);
  ui::label(canvas, "splash subtitle", "Roll, race and bring all four home", ui::from_top(310, {480, 40}), 24,
            ui::tone::kMuted);
  // Four colour chips under the dice.
  const Colour chips[] = {Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow};
  for (int i = 0; i < 4; ++i)
    ui::panel(canvas, "splash chip " + std::to_string(i), ui::from_top(730, {46, 46}, -81.f + 54.f * i),
              ui::look(chips[i]).screen, 23);
  ui::label(canvas, "splash footer", "2 to 6 players", ui::from_top(800, {480, 36}), 22, ui::tone::kMuted);

  auto& anim = w.make("splash");
  auto& t = anim.add<textAnim>();
  t.a = 5;
  t.dice = &dice;
  t.onoff = &halo;

  // The persistent state lives in the scene that opens the app, which loads once.
  auto& state = w.make("admob");
  state.add<admob>().currentScene = scene::kBoard2;

  ScreenBuild s{&w, scene::kSplash, &cam, &canvas};
  add_screen_effects(s);
}

}  // namespace ludo::screens
