/*
 * Runs a colour's turn at the dice, from the prompt to the choice of a piece. The step and tap
 * handlers start a roll for the colour on whose corner the dice stands. The roll routine draws a
 * value, adjusts it by that colour's path indices, plays the animation and then evaluates the
 * result: the turn passes, one piece is marked as chosen, or several are opened to a tap. While
 * the dice's own collider is enabled a roll is awaited; it gates the pulse, the prompt and the
 * automatic roll, and starting a roll disables it.
 */
#include "turn/dice.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <vector>

#include "eng/view.hpp"
#include "eng/world.hpp"
#include "turn/ludomanager.hpp"

namespace ludo {

namespace {

using C = Colour;

// ---------------------------------------------------------------- colour orders

constexpr std::array<C, 6> kTurnOrder{C::Blue, C::Red, C::Green, C::Yellow, C::Orange, C::Violet};
constexpr std::array<C, 6> kProgressOrder{C::Blue, C::Green, C::Red, C::Yellow, C::Orange, C::Violet};
constexpr std::array<C, 6> kColliderOrder{C::Green, C::Yellow, C::Red, C::Blue, C::Orange, C::Violet};

// A four-colour set takes the first four entries, so orange and violet must stay the last two of
// each order. The span points into the array passed in, which must outlive it.
std::span<const C> first(const std::array<C, 6>& order, int n) {
  return std::span<const C>(order.data(), static_cast<std::size_t>(n));
}

}  // namespace

// Entry v - 1 belongs to value v. Both the end of the roll and the dice model are taken from this
// table, so a changed row changes the two together.
constexpr std::array<eng::Vec3, 6> kFaceTable{{{90, 0, 0}, {90, 270, 0}, {0, 180, 0}, {90, 180, 0}, {0, 0, 0}, {90, 90, 0}}};

// A value outside 1 to 6 is clamped: 0 gives the rotation of 1, and 9 that of 6.
eng::Vec3 face_angles(int v) { return kFaceTable[static_cast<std::size_t>(std::clamp(v, 1, 6) - 1)]; }

const std::array<eng::Vec3, 6>& dice_faces() {
  // The table turns six different faces toward the camera, so the model always exists.
  static const std::array<eng::Vec3, 6> faces = eng::DiceMesh::faces_shown_by(kFaceTable).value();
  return faces;
}

namespace {

// ---------------------------------------------------------------- evaluation

enum class Kind : std::uint8_t { M, Yard, Home, Over };

// A row matches when the kinds of all four pieces and the roll being a six or not agree exactly.
// With home index 57, indices 57, 10, 10, 0 and a roll of 4 give Home, M, M, Yard: the first row,
// so piece 3 moves and not piece 2.
struct TieRow {
  bool six;
  std::array<Kind, 4> kinds;
  int chosen;  // piece 1..4
};

// Arrangements in which another piece of the same stack leaves it.
constexpr std::array<TieRow, 15> kTieBreak{{
    {false, {Kind::Home, Kind::M, Kind::M, Kind::Yard}, 3},
    {false, {Kind::Home, Kind::M, Kind::M, Kind::Over}, 3},
    {false, {Kind::Over, Kind::M, Kind::M, Kind::Yard}, 3},
    {false, {Kind::M, Kind::Home, Kind::M, Kind::Yard}, 3},
    {false, {Kind::M, Kind::Over, Kind::M, Kind::Home}, 3},
    {false, {Kind::M, Kind::Over, Kind::M, Kind::Yard}, 3},
    {false, {Kind::M, Kind::M, Kind::Home, Kind::Yard}, 2},
    {false, {Kind::M, Kind::M, Kind::Over, Kind::Yard}, 2},
    {false, {Kind::M, Kind::M, Kind::Yard, Kind::Home}, 2},
    {false, {Kind::M, Kind::M, Kind::Yard, Kind::Over}, 2},
    {true, {Kind::M, Kind::M, Kind::M, Kind::Over}, 2},
    {true, {Kind::M, Kind::M, Kind::Over, Kind::M}, 2},
    {true, {Kind::M, Kind::Over, Kind::M, Kind::Home}, 3},
    {true, {Kind::Over, Kind::M, Kind::M, Kind::Home}, 3},
    {true, {Kind::Over, Kind::M, Kind::M, Kind::Over}, 3},
}};

}  // namespace

// ---------------------------------------------------------------- the traits table

namespace dice_traits {
using P = DiceTraits::Progress;
using L = DiceTraits::Looks;
// C++20 wants the designators in the order in which DiceTraits declares its fields. A field left
// out takes its default; looks has no initialiser there, so every row names it.
const DiceTraits Dice{.name = "Dice", .set = BoardSet::S2, .stop_routines_on_destroy = false,
                      .looks = L::None, .blue_done = DiceTraits::BlueDone::BluePieceMark};
const DiceTraits sbd2{.name = "sbd2", .set = BoardSet::S2, .start_clears_pieces = false,
                      .looks = L::None, .blue_done = DiceTraits::BlueDone::BluePieceMark, .clears_chosen = true};
const DiceTraits sbd2n{.name = "sbd2n", .set = BoardSet::S2n, .progress = P::Labels, .has_counter = false,
                       .plain_roll_sound = true, .prompt_always = true, .looks = L::ToggleZ11};
const DiceTraits sbd2s{.name = "sbd2s", .set = BoardSet::S2s, .progress = P::Labels, .has_counter = false,
                       .plain_roll_sound = true, .prompt_always = true, .looks = L::ToggleZ11,
                       .blue_done = DiceTraits::BlueDone::BluePieceMark};
// The only row with the free-track yard help: it draws up to seven or three times for a six where
// the others toss a coin for one redraw.
const DiceTraits sbd2sh{.name = "sbd2sh", .set = BoardSet::S2sh, .looks = L::ToggleZ11,
                        .yard_help = DiceTraits::YardHelp::FreeTrack};
const DiceTraits sbd2gol{.name = "sbd2gol", .set = BoardSet::S2gol, .looks = L::ToggleZ11};
// Progress None makes progress_display() return at once, so this class needs neither bars nor
// labels.
const DiceTraits sbdgol{.name = "sbdgol", .set = BoardSet::Gol, .progress = P::None, .has_counter = false,
                        .pulse_from = 0.25f, .pulse_to = 0.2f, .looks = L::SwapZ11Z12,
                        .log_blue_tap = true, .roll_scale = 0.3f, .spins = 5, .rest_scale = 0.2f};
const DiceTraits lsbdgol{.name = "lsbdgol", .set = BoardSet::LsGol, .progress = P::Labels,
                         .looks = L::SwapZ11Z12, .roll_scale = 0.5f, .spins = 5, .rest_scale = 0.25f};
}  // namespace dice_traits

// ---------------------------------------------------------------- fields per colour

DiceController::DiceController(const DiceTraits& t) : traits_(&t) {}

// The fields are passed as blue, red, green, yellow, orange, violet, here and in the three
// functions below. A reference comes back because callers assign through it.
std::uint8_t& DiceController::six_count(Colour c) { return by_colour(c, ptb, ptr, ptg, pty, pto, ptv); }

bool& DiceController::auto_roll(Colour c) { return by_colour(c, onoffb, onoffr, onoffg, onoffy, onoffo, onoffv); }

eng::Ref<eng::UiLabel>& DiceController::label(Colour c) { return by_colour(c, bp, rp, gp, yp, op, vp); }

eng::Ref<eng::UiPicture>& DiceController::bar(Colour c) { return by_colour(c, bimg, rimg, gimg, yimg, oimg, vimg); }

std::span<const Colour> DiceController::colours() const { return first(kTurnOrder, colour_count(traits_->set)); }

// A number outside 1 to 4 gives 0, which is also the index of a piece in its yard.
std::int32_t DiceController::path_index_copy(int piece) const {
  switch (piece) {
    case 1: return r1;
    case 2: return r2;
    case 3: return r3;
    case 4: return r4;
    default: return 0;
  }
}

// ---------------------------------------------------------------- helpers

ludomanager* DiceController::manager() {
  return ludomanager::find(world(), refs_, traits_->name);
}

PieceBase* DiceController::piece(Colour c, int index) {
  ludomanager* m = manager();
  return m ? piece_in(*m, c, index) : nullptr;
}

PieceBase* DiceController::piece_in(ludomanager& m, Colour c, int index) {
  // The lookup runs for every piece in every step: keep what it found while that piece lives,
  // and answer at once while the tree is as it was (the lists change only with it).
  PieceCache* slot = index >= 0 && index < 4 ? &piece_cache_[static_cast<std::size_t>(c) * 4 + static_cast<std::size_t>(index)] : nullptr;
  std::uint64_t tree = world().tree_revision();
  // The stored answer may be null: a piece found to lack its class is answered as missing, with no
  // new search, until the tree's revision or the manager changes.
  if (slot && slot->tree == tree && slot->manager == &m) return slot->found;
  auto& l = m.list(c);
  eng::Node* n = index < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(index)].get() : nullptr;
  // The tree has changed but the list still holds the same node, so a live piece found on it
  // before is still the answer and just the slot's stamps are renewed.
  if (slot && n && slot->node == n)
    if (PieceBase* known = slot->piece.get()) {
      slot->tree = tree;
      slot->manager = &m;
      slot->found = known;
      return known;
    }
  PieceBase* p = n ? piece_of(*n, traits_->set, c) : nullptr;
  if (slot) *slot = {n, eng::Ref<PieceBase>(p), tree, &m, p};
  if (!p)
    refs_.report_once(world(), "piece class", std::string("scene (") + traits_->name + ")",
                      std::string("piece ") + std::to_string(index + 1) + " of " + std::string(colour_name(c)) +
                          " lacks its piece class");
  return p;
}

// The upper bound is passed as hi + 1 because int_between leaves it out: draw(1, 6) asks for 1 up
// to, but not including, 7.
int DiceController::draw(int lo, int hi) { return world().random().int_between(lo, hi + 1); }

// The dice's position is the record of whose turn it is; no field here holds the colour on turn.
// Moving the dice to another corner therefore hands over the turn.
bool DiceController::on_corner(Colour c) {
  ludomanager* m = manager();
  return m && same_position(node().position(), m->corner(c));
}

std::optional<Colour> DiceController::current_colour() {
  for (Colour c : first(kProgressOrder, colour_count(traits_->set)))
    if (on_corner(c)) return c;
  return std::nullopt;
}

// When the mark is read from the piece, a missing first blue piece or piece class counts as not
// finished.
bool DiceController::blue_finished() {
  ludomanager* m = manager();
  if (!m) return false;
  if (traits_->blue_done == DiceTraits::BlueDone::MatchFlag) return m->myb;
  eng::Node* blue1 = m->b.empty() ? nullptr : m->b[0].get();
  PieceBase* p = blue1 ? piece_of(*blue1, traits_->set, Colour::Blue) : nullptr;
  return p && p->blue_mark();
}

// Asks about the set's own colours only. Without a manager the answer is false, which leaves the
// cap on sixes in force.
bool DiceController::plays_alone(Colour x) {
  ludomanager* m = manager();
  if (!m) return false;
  for (Colour c : colours())
    if (c != x && !m->finished(c) && !m->absent(c)) return false;
  return true;
}

void DiceController::disable_piece_colliders() {
  ludomanager* m = manager();
  if (!m) return;
  for (int i = 0; i < 4; ++i)
    for (Colour c : first(kColliderOrder, colour_count(traits_->set))) {
      auto& l = m->list(c);
      eng::Node* n = i < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(i)].get() : nullptr;
      if (!n) continue;
      if (eng::Collider* col = piece_collider(*n, piece_collider_of(traits_->set))) col->set_enabled(false);
    }
}

// ---------------------------------------------------------------- start and steps

void DiceController::started() {
  for (Colour c : colours()) six_count(c) = 0;
  bdcol = node().find<eng::BoxArea>();
  world().device().keep_awake(true);
  pt = 5;
  // With this trait off, the piece colliders and the rolled flags keep the state they already
  // have.
  if (traits_->start_clears_pieces) {
    disable_piece_colliders();
    if (ludomanager* m = manager())
      for (Colour c : colours()) m->rolled(c) = false;
  }
  for (Colour c : colours()) auto_roll(c) = true;
}

// A colour's progress is the sum of its path indices over the pieces in play times the home index.
// With home index 57, four pieces with a sum of 114 give 11400 / 228 = 50%. One piece in play at
// 19 gives 33.3, shown as 33%, since the label drops the fraction.
void DiceController::progress_display() {
  if (traits_->progress == DiceTraits::Progress::None) return;
  ludomanager* m = manager();
  for (Colour c : first(kProgressOrder, colour_count(traits_->set))) {
    // The pieces in play: a piece taken out (a computer colour's first three, an absent colour's
    // four) is parked at home but is no progress of its colour.
    int sum = 0, in_play = 0;
    for (int i = 0; i < 4; ++i)
      if (PieceBase* p = m ? piece_in(*m, c, i) : nullptr; p && p->node().active_flag()) {
        sum += p->cwaypt;
        ++in_play;
      }
    const int all_home = in_play * home_index(traits_->set);
    // A colour with no piece in play, or a missing manager, shows 0 and avoids a division by zero.
    float v = all_home > 0 ? static_cast<float>(sum) * 100.f / static_cast<float>(all_home) : 0.f;
    // One counter serves all colours, so after the loop it holds the value of the last colour in
    // the order.
    if (traits_->has_counter) counter = v;
    if (traits_->progress == DiceTraits::Progress::BarsAndLabels)
      if (eng::UiPicture* img = bar(c).get()) img->set_fill(v / 100.f);
    if (eng::UiLabel* t = label(c).get()) {
      // Every step: the text is made only when it changes.
      char buf[16];
      // The writable end is one short of the buffer, which leaves room for the percent sign.
      char* end = std::to_chars(buf, buf + sizeof buf - 1, static_cast<int>(v)).ptr;
      *end++ = '%';
      if (std::string_view(buf, std::size_t(end - buf)) != t->text()) t->set_text(std::string(buf, end));
    }
  }
}

void DiceController::each_step() {
  progress_display();
  for (Colour c : colours()) {
    // Read anew for each colour: onoffhelp() disables the collider when it starts a roll, and that
    // keeps a second roll from starting in the same step.
    eng::BoxArea* col = bdcol.get();
    if (auto_roll(c) && col && col->enabled() && on_corner(c)) onoffhelp();
  }
}

void DiceController::onoffhelp() {
  ludomanager* m = manager();
  if (!m) return;
  for (Colour c : colours()) {
    if (!on_corner(c) || m->rolled(c) || m->goback) continue;
    if (eng::BoxArea* col = bdcol.get()) col->set_enabled(false);
    // Set before the roll starts; while it stays set, neither a step nor a tap rolls for this
    // colour again.
    m->rolled(c) = true;
    afterDiceClick();
    return;  // one roll per call
  }
}

void DiceController::tap_released() {
  ludomanager* m = manager();
  if (!m) return;
  for (Colour c : colours()) {
    // A tap counts only for a colour whose automatic roll is off; each_step() rolls for the
    // others.
    if (!on_corner(c) || m->rolled(c) || auto_roll(c) || m->goback) continue;
    if (traits_->log_blue_tap && c == C::Blue) world().log().line("at h");
    m->rolled(c) = true;
    afterDiceClick();
    return;  // one roll per tap
  }
}

void DiceController::afterDiceClick() {
  // Ends the pulse and the repeated prompt, and keeps each_step() from starting another roll
  // during this one.
  if (eng::BoxArea* col = bdcol.get()) col->set_enabled(false);
  myturnhelp = false;
  if (ludomanager* m = manager())
    if (eng::SoundSource* aud = m->aud.get()) {
      aud->set_clip(m->roll);
      if (traits_->plain_roll_sound)
        aud->play();
      else
        aud->play_once(aud->clip());
    }
  disable_piece_colliders();
  run(rotateMe());
}

void DiceController::after_frame() {
  eng::BoxArea* col = bdcol.get();
  if (!col || !col->enabled()) return;
  // The phase runs from 0 to 1 and back at three units a second, so a full pulse takes 2/3 of a
  // second.
  float p = eng::ping_pong(world().clock().now() * 3.f, 1.f);
  node().set_local_scale(eng::lerp_clamped(traits_->pulse_from, traits_->pulse_to, p));
  // Spaces the prompts: the flag is set with each one and cleared by waitAudio() after the clip's
  // length, so the prompt repeats for as long as the dice waits.
  if (myturnhelp) return;
  if (ludomanager* m = manager())
    if (eng::SoundSource* aud = m->aud.get()) {
      aud->set_clip(m->myturn);
      if (traits_->prompt_always || !aud->is_playing()) aud->play();
    }
  myturnhelp = true;
  run(waitAudio());
}

eng::Routine DiceController::waitAudio() {
  float len = 0.f;
  if (ludomanager* m = manager())
    if (m->myturn) len = m->myturn->seconds();
  // Without this a zero length would let the prompt restart almost at once, and an endless one
  // would silence it for good.
  if (!(len > 0.f) || !std::isfinite(len)) len = 1.f;  // a missing or silent clip
  co_await eng::seconds(len);
  myturnhelp = false;
}

void DiceController::destroying() {
  if (traits_->stop_routines_on_destroy) stop_routines();
}

// ---------------------------------------------------------------- toggles and looks

void DiceController::toggle(Colour c) {
  // A four-colour set ignores the orange and violet toggles.
  bool in_set = false;
  for (Colour s : colours()) in_set |= s == c;
  if (!in_set) return;
  ludomanager* m = manager();
  if (!m || m->vsone) return;
  auto_roll(c) = !auto_roll(c);
}

void DiceController::toglb() { toggle(C::Blue); }
void DiceController::toglr() { toggle(C::Red); }
void DiceController::toglg() { toggle(C::Green); }
void DiceController::togly() { toggle(C::Yellow); }
void DiceController::toglo() { toggle(C::Orange); }
void DiceController::toglv() { toggle(C::Violet); }

void DiceController::changeToken() {
  if (traits_->looks == DiceTraits::Looks::None) return;
  ludomanager* m = manager();
  if (!m) return;
  eng::Node* blue1 = m->b.empty() ? nullptr : m->b[0].get();
  eng::Node* first11 = blue1 ? tree::z11(*blue1) : nullptr;
  // Blue's first piece decides for all: every z11 layer gets the opposite of its state, so pieces
  // that differed agree again. If it is missing, shown is false and the layers are turned on.
  bool shown = first11 && first11->is_active();
  // Index by index: the z11 layer of every colour's piece first, then their z12.
  for (int i = 0; i < 4; ++i) {
    std::vector<eng::Node*> at;
    for (Colour c : colours()) {
      auto& l = m->list(c);
      if (eng::Node* n = i < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(i)].get() : nullptr) at.push_back(n);
    }
    for (eng::Node* n : at)
      if (eng::Node* n11 = tree::z11(*n)) n11->set_active(!shown);
    // z12 takes the state that z11 had, so a piece with both layers shows one of them.
    if (traits_->looks == DiceTraits::Looks::SwapZ11Z12)
      for (eng::Node* n : at)
        if (eng::Node* n12 = tree::z12(*n)) n12->set_active(shown);
  }
}

// ---------------------------------------------------------------- the roll

void DiceController::chosePos() {
  // Copies the path indices of the colour on turn into r1 to r4, which the yard help and the
  // versus-mode rules in rotateMe() read. A piece that isn't found leaves its old copy in place.
  for (Colour c : first(kProgressOrder, colour_count(traits_->set))) {
    if (!on_corner(c)) continue;
    std::int32_t* r[4] = {&r1, &r2, &r3, &r4};
    for (int i = 0; i < 4; ++i)
      if (PieceBase* p = piece(c, i)) *r[i] = p->cwaypt;
  }
}

// Stops at the first six, else keeps the last value drawn. Seven draws miss a six with a chance of
// (5/6)^7, about 28%; three draws miss it with about 58%.
std::uint8_t DiceController::help_draws(int up_to) {
  for (int k = 0; k < up_to; ++k) {
    pt = static_cast<std::uint8_t>(draw(1, 6));
    if (pt == 6) return 6;
  }
  return pt;
}

// For a colour with all four pieces in the yard, where nothing but a six can move. The coin keeps
// the value half of the time and otherwise draws once more, so a non-six becomes a six with a
// chance of 1/2 * 1/6 = 1/12.
std::uint8_t DiceController::pt_help_type1() {
  if (pt == 6) return 6;
  if (traits_->yard_help == DiceTraits::YardHelp::FreeTrack) return help_draws(7);
  if (draw(0, 1) == 1) return pt;
  pt = static_cast<std::uint8_t>(draw(1, 6));
  return pt;
}

// For a colour with only some pieces in the yard. The coin rule is the same as above; the
// free-track rule gets three draws instead of seven.
std::uint8_t DiceController::pt_help_type2() {
  if (pt == 6) return 6;
  if (traits_->yard_help == DiceTraits::YardHelp::FreeTrack) return help_draws(3);
  if (draw(0, 1) == 1) return pt;
  pt = static_cast<std::uint8_t>(draw(1, 6));
  return pt;
}

eng::Routine DiceController::rotateMe() {
  co_await eng::end_of_frame();
  // Checked after the wait, as the manager may be gone by then. Without one, no value is drawn and
  // no evaluation follows.
  if (!manager()) co_return;

  // The value.
  pt = static_cast<std::uint8_t>(draw(1, 6));
  chosePos();
  if (pt != 6) {
    const std::int32_t r[4] = {r1, r2, r3, r4};
    int yard = 0, free_track = 0;
    for (std::int32_t i : r) {
      yard += i == 0;
      free_track += i >= 1 && i <= 50;
    }
    // Pieces at index 1 to 50 count as free track here. Indices 0, 0, 52, 56 give yard 2 and
    // free_track 0, so the second help applies; with a piece at 30 there is just an even chance of
    // one plain redraw.
    if (traits_->yard_help == DiceTraits::YardHelp::FreeTrack) {
      if (yard == 4)
        pt = pt_help_type1();
      else if (yard > 0 && free_track == 0)
        pt = pt_help_type2();
      else if (yard > 0 && draw(0, 1) == 0)
        pt = static_cast<std::uint8_t>(draw(1, 6));
    } else {
      if (yard == 4)
        pt = pt_help_type1();
      else if (yard > 0)
        pt = pt_help_type2();
    }
  }
  std::optional<Colour> x = current_colour();
  if (x)
    for (Colour c : colours())
      if (c != *x) six_count(c) = 0;
  // A colour left to play on its own would keep its count for ever, and a piece
  // still in its yard could then never come out: no cap while it plays alone.
  if (x && plays_alone(*x)) six_count(*x) = 0;
  if (pt == 6) {
    bool capped = false;
    // When a colour is on turn the others were set to 0 above, so this tests its count alone.
    // After two counted sixes a third becomes a fresh draw from 1 to 5.
    for (Colour c : colours()) capped |= six_count(c) >= 2;
    if (capped) pt = static_cast<std::uint8_t>(draw(1, 5));
  }
  if (pt == 6 && x) ++six_count(*x);
  if (ludomanager* m = manager(); m && m->vsone && x) {
    if (*x == C::Blue) {
      // Blue's second chance at a six: a plain draw followed by this one gives a six in 11 of 36
      // cases instead of 6 of 36.
      if (pt != 6) pt = static_cast<std::uint8_t>(draw(1, 6));
    } else if (pt == 6 && r4 > 0) {
      // The other colours are judged by r4 alone, as their first three pieces are out of play.
      // Once piece 4 has left the yard, a six is drawn again.
      pt = static_cast<std::uint8_t>(draw(1, 6));
    } else if (pt + r4 == home_index(traits_->set)) {
      // The roll would bring piece 4 exactly home, as a 3 does from 54 with home index 57. It is
      // drawn again while blue has not finished, though the same number may come up.
      if (!blue_finished()) pt = static_cast<std::uint8_t>(draw(1, 6));
    } else if (blue_finished()) {
      pt = static_cast<std::uint8_t>(draw(1, 6));
    }
  }
  // Comes after all the draws, so a forced value overrides the cap and the versus-mode rules as
  // well.
  if (bbb != 0) pt = bbb;
  // The value is fixed: one line, so that a run can be checked against its pictures.
  world().log().line("roll " + std::string(x ? letter(*x) : "-") + " " + std::to_string(pt));
  // AfterDiceRoll() sets these flags but never clears them, so one left from the last roll would
  // choose or offer a piece again.
  sgle = b1b = b2b = b3b = b4b = b1a = b2a = b3a = b4a = false;
  if (traits_->clears_chosen)
    if (ludomanager* m = manager())
      for (Colour c : {C::Blue, C::Red, C::Green, C::Yellow})
        for (auto& ref : m->list(c))
          if (eng::Node* n = ref.get())
            if (PieceBase* p = piece_of(*n, traits_->set, c)) p->amichose = false;

  // The animation: grow, spin, show the face, shrink.
  world().tweens().scale_to(node(), traits_->roll_scale, 0.04f);
  // Each wait lasts as long as the tween before it, so the steps follow one another without
  // overlap.
  co_await eng::seconds(0.04f);
  float d = 0.035f;
  for (int i = 0; i < traits_->spins; ++i) {
    int ax = draw(1, 360);
    int ay = draw(0, 359);
    int az = draw(0, 359);
    ugrot = eng::Vec3(static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(az));
    world().tweens().turn_to(node(), ugrot, d);
    co_await eng::seconds(d);
    // Each spin is 5 ms shorter than the one before: six take 35 + 30 + 25 + 20 + 15 + 10 = 135
    // ms. An eighth would have no time left.
    d -= 0.005f;
  }
  // A forced value above 6 has no face, and the dice then keeps the angles of its last spin.
  if (pt >= 1 && pt <= 6) world().tweens().turn_to(node(), face_angles(pt), 0.02f);
  co_await eng::seconds(0.02f);
  world().tweens().scale_to(node(), traits_->rest_scale, 0.2f);
  co_await eng::seconds(0.2f);
  AfterDiceRoll();
}

void DiceController::AfterDiceRoll() {
  // Counted before the manager is looked up, so a roll evaluated without one counts too.
  ++evaluations_;
  last_evaluation_frame_ = world().frames();
  ludomanager* m = manager();
  if (!m) return;
  const int E = home_index(traits_->set);
  const bool six_set = six_colour(traits_->set);

  // The colour on turn and its path indices.
  for (Colour c : first(kProgressOrder, colour_count(traits_->set))) {
    // The indices are read afresh, as frames have passed since chosePos() copied them.
    if (!on_corner(c)) continue;
    std::int32_t* r[4] = {&r1, &r2, &r3, &r4};
    for (int i = 0; i < 4; ++i)
      if (PieceBase* p = piece(c, i)) *r[i] = p->cwaypt;
    break;
  }
  const std::int32_t idx[4] = {r1, r2, r3, r4};
  bool movable[4];
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    // A piece in the yard needs a six, and one on its way may not pass home. With E = 57 a piece
    // at 54 can move 3 but not 4, and one at 57 can't move at all.
    movable[i] = (idx[i] == 0 && pt == 6) || (idx[i] >= 1 && idx[i] + pt <= E);
    count += movable[i];
  }

  // The colour on turn, tested in hand-over order from blue.
  static constexpr C act4[] = {C::Blue, C::Green, C::Red, C::Yellow};
  static constexpr C act6[] = {C::Blue, C::Orange, C::Green, C::Red, C::Violet, C::Yellow};
  std::optional<Colour> turn;
  for (Colour c : six_set ? std::span<const C>(act6) : std::span<const C>(act4))
    if (on_corner(c)) {
      turn = c;
      break;
    }

  // Rule 1: nothing can move; the turn passes to the next colour (blue when none is on turn).
  if (count == 0) {
    const std::string next(letter(turn ? (six_set ? next6(*turn) : next4(*turn)) : C::Blue));
    six_set ? m->damdam(next) : m->damdam2(next);
    return;
  }

  // What matters is whether all movable pieces share one index. With E = 57, indices 10, 10, 57, 0
  // and a roll of 4 leave pieces 1 and 2 on one square; with a six the yard piece can move too,
  // and the player must choose.
  bool one_square = true;
  int lowest = -1;
  for (int i = 0; i < 4; ++i) {
    if (!movable[i]) continue;
    if (lowest < 0)
      lowest = i;
    else if (idx[i] != idx[lowest])
      one_square = false;
  }
  bool* autos[4] = {&b1a, &b2a, &b3a, &b4a};
  bool* offers[4] = {&b1b, &b2b, &b3b, &b4b};
  if (one_square) {
    // Rule 2: one stack can move; take its lowest piece unless a listed arrangement says otherwise.
    std::array<Kind, 4> kinds{};
    for (int i = 0; i < 4; ++i) {
      // Tested before movable, so on a six a piece that may leave the yard is still Yard. No row
      // for a six contains Yard, so in that case the lowest piece is taken.
      if (idx[i] == 0)
        kinds[i] = Kind::Yard;
      else if (idx[i] == E)
        kinds[i] = Kind::Home;
      else if (movable[i])
        kinds[i] = Kind::M;
      else
        kinds[i] = Kind::Over;
    }
    int chosen = lowest;
    for (const TieRow& row : kTieBreak)
      if (row.six == (pt == 6) && row.kinds == kinds) {
        // The rows number the pieces from 1, the flag arrays from 0.
        chosen = row.chosen - 1;
        break;
      }
    *autos[chosen] = true;
  } else {
    // Rule 3: offer every movable piece.
    if (count == 4)
      sgle = true;
    else
      for (int i = 0; i < 4; ++i)
        if (movable[i]) *offers[i] = true;
  }

  // Act for the colour on turn.
  if (!turn) return;
  // sgle stands for an offer of all four pieces and is spread over the single flags here, so that
  // the loop below treats both cases alike.
  if (sgle) b1b = b2b = b3b = b4b = true;
  for (int i = 0; i < 4; ++i)
    if (*autos[i]) {
      // With one piece chosen the mark is all that is set: the return skips the colliders and
      // rings, so no tap is asked for.
      if (PieceBase* p = piece(*turn, i)) p->amichose = true;
      return;
    }
  auto& l = m->list(*turn);
  for (int i = 0; i < 4; ++i) {
    if (!*offers[i]) continue;
    eng::Node* n = i < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(i)].get() : nullptr;
    if (!n) continue;
    // The roll began with every piece collider disabled, so only the pieces offered here answer a
    // tap.
    if (eng::Collider* col = piece_collider(*n, piece_collider_of(traits_->set))) col->set_enabled(true);
    if (eng::Node* ring = tree::ring(*n)) ring->set_active(true);
  }
}

}  // namespace ludo
