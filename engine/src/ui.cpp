/*
 * Places interface rectangles from anchors, which are fractions of the parent's rectangle, and
 * offsets in the parent's units. Sizes are worked out from the parent chain on each call, while
 * positions are stored in the nodes, so the setters here end in layout() to bring the node and the
 * rectangles below it up to date.
 */
#include "eng/ui.hpp"

#include <algorithm>
#include <cmath>

#include "eng/node.hpp"
#include "eng/world.hpp"

namespace eng {

float ui_scale(Vec2 screen, Vec2 reference) {
  // The tighter axis decides: a 1920x1200 screen with a 1280x720 reference gives min(1.5, 1.67) =
  // 1.5.
  float k = std::min(screen.x / reference.x, screen.y / reference.y);
  // A zero reference or screen side gives infinity, NaN or 0 here; 1 keeps the division in ui_size
  // usable.
  return std::isfinite(k) && k > 0.f ? k : 1.f;
}

Vec2 ui_size(Vec2 screen, Vec2 reference) { return screen / ui_scale(screen, reference); }

namespace {
// The parent's rectangle, in the parent's own units: its rectangle, the canvas, or
// (for a rectangle outside any canvas) the screen in pixels.
enum class Frame { Rect, Canvas, Screen };
struct ParentRect { Vec2 size; Frame frame; };

ParentRect parent_rect(const Node& n) {
  if (Node* p = n.parent()) {
    if (auto* r = p->find<UiRect>()) return {r->size(), Frame::Rect};
    if (auto* c = p->find<Canvas>()) return {ui_size(n.world().screen(), c->reference), Frame::Canvas};
  }
  return {n.world().screen(), Frame::Screen};
}
}  // namespace

Vec2 UiRect::size() const {
  Vec2 ps = parent_rect(node()).size;
  // With anchors 0 and 1, a parent 800 wide and offsets 10 and -10, the width is 800 - 10 - 10 =
  // 780.
  return ps * (anchor_max_ - anchor_min_) + (offset_max_ - offset_min_);
}

void UiRect::layout() {
  ParentRect pr = parent_rect(node());
  // The centre, from the middle of the parent's rectangle (where the parent's origin is).
  Vec2 c = pr.size * ((anchor_min_ + anchor_max_) * 0.5f - 0.5f) + (offset_min_ + offset_max_) * 0.5f;
  if (pr.frame == Frame::Screen)
    node().set_position(Vec3(pr.size * 0.5f + c, node().position().z));
  else
    node().set_local_position(Vec3(c, node().local_position().z));
  // Children come after their parent has moved; the walk stops at a child without a UiRect.
  for (Node* ch : node().children())
    if (auto* r = ch->find<UiRect>()) r->layout();
}

void UiRect::set_lower_left_offset(Vec2 v) {
  offset_min_ = v;
  layout();
}

void UiRect::set_upper_right_offset(Vec2 v) {
  offset_max_ = v;
  layout();
}

void UiRect::set_anchors(Vec2 mn, Vec2 mx) {
  anchor_min_ = mn;
  anchor_max_ = mx;
  layout();
}

Vec2 UiRect::screen_min() const {
  Vec3 c = node().position();
  Vec3 s = node().lossy_scale();
  return Vec2(c) - size() * Vec2(s) * 0.5f;
}

Vec2 UiRect::screen_max() const {
  Vec3 c = node().position();
  Vec3 s = node().lossy_scale();
  return Vec2(c) + size() * Vec2(s) * 0.5f;
}

bool UiRect::contains(Vec2 px) const {
  Vec2 a = screen_min(), b = screen_max();
  // A negative scale swaps the two corners, so they are put in order first.
  return px.x >= std::min(a.x, b.x) && px.x <= std::max(a.x, b.x) && px.y >= std::min(a.y, b.y) &&
         px.y <= std::max(a.y, b.y);
}

void UiSwitch::set_on(bool on) {
  if (on == on_) return;
  on_ = on;
  changed.emit(on);
}

}  // namespace eng
