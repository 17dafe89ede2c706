#include "eng/ui.hpp"

#include "eng/node.hpp"
#include "eng/world.hpp"

namespace eng {

namespace {
// The parent's rectangle: size and centre in pixels.
struct ParentRect { Vec2 size, centre; };

ParentRect parent_rect(const Node& n) {
  Node* p = n.parent();
  if (p) {
    if (auto* r = p->find<UiRect>()) {
      Vec3 c = p->position();
      return {r->size(), {c.x, c.y}};
    }
  }
  Vec2 s = n.world().screen();
  return {s, s * 0.5f};
}
}  // namespace

Vec2 UiRect::size() const {
  Vec2 ps = parent_rect(node()).size;
  return ps * (anchor_max_ - anchor_min_) + (offset_max_ - offset_min_);
}

void UiRect::layout() {
  ParentRect pr = parent_rect(node());
  Vec2 lo = pr.centre - pr.size * 0.5f;
  Vec2 c = lo + pr.size * (anchor_min_ + anchor_max_) * 0.5f + (offset_min_ + offset_max_) * 0.5f;
  node().set_position(Vec3(c, node().position().z));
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
  return px.x >= std::min(a.x, b.x) && px.x <= std::max(a.x, b.x) && px.y >= std::min(a.y, b.y) &&
         px.y <= std::max(a.y, b.y);
}

void UiSwitch::set_on(bool on) {
  if (on == on_) return;
  on_ = on;
  changed.emit(on);
}

}  // namespace eng
