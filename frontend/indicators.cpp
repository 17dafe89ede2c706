/*
 * Shows the state of the turn on the board: the dice's position picks the indicator's child, and
 * the colours' objects switch the arrows on and off. A marker keeps its pass in a waypoint index,
 * a speed and a rest count, and is driven by physics steps or by frames as its traits say. Both
 * ways lead to run, which moves it and calls restart after the rest or when the speed is gone.
 */
#include "frontend/indicators.hpp"

#include <string>

#include "common/types.hpp"
#include "eng/world.hpp"
#include "turn/ludomanager.hpp"

namespace ludo {

// ---------------------------------------------------------------- indicator

namespace {
struct IndicatorRow {
  Colour corner;
  int on;
};
// Tested in this order; every matching row acts. The last two only on an indicator
// with children for orange and violet as well.
constexpr IndicatorRow kIndicatorRows[] = {
    {Colour::Blue, 0}, {Colour::Red, 2}, {Colour::Green, 1}, {Colour::Yellow, 3}, {Colour::Orange, 4}, {Colour::Violet, 5},
};
}  // namespace

void indicatg::each_frame() {
  ludomanager* m = ludomanager::find(world(), refs_, "indicatg");
  eng::Node* dice = refs_.need(*this, bd, "bd");
  if (!m || !dice) return;
  eng::Vec3 at = world_position(*dice);
  // Six children: the board has orange and violet corners, and a child for each.
  const int shown = node().child_count() >= 6 ? 6 : 4;
  for (int k = 0; k < shown; ++k) {
    const IndicatorRow& row = kIndicatorRows[k];
    // With the dice on red's corner, row 1 shows child 2 and hides 0, 1 and 3. Should two corners
    // coincide, the later row wins.
    if (!same_position(at, m->corner(row.corner))) continue;
    if (eng::Node* c = refs_.child(*this, node(), row.on)) c->set_active(true);
    for (int i = 0; i < shown; ++i)
      if (i != row.on)
        if (eng::Node* c = refs_.child(*this, node(), i)) c->set_active(false);
  }
}

// ---------------------------------------------------------------- markers

const MarkerTraits kMarkerBlue{"indicatb", true, -1, 12.f, 12.f};
const MarkerTraits kMarkerRed{"indicatr", false, 10, 19.f, 30.f};
const MarkerTraits kMarkerYellow{"indicaty", false, 10, 19.f, 30.f};

// The first pass heads for square 1 from wherever the object stands; restart puts later passes on
// square 0.
void PathMarker::started() {
  cwaypt_ = 1;
  spd_ = traits_->start_speed;
  stop_ = 0;
}

void PathMarker::each_step() {
  if (traits_->each_step) run(world().clock().step_length());
}

void PathMarker::each_frame() {
  if (traits_->each_step) return;
  eng::Node* g = gate();
  if (g && g->is_active()) run(world().clock().unscaled_delta());
}

eng::Node* PathMarker::square(int i) {
  if (i >= 0 && i < static_cast<int>(gg.size())) {
    if (eng::Node* s = gg[static_cast<std::size_t>(i)].get()) return s;
  }
  refs_.report(*this, "square " + std::to_string(i));
  return nullptr;
}

void PathMarker::restart() {
  stop_ = 0;
  cwaypt_ = 0;
  if (eng::Node* s0 = square(0)) node().set_position(s0->position());
  spd_ = traits_->restart_speed;
}

void PathMarker::run(float seconds) {
  int end = traits_->end < 0 ? static_cast<int>(gg.size()) - 1 : traits_->end;
  // Where the traits ask for the last square, an empty list gives -1 and a single square 0; both
  // stop here, as a path needs two.
  eng::Node* end_sq = end >= 1 ? square(end) : nullptr;
  if (!end_sq) {
    if (end < 1) refs_.report(*this, "squares (at least two)");
    return;
  }
  eng::Node& me = node();
  const eng::Vec3 end_at = world_position(*end_sq);
  eng::Vec3 at = world_position(me);
  if (!same_position(at, end_at)) {
    eng::Node* target = square(cwaypt_);
    if (!target) return;
    eng::Vec3 target_at = world_position(*target);
    if (same_position(at, target_at)) {
      ++cwaypt_;
      spd_ -= 0.05f;
      if (!(target = square(cwaypt_))) return;
      target_at = world_position(*target);
    }
    // A marker that has lost all its speed short of the end starts its pass again.
    if (spd_ <= 0.f) return restart();
    at = move_towards(at, target_at, spd_ * seconds);
    me.set_position(at);
    // Speed falls by run, not by time: from 12, with no square passed, it is gone after about 480
    // runs.
    spd_ -= 0.025f;
  }
  // The end is tested before the speed, so a marker that arrives with its last speed still rests.
  // The arriving run counts as the first of the 50.
  if (same_position(at, end_at)) {
    if (++stop_ == kRest) restart();
  } else if (spd_ <= 0.f) {
    restart();
  }
}

// ---------------------------------------------------------------- arrows

void aroow::each_frame() {
  struct Pair {
    eng::Ref<eng::Node>* follows;
    eng::Ref<eng::Node>* arrow;
    const char* follows_name;
    const char* arrow_name;
  };
  const Pair pairs[] = {{&bd, &ba, "bd", "ba"}, {&rd, &ra, "rd", "ra"}, {&gd, &ga, "gd", "ga"}, {&yd, &ya, "yd", "ya"}};
  for (const Pair& p : pairs) {
    eng::Node* f = refs_.need(*this, *p.follows, p.follows_name);
    eng::Node* a = refs_.need(*this, *p.arrow, p.arrow_name);
    if (f && a) a->set_active(f->is_active());
  }
}

// The board stays until the world replaces the scene; a request already pending wins over this
// one.
void aroow::menura() { world().request_scene(scene::kMenu); }

}  // namespace ludo
