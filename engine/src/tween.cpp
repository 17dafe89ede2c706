/*
 * Animates node position, scale and rotation over time. A request becomes a Tween with its start
 * value captured at once, and update() advances the list each frame until the end value is set. A
 * node has at most one tween per property, and started_ keeps a bounded record of requests.
 */
#include "eng/tween.hpp"

#include <algorithm>

#include "eng/clock.hpp"
#include "eng/node.hpp"

namespace eng {

namespace {
float eased(Ease e, float t) {
  switch (e) {
    case Ease::Linear: return t;
    // Fast at first, then slowing: t = 0.5 gives 0.75.
    case Ease::OutQuad: return t * (2.f - t);
  }
  return t;
}
}  // namespace

void Tweener::add(Tween t) {
  // A turn has no vector target here, so zero is recorded and turn_to() fills in the angles
  // afterwards.
  started_.push_back({t.prop, t.node.get(), t.prop == Started::Turn ? Vec3(0) : t.to_v, t.seconds});
  if (started_.size() > 20000) started_.erase(started_.begin(), started_.begin() + 10000);
  for (auto& old : tweens_)
    if (old.prop == t.prop && old.node.get() == t.node.get()) {
      // A new request takes the old one's place and starts from the current value, so two tweens
      // never fight over one property.
      old = t;
      return;
    }
  tweens_.push_back(t);
}

void Tweener::move_to(Node& n, Vec3 target, float seconds) {
  Tween t{Ref<Node>(n), Started::Move, n.position(), target, {}, {}, clock_.now_exact(), seconds, clock_.frame()};
  add(t);
}

void Tweener::scale_to(Node& n, float uniform, float seconds) {
  Tween t{Ref<Node>(n), Started::Scale, n.local_scale(), Vec3(uniform), {}, {}, clock_.now_exact(), seconds,
          clock_.frame()};
  add(t);
}

void Tweener::turn_to(Node& n, Vec3 euler, float seconds) {
  Tween t{Ref<Node>(n), Started::Turn, {}, {}, n.rotation(), euler_deg(euler), clock_.now_exact(), seconds,
          clock_.frame()};
  add(t);
  // add() has just appended this record, and its trimming removes from the front, so back() is the
  // right one.
  started_.back().target = euler;
}

void Tweener::drop(const Node& n) {
  std::erase_if(tweens_, [&](const Tween& t) { return t.node.names(&n); });
}

void Tweener::update() {
  for (std::size_t i = 0; i < tweens_.size();) {
    Tween& t = tweens_[i];
    Node* n = t.node.get();
    if (!n || n->dying()) {
      // The next tween slides into slot i, so the index stays put.
      tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (t.made_in_frame == clock_.frame()) {  // first update in the next frame
      ++i;
      continue;
    }
    // A duration of zero or less finishes on the first update and avoids a division by zero.
    float k = t.seconds <= 0 ? 1.f : static_cast<float>((clock_.now_exact() - t.begin) / t.seconds);
    bool done = k >= 1.f;
    float e = eased(ease, std::clamp(k, 0.f, 1.f));
    switch (t.prop) {
      case Started::Move:
        // The last step sets the target itself, not an interpolated value, and place_at() also
        // removes the rounding of the parent's transform.
        if (done)
          n->place_at(t.to_v);
        else
          n->set_position(t.from_v + (t.to_v - t.from_v) * e);
        break;
      case Started::Scale: n->set_local_scale(done ? t.to_v : t.from_v + (t.to_v - t.from_v) * e); break;
      case Started::Turn: n->set_rotation(done ? t.to_q : glm::slerp(t.from_q, t.to_q, e)); break;
    }
    if (done)
      tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

}  // namespace eng
