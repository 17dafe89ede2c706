#include "eng/world.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "eng/touch.hpp"
#include "eng/ui.hpp"
#include "world_internal.hpp"

namespace eng {

namespace {
constexpr int kMaxStepsPerFrame = 5;
}  // namespace

void World::physics_step() {
  settle();
  each_live_script(Script::kIdleStep, [&](Script* s) { guarded(s, "physics step", [&] { s->each_step(); }); });
  check_triggers();
}

void World::check_triggers() {
  bool any_trigger = false;
  for (BoxArea* b : boxes_) any_trigger |= b->trigger;
  if (!any_trigger) {
    overlapping_.clear();
    return;
  }
  std::vector<BoxArea*> boxes;
  for (BoxArea* b : boxes_)
    if (b->enabled() && !b->node().dying() && b->node().is_active()) boxes.push_back(b);
  if (!any_trigger) {
    overlapping_.clear();
    return;
  }
  // Only triggers and moving bodies can make a pair.
  std::erase_if(boxes, [](BoxArea* b) { return !b->trigger && !b->moving_body; });
  // World bounds of each box, once a step: most pairs lie apart and skip the exact test.
  struct Bounds { Vec3 lo, hi; };
  std::vector<Bounds> bounds;
  bounds.reserve(boxes.size());
  for (BoxArea* b : boxes) {
    Mat4 m = b->node().world_matrix();
    Vec3 c(m * Vec4(b->centre, 1.f));
    Vec3 h = b->size * 0.5f;
    Vec3 e = glm::abs(Vec3(m[0])) * h.x + glm::abs(Vec3(m[1])) * h.y + glm::abs(Vec3(m[2])) * h.z;
    bounds.push_back({c - e, c + e});
  }
  auto apart = [&](std::size_t i, std::size_t j) {
    return glm::any(glm::lessThan(bounds[i].hi, bounds[j].lo)) || glm::any(glm::lessThan(bounds[j].hi, bounds[i].lo));
  };
  std::vector<std::pair<const void*, const void*>> now;
  std::vector<std::pair<BoxArea*, BoxArea*>> entered;
  for (std::size_t ti = 0; ti < boxes.size(); ++ti) {
    BoxArea* t = boxes[ti];
    if (!t->trigger) continue;
    for (std::size_t oi = 0; oi < boxes.size(); ++oi) {
      BoxArea* o = boxes[oi];
      if (o == t || &o->node() == &t->node()) continue;
      if (!t->moving_body && !o->moving_body) continue;
      if (apart(ti, oi) || !t->overlaps(*o)) continue;
      std::pair<const void*, const void*> key{t, o};
      now.push_back(key);
      if (std::find(overlapping_.begin(), overlapping_.end(), key) == overlapping_.end()) entered.push_back({t, o});
    }
  }
  overlapping_ = std::move(now);
  for (auto [t, o] : entered) {
    Ref<BoxArea> self(t), other(o);
    if (!self) continue;
    for (auto& ref : scripts_on(t->node()))
      if (Script* s = ref.get(); s && s->started_ && other) guarded(s, "trigger", [&] { s->trigger_entered(*other); });
  }
}

void World::run_frame(double dt, int steps) {
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  if (ads().covers_screen()) {
    covered_frame();
    return;
  }
  clock_.frame_++;
  clock_.dt_ = static_cast<float>(dt * clock_.scale_);
  clock_.time_ += dt * clock_.scale_;

  // 1-2. Notices from the system and this frame's input.
  const Vec2 scr = frame_start();
  settle();
  for (const Pending& p : std::exchange(input_, {})) {
    switch (p.kind) {
      case Pending::Pause:
      case Pending::Focus:
        for (auto& ref : all_scripts())
          if (Script* s = ref.get(); listening(s))
            guarded(s, "pause", [&] { p.kind == Pending::Pause ? s->app_paused(p.flag) : s->app_focused(p.flag); });
        break;
      case Pending::Back: keys_.back_ = true; break;
      case Pending::KeyDown:
        keys_.down_ |= Keys::bit(p.key);
        keys_in_use_ = true;
        break;
      case Pending::Wheel: keys_.wheel_ += p.px.x; break;
      case Pending::Press:
        if (!p.flag) {  // the mouse takes over from the keys
          focus_.reset();
          keys_in_use_ = false;
        }
        pressed_collider_.reset();
        pressed_ui_.reset();
        press_on_cover_ = ads().covers_screen();
        if (press_on_cover_) break;
        if (Hit h = pick(p.px); h.ui)
          pressed_ui_ = Ref<UiRect>(h.ui);
        else if (h.collider)
          pressed_collider_ = Ref<Collider>(h.collider);
        break;
      case Pending::Release: {
        if (press_on_cover_) {
          ads().cover_release(p.px, scr);
          press_on_cover_ = false;
          break;
        }
        Hit h = pick(p.px);
        if (Collider* c = pressed_collider_.get()) taps_.push_back({Ref<Collider>(c), h.collider == c});
        if (UiRect* r = pressed_ui_.get(); r && h.ui == r) clicks_.push_back(Ref<UiRect>(r));
        pressed_collider_.reset();
        pressed_ui_.reset();
        break;
      }
    }
  }

  // 3. Physics steps.
  int n = steps;
  if (n < 0) {
    step_acc_ += dt * clock_.scale_;
    n = 0;
    while (step_acc_ + kTimeEpsilon >= clock_.step_ && n < kMaxStepsPerFrame) {
      step_acc_ -= clock_.step_;
      ++n;
    }
    if (n == kMaxStepsPerFrame) step_acc_ = std::min(step_acc_, double(clock_.step_));
  }
  for (int i = 0; i < n; ++i) physics_step();

  // 4. Taps, then clicks.
  settle();
  deliver_taps();

  // 5-7. Per-frame calls, tweens, routines on seconds or one frame.
  settle();
  each_live_script(Script::kIdleFrame, [&](Script* s) { guarded(s, "frame", [&] { s->each_frame(); }); });
  tweens_.update();
  resume_due(WaitKind::Seconds);

  // 8. Late frame.
  settle();
  each_live_script(Script::kIdleLate, [&](Script* s) { guarded(s, "late frame", [&] { s->after_frame(); }); });
  focus_keys();  // the keys no script claimed

  // 9. Drawing.
  for (TrailView* t : trails_)
    if (t->enabled() && t->node().is_active()) t->record(t->node().position(), clock_.now_exact());
  if (backend_->draws()) backend_->draw(build_draw_list());

  // 10. End of frame.
  resume_due(WaitKind::EndOfFrame);
  write_screenshots();

  // 11. Destroys and scene replacement.
  apply_destroys();
  if (!pending_.empty()) replace_scene();
}

// A full-screen advert covers the game, which pauses beneath it as on a phone: no game time
// passes and nothing of the game runs. Presses and the back key go to the advert; pause and
// focus notices wait for the game. What stands for the person at the screen still looks.
void World::covered_frame() {
  const Vec2 scr = frame_start();
  std::vector<Pending> held;
  for (const Pending& p : std::exchange(input_, {})) {
    switch (p.kind) {
      case Pending::Pause:
      case Pending::Focus: held.push_back(p); break;
      case Pending::Back: ads().cover_back(); break;
      case Pending::KeyDown:
      case Pending::Wheel: break;  // nothing beneath the advert hears them
      case Pending::Press:
        pressed_collider_.reset();
        pressed_ui_.reset();
        press_on_cover_ = true;
        break;
      case Pending::Release:
        if (press_on_cover_) ads().cover_release(p.px, scr);
        press_on_cover_ = false;
        pressed_collider_.reset();
        pressed_ui_.reset();
        break;
    }
  }
  input_.insert(input_.begin(), held.begin(), held.end());
  for (auto& ref : all_scripts())
    if (Script* s = ref.get(); listening(s) && s->started_ && s->outside_game())
      guarded(s, "frame", [&] { s->each_frame(); });
  if (backend_->draws()) backend_->draw(build_draw_list());
  write_screenshots();
}

// Every frame: the back key is up again, the interface follows a new screen size, and the
// advertising service hears the time. Returns the screen.
Vec2 World::frame_start() {
  keys_.next_frame();
  Vec2 scr = screen();
  if (scr != last_screen_) {
    last_screen_ = scr;
    layout_ui();
  }
  ads().tick(clock_.now_exact());
  return scr;
}

void World::write_screenshots() {
  for (const std::string& path : grab_.take_pending()) {
    std::string error =
        ScreenGrab::write_replacing(path, [&](const std::string& tmp) { return backend_->capture(tmp); });
    if (!error.empty() && !backend_->draws()) error = "nothing is drawn in this run";
    if (!error.empty()) log_.line("screenshot " + path + " was not written: " + error);
    grab_.finished(path, std::move(error));
  }
}

void World::shutdown() {
  for (auto& ref : all_scripts())
    if (Script* s = ref.get(); listening(s)) guarded(s, "quit", [&] { s->app_quitting(); });
}

void World::sound_event(SoundEvent e, const SoundClip* clip) {
  backend_->sound(e, clip);
  if (!keep_sounds_) return;
  if (sounds_.size() > 50000) sounds_.erase(sounds_.begin(), sounds_.begin() + 25000);
  sounds_.push_back(std::move(e));
}

void World::layout_ui() {
  for (auto& n : nodes_)
    if (n->find<Canvas>()) {
      place_canvas(*n);
      for (Node* c : n->children_)
        if (auto* r = c->find<UiRect>()) r->layout();
    }
}

// A canvas covers the screen: its origin in the middle, scaled from interface units to pixels.
void World::place_canvas(Node& n) {
  Vec2 s = screen();
  auto* c = n.find<Canvas>();
  float k = ui_scale(s, c ? c->reference : kUiReference);
  n.set_position(Vec3(s * 0.5f, n.position().z));
  n.set_local_scale(Vec3(k, k, 1.f));
}

}  // namespace eng
