// Effects of the front-end screens, by scene:
//   opening (splash) scene: spinning twinkles (`rot`, `NewBehaviourScript`) that flicker (`fusfus1`)
//     and a glow of changing colour (`clrchng`);
//   "menu": a rocking dice (`rota`), a pulsing star (`sca`), a turning coin (`testco`) and an
//     "Effects" button (`onoff`) that dims itself and hides or shows these decorations;
//   "ludowin": fireworks with their bangs (`firwa`), flickering sparkles (`fusfus1`), a gift whose
//     lock opens (`disablme` on the lock, then `lockGayb` on the gift) and a coin that flies onto
//     the cup and stays on it (`myps`).
#include <string>

#include "common/types.hpp"
#include "eng/synth.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "frontend/effects.hpp"
#include "scenes/kit/arrangement.hpp"
#include "scenes/kit/ui.hpp"
#include "scenes/screens/screens.hpp"

namespace ludo {

namespace {

using eng::Vec2;
using eng::Vec3;
namespace synth = eng::synth;

// The world rectangle of a screen's camera that the interface's 540-unit column spans, or on
// a wide screen the whole screen.
struct View {
  Vec3 centre{0.f};
  float half_w = 2.8f, half_h = 5.f;
  bool wide = false;  // the screen's interface laid out for a wide screen
  Vec3 at(float fx, float fy, float z = 1.f) const {  // fx, fy in [-1, 1]
    return {centre.x + fx * half_w, centre.y + fy * half_h, z};
  }
  // Where a point of the interface lies, `from_centre` interface units from the screen's middle.
  Vec3 ui(const ui::Arrangement& a, Vec2 from_centre, float z = 1.f) const {
    const float ppu = a.units.y / (2.f * half_h);
    return {centre.x + from_centre.x / ppu, centre.y + from_centre.y / ppu, z};
  }
};

View view_of(const ScreenBuild& s) {
  View v;
  if (!s.camera) return v;
  v.centre = s.camera->position();
  if (auto* cam = s.camera->find<eng::Camera>()) v.half_h = cam->half_height;
  eng::Vec2 scr = s.world->screen();
  const eng::Canvas* canvas = s.canvas ? s.canvas->find<eng::Canvas>() : nullptr;
  v.wide = canvas && canvas->reference.x > canvas->reference.y;
  const float tall = eng::kUiReference.x / eng::kUiReference.y;
  v.half_w = v.half_h * (scr.y > 0 && (v.wide || scr.x / scr.y < tall) ? scr.x / scr.y : tall);
  return v;
}

eng::Node& sprite(eng::World& w, const std::string& name, eng::Node* parent, const char* image, float size,
                  Vec3 at, eng::Rgba tint = {1, 1, 1, 1}, int order = 30) {
  auto& n = w.make(name, parent);
  n.set_position(at);
  auto& sv = n.add<eng::SpriteView>(image, Vec2(size), order);
  sv.set_colour(tint);
  return n;
}

void splash_effects(ScreenBuild& s, const View& v) {
  eng::World& w = *s.world;
  auto& deco = w.make("splash effects");
  struct Twinkle {
    float fx, fy, size;
    eng::Rgba tint;
    bool clockwise;
  };
  const Twinkle twinkles[] = {
      {-0.72f, 0.78f, 0.9f, {1.f, 0.86f, 0.35f, 1}, true},
      {0.70f, 0.62f, 0.6f, {0.55f, 0.8f, 1.f, 1}, false},
      {-0.6f, -0.7f, 0.5f, {1.f, 0.55f, 0.6f, 1}, false},
      {0.74f, -0.82f, 0.8f, {0.6f, 1.f, 0.65f, 1}, true},
  };
  int i = 0;
  for (const Twinkle& t : twinkles) {
    auto& n = sprite(w, "twinkle " + std::to_string(i++), &deco, "twinkle", t.size, v.at(t.fx, t.fy), t.tint);
    if (t.clockwise)
      n.add<rot>();
    else
      n.add<NewBehaviourScript>();
    n.add<fusfus1>().showornot = false;
  }
  if (s.canvas) {
    auto& glow = w.make("colour glow", s.canvas);
    glow.add<eng::UiRect>(Vec2(0.5f, 0.f), Vec2(0.5f, 0.f), Vec2(-120, 40), Vec2(120, 64)).blocks_taps = false;
    glow.add<eng::UiPicture>("glow", eng::Rgba{1, 1, 1, 0.5f});
    glow.add<clrchng>();
  }
}

void menu_effects(ScreenBuild& s, const View& v) {
  eng::World& w = *s.world;
  auto& deco = w.make("menu effects");
  // On a wide screen the dice and the star flank the title, and the coin ends the bottom row.
  const ui::Arrangement a = ui::arrangement(w);
  const float title_y = a.units.y * 0.5f - a.top - 42;
  const Vec3 dice_at = v.wide ? v.ui(a, {-250, title_y}) : v.at(-0.74f, 0.75f);
  const Vec3 star_at = v.wide ? v.ui(a, {250, title_y}) : v.at(0.76f, 0.75f);
  const Vec3 coin_at = v.wide ? v.ui(a, {400, 40 - a.units.y * 0.5f}) : v.at(0.78f, -0.88f);
  auto& dice = sprite(w, "rocking dice", &deco, "dice_6", 0.8f, dice_at);
  dice.add<rota>();
  auto& star = sprite(w, "pulsing star", &deco, "twinkle", 0.7f, star_at, {1.f, 0.85f, 0.3f, 1});
  auto& pulse = star.add<sca>();
  pulse.ini = Vec3(0.8f);
  pulse.last = Vec3(1.2f);
  auto& coin = sprite(w, "turning coin", &deco, "coin", 0.55f, coin_at);
  coin.add<testco>().go = true;
  if (!s.canvas) return;
  auto& b = ui::button(*s.canvas, "effects button", "Effects", ui::at({0.f, 0.f}, {72, 40}, {116, 44}),
                       ui::style(ui::tone::kPanelLight, ui::tone::kText, 22));
  eng::Node& button = b.node();
  // Its dimmed look is the toggle's own: no pointer feedback that would repaint the face.
  if (auto* look = button.find<ui::ButtonLook>()) look->set_enabled(false);
  eng::Ref<eng::Node> deco_ref(&deco);
  b.clicked.add([deco_ref] {
    if (eng::Node* d = deco_ref.get()) d->set_active(!d->active_flag());
  });
  button.add<onoff>();
}

void winner_effects(ScreenBuild& s, const View& v) {
  eng::World& w = *s.world;
  // Fireworks: four bursts, shown with a bang or hidden at each firing.
  auto& fireworks = w.make("fireworks");
  fireworks.set_position(v.at(0, 0));
  auto bang = synth::make("firework bang", {{synth::Wave::Noise, 1, 1, 0.35f, 0.35f, 0.002f, 9.f},
                                            {synth::Wave::Sine, 180, 60, 0.3f, 0.3f, 0.002f, 8.f, 0.f}});
  const eng::Rgba burst_tints[] = {{0.45f, 0.7f, 1.f, 1}, {0.5f, 1.f, 0.55f, 1}, {1.f, 0.45f, 0.45f, 1}, {1.f, 0.9f, 0.35f, 1}};
  for (int i = 0; i < 4; ++i) {
    auto& b = sprite(w, "firework " + std::to_string(i), &fireworks, "burst", 1.3f, v.at(0, 0, 2.f), burst_tints[i], 20);
    b.add<eng::SoundSource>().set_clip(bang);
    b.set_active(false);
  }
  fireworks.add<firwa>();
  // Sparkles round the edges.
  const float spots[][2] = {{-0.84f, 0.8f}, {0.84f, 0.8f}, {-0.86f, 0.2f}, {0.86f, 0.22f}};
  int i = 0;
  for (auto& p : spots) sprite(w, "sparkle " + std::to_string(i++), nullptr, "twinkle", 0.45f, v.at(p[0], p[1])).add<fusfus1>();
  // The reward: the lock shows for a moment and hides itself; then the gift grows, spins and vanishes.
  // The gift's picture is small: the vanish grows it to five times its size first.
  // On a wide screen, whose right column holds the captures, the gift stands beside the title.
  const ui::Arrangement a = ui::arrangement(w);
  const Vec2 gift_at = v.wide ? Vec2(260, a.units.y * 0.5f - a.top - 44) : Vec2(0);
  auto& gift = sprite(w, "reward gift", nullptr, "gift", 0.16f, v.wide ? v.ui(a, gift_at) : v.at(0.74f, 0.5f));
  auto& lock = sprite(w, "reward lock", nullptr, "lock", 0.5f, v.wide ? v.ui(a, gift_at, 0.5f) : v.at(0.74f, 0.5f, 0.5f),
                      {1, 1, 1, 1}, 31);
  lock.add<disablme>();
  gift.add<lockGayb>().lck = &lock;
  // A coin that flies onto the cup and rides on it.
  auto& cup = sprite(w, "reward cup", nullptr, "cup", 0.6f, v.at(-0.74f, 0.5f));
  cup.add<rota>();
  auto& coin = sprite(w, "reward coin", nullptr, "coin", 0.35f, v.at(-0.2f, 1.2f, 0.5f), {1, 1, 1, 1}, 32);
  auto& fly = coin.add<myps>();
  fly.gg = &cup;
  fly.gogo = true;
}

}  // namespace

void add_screen_effects(ScreenBuild& s) {
  if (!s.world) return;
  View v = view_of(s);
  if (s.scene == scene::kMenu)
    menu_effects(s, v);
  else if (s.scene == scene::kWinner)
    winner_effects(s, v);
  else
    splash_effects(s, v);
}

}  // namespace ludo
