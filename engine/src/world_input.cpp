/*
 * Queues presses, keys and system notices as they arrive, and finds which interface rect or
 * collider lies under a pixel. The queueing calls reach no script themselves: the next frame
 * drains input_, calls pick for a press and again for its release, and fills taps_ and clicks_
 * from the two results. deliver_taps hands these out after the physics steps. Picking works on
 * lists that are gathered again only when a revision number has moved.
 */
#include "eng/world.hpp"

#include <cmath>
#include <exception>

#include "eng/touch.hpp"
#include "eng/ui.hpp"
#include "world_internal.hpp"

namespace eng {

void World::press(Vec2 px) {
  // The pointer moves at once, while the press itself waits for the next frame. Its false flag
  // makes run_frame drop the key focus.
  pointer_ = px;
  input_.push_back({Pending::Press, px, false});
}
void World::release(Vec2 px) {
  pointer_ = px;
  input_.push_back({Pending::Release, px, false});
}
void World::back_key() { input_.push_back({Pending::Back, {}, true}); }
void World::key(Key k) {
  if (k < Key::Count) input_.push_back({Pending::KeyDown, {}, false, k});
}
void World::wheel(float notches) {
  // The notches travel in px.x and are summed in wheel_, where a single NaN would spoil the sum.
  if (std::isfinite(notches) && notches != 0) input_.push_back({Pending::Wheel, {notches, 0}, false});
}
void World::pause(bool p) { input_.push_back({Pending::Pause, {}, p}); }
void World::focus(bool f) { input_.push_back({Pending::Focus, {}, f}); }

UiRect* World::pick_ui(Vec2 px) const {
  if (pick_rev_ != ui_rev_) {
    pick_rev_ = ui_rev_;
    pick_canvases_.clear();
    for (auto& n : nodes_) {
      Canvas* c = n->find<Canvas>();
      if (!c) continue;
      PickCanvas pc{n.get(), c, {}};
      // Each object with the nearest button or toggle above it (below the canvas).
      std::vector<std::pair<Node*, UiRect*>> stack{{n.get(), nullptr}};
      while (!stack.empty()) {
        auto [k, above] = stack.back();
        stack.pop_back();
        if (!k->active_flag()) continue;
        UiRect* r = k->find<UiRect>();
        bool button = k->find<UiButton>() || k->find<UiSwitch>();
        if (r) pc.rects.push_back({r, k->find<UiPicture>(), button, above ? above : r});
        // A picture inside a toggle inside a button gets the toggle as its owner, being the
        // nearest. The canvas object itself does not become the owner of what lies below it.
        UiRect* below = k != n.get() && button && r ? r : above;
        // Pushed in reverse so that the first child is popped first. The rects then run parent
        // before child, in child order, and the backward walk below relies on that.
        for (auto it = k->children_.rbegin(); it != k->children_.rend(); ++it) stack.push_back({*it, below});
      }
      pick_canvases_.push_back(std::move(pc));
    }
  }
  // Canvases by order, topmost first; within one, the last drawn first.
  std::vector<std::pair<int, const PickCanvas*>> canvases;
  for (const PickCanvas& pc : pick_canvases_)
    if (pc.root->is_active() && !pc.root->dying()) canvases.push_back({pc.canvas->order, &pc});
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (auto& [order, pc] : canvases)
    for (auto it = pc->rects.rbegin(); it != pc->rects.rend(); ++it) {
      // A drawn picture takes presses; so does a button or toggle without one (a bare hit
      // area). A picture that is switched off is not drawn and lets presses through.
      bool takes = it->picture ? it->picture->enabled() : it->button;
      UiRect* r = it->rect;
      if (!r->blocks_taps || !takes || !r->contains(px)) continue;
      // A picture inside a button or toggle is part of it: the press is the nearest one's.
      return it->button ? r : it->owner;
    }
  return nullptr;
}

World::Hit World::pick(Vec2 px) const {
  Hit h;
  h.ui = pick_ui(px);
  if (!h.ui) h.collider = pick_collider(px);
  return h;
}

Collider* World::pick_collider(Vec2 px) const {
  Camera* cam = main_camera();
  if (!cam) return nullptr;
  gather_features(nodes_, feature_rev_, pick_colliders_, collider_rev_);
  Vec3 origin = cam->to_world(px);
  Collider* best = nullptr;
  // Depths of 4, -1, 2 and 2 pick the third collider: a negative depth is passed over, and a tie
  // stays with the earlier one.
  float best_d = INFINITY;
  for (Collider* c : pick_colliders_) {
    if (c->node().dying() || !c->node().is_active() || !c->enabled()) continue;
    float d = c->hit_depth(origin);
    if (d >= 0 && d < best_d) {
      best_d = d;
      best = c;
    }
  }
  return best;
}

std::optional<Vec2> World::screen_point_of(const Node& n) const {
  if (auto* r = n.find<UiRect>()) return (r->screen_min() + r->screen_max()) * 0.5f;
  if (Camera* cam = main_camera()) {
    Vec3 p = n.position();
    if (auto* box = n.find<BoxArea>()) p = n.to_world(box->centre);
    if (auto* circle = n.find<CircleArea>()) p = n.to_world(Vec3(circle->offset, 0));
    Vec3 s = cam->to_screen(p);
    return Vec2(s.x, s.y);
  }
  return std::nullopt;
}

void World::deliver_taps() {
  // The collider that took the press hears of the release wherever it happened; t.over adds the
  // second call when the release hit that same collider.
  for (Tap& t : taps_) {
    Collider* c = t.collider.get();
    if (!c || !c->enabled() || !c->node().is_active() || c->node().dying()) continue;
    for (auto& ref : scripts_on(c->node())) {
      Script* s = ref.get();
      if (!s || !s->started_ || !s->enabled()) continue;
      guarded(s, "tap", [&] { s->tap_released(); });
      if (t.over && ref) guarded(s, "tap", [&] { s->tap_released_over(); });
    }
  }
  taps_.clear();
  for (auto& ref : clicks_) {
    UiRect* r = ref.get();
    if (!r || !r->node().is_active() || r->node().dying()) continue;
    // One try covers both calls, so a button that throws keeps a switch on the same object from
    // its click, while later clicks still run.
    try {
      if (auto* b = r->node().find<UiButton>(); b && b->enabled()) b->click();
      if (auto* sw = r->node().find<UiSwitch>(); sw && sw->enabled()) sw->click();
    } catch (const std::exception& e) {
      report_error(r->node().name() + " click", e.what());
    }
  }
  clicks_.clear();
}

}  // namespace eng
