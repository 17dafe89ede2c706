/*
 * Adapts the shared piece behaviour to two six-colour boards. The tables feed the walk rules, the
 * set rows copy a walk rule and view the square lists, and each class row points at its set row
 * and may bring its own walk. A second flag word per class, tested with has6, steers the overrides
 * below: they call the four-colour version or replace it, mainly in how winners are cleared,
 * recorded and logged.
 */
#include "pieces6/piece6.hpp"

#include <string>

#include "turn/admob.hpp"
#include "eng/world.hpp"
#include "turn/dice.hpp"

namespace ludo {

namespace walk_tables {
// The first eleven entries equal set 2's table. With stride 1 a walk from 76 goes 71, 70, 65, 63,
// 58 and so on, mixing shortcuts and single steps.
const std::array<std::pair<std::uint8_t, std::uint8_t>, 17> kTableA{{
    {5, 1}, {11, 6}, {13, 11}, {18, 13}, {24, 19}, {26, 24}, {31, 26}, {37, 32}, {39, 37},
    {44, 39}, {50, 45}, {52, 50}, {57, 52}, {63, 58}, {65, 63}, {70, 65}, {76, 71},
}};
// Each key is one higher than in kTableA, with the same target. With stride 2 a walk can step over
// a key: 8 goes to 6 and then 1, but 9 goes 7, 5, 3, 1.
const std::array<std::pair<std::uint8_t, std::uint8_t>, 17> kTableB{{
    {6, 1}, {12, 6}, {14, 11}, {19, 13}, {25, 19}, {27, 24}, {32, 26}, {38, 32}, {40, 37},
    {45, 39}, {51, 45}, {53, 50}, {58, 52}, {64, 58}, {66, 63}, {71, 65}, {77, 71},
}};
}  // namespace walk_tables

namespace walk_rules {
// The set rows below copy these rules by value, so they must stay defined above them:
// initialisation within a file runs from top to bottom.
const WalkRule single{{}, 1};
const WalkRule single_a{walk_tables::kTableA, 1};
const WalkRule double_b{walk_tables::kTableB, 2};
}  // namespace walk_rules

namespace {
using C = Colour;
constexpr C kBlue5[] = {C::Red, C::Green, C::Yellow, C::Orange, C::Violet};
constexpr C kRed5[] = {C::Blue, C::Green, C::Yellow, C::Orange, C::Violet};
constexpr C kGreen5[] = {C::Blue, C::Red, C::Yellow, C::Orange, C::Violet};
constexpr C kYellow5[] = {C::Blue, C::Red, C::Green, C::Orange, C::Violet};
constexpr C kOrange5[] = {C::Blue, C::Red, C::Green, C::Yellow, C::Violet};
constexpr C kViolet5[] = {C::Blue, C::Red, C::Green, C::Yellow, C::Orange};
// Any of the five other colours, by capturer (b r g y o v).
constexpr std::array<std::span<const Colour>, 6> kVictims6{
    std::span<const Colour>(kBlue5),   std::span<const Colour>(kRed5),    std::span<const Colour>(kGreen5),
    std::span<const Colour>(kYellow5), std::span<const Colour>(kOrange5), std::span<const Colour>(kViolet5)};

constexpr std::uint16_t at(std::initializer_list<int> counts) {
  std::uint16_t m = 0;
  for (int n : counts) m = static_cast<std::uint16_t>(m | (1u << n));
  return m;
}
// Absent by "plyr", b r g y o v: 2 plays b r; 3 adds g; 4 adds y; 5 adds o; 6 adds v.
constexpr std::array<std::uint16_t, 6> kAbsent6{0, 0, at({2}), at({2, 3}), at({2, 3, 4}), at({2, 3, 4, 5})};

// 100 is missing from the katta list, so a landing there captures nothing and plays no `katta`.
// The second pair of lists treats 83 the same way.
constexpr std::uint8_t kSafeGol[] = {2, 11, 20, 29, 38, 47, 56, 65, 74, 83, 92, 100};
constexpr std::uint8_t kKattaGol[] = {2, 11, 20, 29, 38, 47, 56, 65, 74, 83, 92};
constexpr std::uint8_t kSafeLs[] = {1, 9, 14, 22, 27, 35, 40, 48, 53, 61, 66, 74, 83};
constexpr std::uint8_t kKattaLs[] = {1, 9, 14, 22, 27, 35, 40, 48, 53, 61, 66, 74};

using Sc = SetRules::Scale;
using Or = SetRules::Orders;
}  // namespace

namespace set_rules {
const SetRules gol{.set = BoardSet::Gol, .dice = &dice_traits::sbdgol, .safe = kSafeGol, .katta = kKattaGol,
                   .orders = Or::FixedWithZ12, .absent_at = kAbsent6, .walk_seconds = 0.001f,
                   .walk = walk_rules::single, .shared_path = true, .home_early_exit = true,
                   .extra_roll_after_game_over = true, .tap_over = true, .victims = kVictims6};
const SetRules lsgol{.set = BoardSet::LsGol, .dice = &dice_traits::lsbdgol, .safe = kSafeLs, .katta = kKattaLs,
                     .orders = Or::ByName, .ring_order = -15, .nudge = true, .vs_from_persistent = true,
                     .absent_at = kAbsent6, .walk_seconds = 0.001f, .walk = walk_rules::single_a,
                     .home_early_exit = true, .extra_roll_after_game_over = true, .tap_over = true,
                     .victims = kVictims6};
}  // namespace set_rules

namespace piece_rows {
namespace {
namespace r = set_rules;
namespace w = walk_rules;
using B = BoardSet;
// These flags belong in the second word of a row. kWalkEndScale goes inside piece_class_row, and
// swapping the two would test unrelated bits.
constexpr std::uint32_t kBlue6 = kStartResetsWinners | kWinnerToOwin1;
}  // namespace
const Piece6Row sbgol{piece_class_row("sbgol", B::Gol, r::gol, C::Blue, kWalkEndScale), kBlue6};
const Piece6Row sogol{piece_class_row("sogol", B::Gol, r::gol, C::Orange), 0};
// Green's own walk overrides the set's: from 76 it steps to 71, while the other colours on this
// board step to 75.
const Piece6Row sggol{piece_class_row("sggol", B::Gol, r::gol, C::Green, 0, &w::single_a), kGreenDebugLine};
const Piece6Row srgol{piece_class_row("srgol", B::Gol, r::gol, C::Red), kCountDebugLine};
const Piece6Row svgol{piece_class_row("svgol", B::Gol, r::gol, C::Violet), 0};
const Piece6Row sygol{piece_class_row("sygol", B::Gol, r::gol, C::Yellow), 0};
// All six classes of this set name their own walk, so changing the walk in lsgol alters none of
// them. From 77 blue steps to 76, but orange, on double_b, jumps to 71.
const Piece6Row lsbgol{piece_class_row("lsbgol", B::LsGol, r::lsgol, C::Blue, kWalkEndScale, &w::single_a), kBlue6};
const Piece6Row lsogol{piece_class_row("lsogol", B::LsGol, r::lsgol, C::Orange, 0, &w::double_b), 0};
const Piece6Row lsggol{piece_class_row("lsggol", B::LsGol, r::lsgol, C::Green, 0, &w::single_a), kGreenDebugLine};
const Piece6Row lsrgol{piece_class_row("lsrgol", B::LsGol, r::lsgol, C::Red, 0, &w::single_a), 0};
const Piece6Row lsvgol{piece_class_row("lsvgol", B::LsGol, r::lsgol, C::Violet, 0, &w::double_b), 0};
const Piece6Row lsygol{piece_class_row("lsygol", B::LsGol, r::lsgol, C::Yellow, 0, &w::double_b), 0};
}  // namespace piece_rows

void Piece6::started() {
  Piece4::started();
  if (has6(kStartResetsWinners)) clear_winners();
}

// Blue keeps the four-colour record ("owin1"); every other colour's code goes
// over the first finisher's, or becomes the first entry while nobody has finished.
void Piece6::quick_win() {
  // The base version also stops the routines and asks for the winner screen, so returning here
  // avoids doing both twice.
  if (has6(kWinnerToOwin1)) {
    Piece4::quick_win();
    return;
  }
  if (admob* a = persistent()) {
    // Overwriting entry 0 keeps the list's length and its later entries. Without a persistent
    // object nothing is recorded, but the scene still changes.
    if (a->owin.empty())
      a->owin.push_back(code(colour()));
    else
      a->owin[0] = code(colour());
    a->qwin = code(colour());
  }
  stop_routines();
  world().request_scene(scene::kWinner);
}

void Piece6::all_home_note(int sum) {
  // The sum is 4 * home when all four pieces are home; with home at 83 that is 332. This hook
  // writes a log line and changes no match state.
  if (sum != 4 * home() || !(has6(kGreenDebugLine) || has6(kCountDebugLine))) return;
  admob* a = persistent();
  // The count once this colour's code is on the list.
  std::string count = std::to_string((a ? a->owin.size() : 0) + 1);
  // With one code already listed, green logs "grin===2" and a class with kCountDebugLine logs "2".
  world().log().line(has6(kGreenDebugLine) ? "grin===" + count : count);
}

void lsbgol::playerKitnehai(int players) {
  if (players != 2) return;
  // Adds 26 to the target index in two ranges: 6 to 11 become 32 to 37, and 45 to 50 become 71 to
  // 76, while 12 stays 12. The results lie outside both ranges, so a repeated call does not shift
  // them again.
  if ((maxwaypt >= 6 && maxwaypt <= 11) || (maxwaypt >= 45 && maxwaypt <= 50))
    maxwaypt = static_cast<std::uint8_t>(maxwaypt + 26);
}

}  // namespace ludo
