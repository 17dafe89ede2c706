/*
 * Animates the objects its scripts sit on by turning, scaling, moving, recolouring or hiding them,
 * mostly a little at each frame. State lives in counters and flags inside a script; what scripts
 * share is the world's clock and random generator. Steps given as plain degrees or units follow
 * the frame rate, those built on the clock follow time. Missing nodes and components are mostly
 * reported through refs_ and the step is skipped.
 */
#include "frontend/effects.hpp"

#include <cmath>

#include "common/types.hpp"
#include "eng/sound.hpp"
#include "eng/view.hpp"
#include "eng/world.hpp"

namespace ludo {

// The angle is per frame and not scaled by time: 3 degrees make 180 a second at 60 frames and 90
// at 30.
void Spinner::each_frame() { node().turn_local({0.f, 0.f, degrees_}); }

// ---------------------------------------------------------------- testco

void testco::started() { run(Firwbaba()); }

// A second start while go is still set leaves the first loop running, so the object then turns 12
// degrees a frame. Clearing go ends the loops when they next resume.
void testco::each_frame() {
  if (!gogo) return;
  go = true;
  run(Firwbaba());
  gogo = false;
}

eng::Routine testco::Firwbaba() {
  while (go) {
    node().turn_local({0.f, 0.f, 6.f});
    co_await eng::next_frame();
  }
}

// ---------------------------------------------------------------- ping-pong

float ping_pong_3(float seconds) { return eng::ping_pong(3.f * seconds, 1.f); }

void rota::each_frame() {
  float t = ping_pong_3(world().clock().now());
  node().set_rotation(eng::nlerp(eng::euler_deg({0, 0, 45}), eng::euler_deg({0, 0, -45}), t));
}

void sca::each_frame() {
  float t = eng::clamp01(ping_pong_3(world().clock().now()));
  node().set_local_scale(ini + (last - ini) * t);
}

// ---------------------------------------------------------------- random looks

void clrchng::created() { textObject = node().find<eng::UiPicture>(); }

void clrchng::each_frame() {
  ++bt_;
  // A new limit is drawn every frame, so no change comes before bt_ reaches 11, and the chance
  // rises as bt_ grows.
  int n = world().random().int_between(10, 30);
  if (n < bt_) {
    RandomizeTextColor();
    bt_ = 0;
  }
}

void clrchng::RandomizeTextColor() {
  eng::Random& rnd = world().random();
  auto draw = [&] { return static_cast<std::uint8_t>(rnd.int_between(0, 255)); };
  std::uint8_t r = draw(), g = draw(), b = draw(), a = draw();
  textColor32 = {r, g, b, a};
  if (eng::UiPicture* img = refs_.need(*this, textObject, "image"))
    img->set_colour({r / 255.f, g / 255.f, b / 255.f, a / 255.f});
}

void fusfus1::started() { bt_ = 0; }

void fusfus1::each_frame() {
  ++bt_;
  eng::Random& rnd = world().random();
  int n = rnd.int_between(100, 500);
  if (bt_ <= n) return;
  int k = rnd.int_between(1, 6);
  if (auto* s = node().find<eng::SpriteView>())
    s->set_enabled(k != 1 || showornot);
  else
    refs_.report(*this, "sprite");
  bt_ = 0;
}

// ---------------------------------------------------------------- fireworks

void firwa::started() {
  eng::Random& rnd = world().random();
  bt_ = rnd.int_between(0, 60);
  rt_ = rnd.int_between(0, 60);
  gt_ = rnd.int_between(0, 60);
  yt_ = rnd.int_between(0, 60);
}

void firwa::each_frame() {
  ++bt_;
  ++gt_;
  ++yt_;
  ++rt_;
  struct Row {
    int child;
    std::int32_t* counter;
    int draw_hi;
  };
  const Row rows[] = {{0, &bt_, 90}, {1, &yt_, 80}, {2, &rt_, 70}, {3, &gt_, 60}};
  for (const Row& row : rows) {
    // A fired counter restarts at 1 and must exceed at least 40, so a child rests 40 frames or
    // more between firings.
    if (*row.counter > world().random().int_between(40, row.draw_hi)) {
      fire(row.child);
      *row.counter = 1;
    }
  }
}

void firwa::fire(int i) {
  eng::Random& rnd = world().random();
  float x = rnd.real_between(-2.f, 2.f);
  float y = rnd.real_between(-4.f, 4.f);
  eng::Node* c = refs_.child(*this, node(), i);
  if (!c) return;
  c->set_position({x, y, 0.f});
  if (c->is_active()) {
    c->set_active(false);
    return;
  }
  c->set_active(true);
  if (auto* src = c->find<eng::SoundSource>())
    src->play();
  else
    refs_.report(*this, "audio source of child " + std::to_string(i));
}

// ---------------------------------------------------------------- self-hiding

void disablme::each_frame() {
  // kFrames must stay within 255, since b_ is one byte and wraps there.
  if (++b_ < kFrames) return;
  b_ = 0;
  node().set_active(false);
}

void lockGayb::each_frame() {
  eng::Node* lock = refs_.need(*this, lck, "lck");
  if (!lock || lock->is_active()) return;
  eng::Node& me = node();
  float dt = world().clock().unscaled_delta();
  if (!support_) {
    me.set_local_scale(move_towards(me.local_scale(), eng::Vec3(5.f), 10.f * dt));
    me.turn_local({0.f, 0.f, -2.f});
    // On reaching 5 the same frame falls through to shrinking; support_ stays set, so the growth
    // does not repeat.
    if (!same_position(me.local_scale(), eng::Vec3(5.f))) return;
    support_ = true;
  }
  me.set_local_scale(move_towards(me.local_scale(), eng::Vec3(0.1f), 6.f * dt));
  me.turn_local({0.f, 0.f, 20.f});
  if (same_position(me.local_scale(), eng::Vec3(0.1f))) me.set_active(false);
}

// ---------------------------------------------------------------- flight

void myps::each_frame() {
  eng::Node* target = refs_.need(*this, gg, "gg");
  if (!target) return;
  eng::Node& me = node();
  if (gogo) {
    me.set_position(move_towards(me.position(), target->position(), 5.f));
    if (same_position(me.position(), target->position())) gogo = false;
  }
  // Tested again after the move, so arrival and attachment fall in one frame: from 12 units away
  // the steps leave 7, 2 and 0.
  if (same_position(me.position(), target->position())) me.set_parent(target);
}

void myps::trigger_entered(eng::BoxArea&) {
  if (!hii) return;
  // Without the test of gg, a parentless object with gg unset would match null against null and
  // log "hfffi".
  world().log().line(node().parent() == gg.get() && gg ? "hfffi" : "hi");
}

// ---------------------------------------------------------------- toggle look

void onoff::activated() {
  // One listener, however often the object is shown again: a second one would
  // undo every click.
  if (listening_) return;
  auto* button = node().find<eng::UiButton>();
  if (!button) return refs_.report(*this, "button");
  eng::Ref<onoff> self(this);
  button->clicked.add([self] {
    if (onoff* o = self.get()) o->OnClicked();
  });
  // Set after the button is found, so a missing button is looked for again at the next activation.
  listening_ = true;
}

void onoff::OnClicked() {
  world().log().line("is working");
  auto_ = !auto_;
  auto* img = node().find<eng::UiPicture>();
  if (!img) return refs_.report(*this, "image");
  eng::Rgba c = img->colour();
  c.a = auto_ ? 0.25f : 1.f;
  img->set_colour(c);
}

}  // namespace ludo
