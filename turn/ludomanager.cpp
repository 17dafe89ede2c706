/*
 * Keeps the shared state of a match: which colour holds the dice, who has finished, the capture
 * counts on screen and the look of the pieces. created() enters the object in its world's slot,
 * where find() looks it up, and started() resets the match and sets the dice corners. The class
 * stores no current colour: the dice's position is the turn, written by serve() and read back by
 * on_turn() against the same corners. Accessors returning references into the per-colour fields
 * let the rest loop over colours.
 */
#include "turn/ludomanager.hpp"

#include "eng/world.hpp"
#include "turn/board_set.hpp"
#include "turn/piece_base.hpp"
#include "turn/admob.hpp"

namespace ludo {

// The failure path of find(), which returns this null straight to its caller.
ludomanager* ludomanager::missing(eng::World& w, MissingRefs& refs, const char* who) {
  refs.report_once(w, "match manager", std::string("scene (") + who + ")", "no match manager");
  return nullptr;
}

// ---------------------------------------------------------------- per colour

ludomanager::NodeList& ludomanager::list(Colour c) { return by_colour(c, b, r, g, y, o, v); }

ludomanager::NodeList& ludomanager::path(Colour c) { return by_colour(c, ggb, ggr, ggg, ggy, ggo, ggv); }

eng::Vec3& ludomanager::corner(Colour c) { return by_colour(c, bpos, rpos, gpos, ypos, opos, vpos); }

bool& ludomanager::rolled(Colour c) { return by_colour(c, sbgo, srgo, sggo, sygo, sogo, svgo); }

bool& ludomanager::finished(Colour c) { return by_colour(c, myb, myr, myg, myy, myo, myv); }

bool ludomanager::absent(Colour c) const {
  switch (c) {
    case Colour::Green: return midavatnahig;
    case Colour::Yellow: return midavatnahiy;
    case Colour::Orange: return midavatnahio;
    case Colour::Violet: return midavatnahiv;
    default: return false;
  }
}

// Rows are the capturer, columns the captured: red capturing green is rows[1][2], the label rgt.
// The diagonal is null, so callers must rule out equal colours before dereferencing.
eng::Ref<eng::UiLabel>* ludomanager::tally(Colour x, Colour yy) {
  using C = Colour;
  eng::Ref<eng::UiLabel>* rows[6][6] = {
      /* b */ {nullptr, &brt, &bgt, &byt, &bot, &bvt},
      /* r */ {&rbt, nullptr, &rgt, &ryt, &rot, &rvt},
      /* g */ {&gbt, &grt, nullptr, &gyt, &got, &gvt},
      /* y */ {&ybt, &yrt, &ygt, nullptr, &yot, &yvt},
      /* o */ {&obt, &ort, &ogt, &oyt, nullptr, &ovt},
      /* v */ {&vbt, &vrt, &vgt, &vyt, &vot, nullptr},
  };
  // Pins only the two ends; the table also needs red, green, yellow and orange to be 1 to 4 in
  // that order.
  static_assert(static_cast<int>(C::Blue) == 0 && static_cast<int>(C::Violet) == 5);
  return rows[static_cast<int>(x)][static_cast<int>(yy)];
}

// Gives no colour when the dice is gone or stands on none of the tested corners. If two corners
// coincide, the earlier colour in `order` wins.
std::optional<Colour> ludomanager::on_turn(std::span<const Colour> order) const {
  eng::Node* dice = bd.get();
  if (!dice) return std::nullopt;
  eng::Vec3 at = dice->position();
  // corner() is non-const because it hands out a writable reference; here it is only read.
  auto* self = const_cast<ludomanager*>(this);
  for (Colour c : order)
    if (same_position(at, self->corner(c))) return c;
  return std::nullopt;
}

// ---------------------------------------------------------------- lifecycle

void ludomanager::created() {
  admob* a = admob::find(world(), refs_, "match manager");
  if (a) {
    a->owin.clear();
    a->qwin = 0;
  }
  ludoinstance(world()) = this;
  // Without an admob the flag keeps the value it already had.
  if (a) vsone = a->vsone;
}

void ludomanager::started() {
  eng::Node* dice = bd.get();
  // Looked up once here so that serve() can enable the tap area without searching the dice each
  // time.
  bdcol = dice ? dice->find<eng::BoxArea>() : nullptr;
  if (admob* a = admob::find(world(), refs_, "match manager")) {
    a->zero_scores();
    a->owin.clear();
    a->qwin = 0;
  }
  // The absent flags are not reset here, so whatever was set before the start still decides who is
  // skipped.
  myb = myr = myg = myy = myv = myo = false;

  // The corners of the scene's board set (a four-colour board's for any other scene); a
  // four-colour set leaves orange's and violet's as they are.
  const BoardSet set = board_set_of(world().scene_name()).value_or(BoardSet::S2);
  for (int i = 0; i < colour_count(set); ++i) corner(kAllColours[static_cast<std::size_t>(i)]) = dice_corner(set, kAllColours[static_cast<std::size_t>(i)]);

  sbgo = srgo = sggo = sygo = sogo = svgo = false;
  // Reset together with the count, because walk_ended() derives the flag from it: with a leftover
  // count of 1, a new walk would go to 2 and back to 1, and goback would stay true.
  goback = false;
  walks = 0;
}

void ludomanager::destroying() {
  // A manager created later has already overwritten the slot and must stay registered.
  if (ludoinstance(world()).names(this)) ludoinstance(world()).reset();
  node().destroy();
}

// ---------------------------------------------------------------- hand-over

bool ludomanager::skipped(Colour c) { return finished(c) || absent(c); }

// Moving the dice to the corner is what makes it this colour's turn for on_turn(). Only this
// colour's rolled flag is cleared; the others stay as they are.
void ludomanager::serve(Colour c) {
  if (eng::Node* dice = bd.get()) dice->set_position(corner(c));
  rolled(c) = false;
  if (eng::BoxArea* col = bdcol.get()) col->set_enabled(true);
}

void ludomanager::hand_over(std::span<const Colour> cycle, std::string s) {
  // One test per colour in cycle order; a skip passes the letter on to the next
  // test. Blue is last: finished, it sends the letter round once more. A second
  // round that finds nobody ends the call with nothing changed.
  const Colour last = cycle.back();
  // Two passes let a letter that starts late in the cycle wrap round. In the order g, r, y, b,
  // with yellow and blue finished and green absent, "y" passes to blue, then to green in the
  // second pass, then to red, who is served.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i + 1 < cycle.size(); ++i) {
      Colour c = cycle[i];
      if (s != letter(c)) continue;
      if (skipped(c)) {
        s = letter(cycle[i + 1]);
        continue;
      }
      serve(c);
      return;
    }
    // Reached with a letter that belongs to no colour of the cycle, so an unknown letter moves
    // nothing.
    if (s != letter(last)) return;
    // Testing finished() alone is enough for blue, since absent() is false for it.
    if (!finished(last)) {
      serve(last);
      return;
    }
    s = letter(cycle.front());
  }
}

void ludomanager::damdam2(const std::string& s) { hand_over(kCycle4, s); }
void ludomanager::damdam(const std::string& s) { hand_over(kCycle6, s); }

// ---------------------------------------------------------------- kill tally

void ludomanager::refreshkilldata() {
  admob* a = admob::find(world(), refs_, "kill tally");
  if (!a) return;
  using C = Colour;
  static constexpr C four[] = {C::Blue, C::Red, C::Green, C::Yellow};
  for (C x : four)
    for (C yy : four) {
      // Must come before the dereference below, as tally() returns null for equal colours.
      if (x == yy) continue;
      if (eng::UiLabel* t = tally(x, yy)->get()) t->set_text(std::to_string(*a->score(x, yy)));
    }
}

void ludomanager::refreshkilldata2() {
  admob* a = admob::find(world(), refs_, "kill tally");
  if (!a) return;
  // Texts in their declaration order: rows b, r, g, y, o, v, columns b, r, g, y, o, v.
  for (Colour x : kAllColours)
    for (Colour yy : kAllColours) {
      if (x == yy) continue;
      if (eng::UiLabel* t = tally(x, yy)->get()) t->set_text(std::to_string(*a->score(x, yy)));
    }
}

// ---------------------------------------------------------------- looks

void ludomanager::switch_looks(std::span<const Colour> colours) {
  // The indicator: with child, without child, hidden, with child again.
  if (eng::Node* ind = token2.get()) {
    eng::Node* child = ind->child(0);
    if (child && child->is_active()) {
      child->set_active(false);
    } else if (!ind->is_active()) {
      ind->set_active(true);
    } else {
      if (child) child->set_active(true);
      ind->set_active(false);
    }
  }

  // The pieces' looks, decided on blue piece 1 alone.
  eng::Node* first = b.empty() ? nullptr : b[0].get();
  // Without blue piece 1 there is nothing to decide the step by, so no piece changes; the
  // indicator has been handled by then.
  if (!first) return;
  eng::Node* f12 = tree::z12(*first);
  eng::Node* f110 = tree::z110(*first);
  // Successive calls run ToC, ToA, ToB and round again. ToC turns z12 on, which selects ToA; ToA
  // turns z12 off but leaves z110 on, which selects ToB; ToB turns both off, which selects ToC.
  // The step is fixed before the loop because the loop changes blue piece 1 too.
  enum { ToB, ToC, ToA } step;
  if (f12 && f12->is_active())
    step = ToA;
  else if (f110 && f110->is_active())
    step = ToB;
  else
    step = ToC;

  for (int i = 0; i < 4; ++i)
    for (Colour c : colours) {
      NodeList& l = list(c);
      // Short lists and pieces that are gone yield null and are passed over.
      eng::Node* p = i < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(i)].get() : nullptr;
      if (!p) continue;
      eng::Node* n11 = tree::z11(*p);
      eng::Node* n110 = tree::z110(*p);
      eng::Node* n12 = tree::z12(*p);
      auto set = [](eng::Node* n, bool on) {
        if (n) n->set_active(on);
      };
      switch (step) {
        case ToA:  // from C: z11 back on, z110 left as it is
          set(n11, true);
          set(n12, false);
          break;
        case ToB:
          set(n11, true);
          set(n110, false);
          set(n12, false);
          break;
        case ToC:
          set(n11, false);
          set(n110, true);
          set(n12, true);
          break;
      }
    }
}

void ludomanager::changeToken() {
  static constexpr Colour four[] = {Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow};
  switch_looks(four);
}

void ludomanager::changeToken2() {
  static constexpr Colour six[] = {Colour::Blue, Colour::Red, Colour::Green,
                                   Colour::Yellow, Colour::Orange, Colour::Violet};
  // Empty orange and violet lists are passed over, so with only the other four colours' pieces
  // this does the same as changeToken().
  switch_looks(six);
}

}  // namespace ludo
