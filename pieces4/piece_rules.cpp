/*
 * Holds the fixed rule rows of the four-colour board sets and the small lookups that answer
 * questions about them. A row is built by position from the constants above it, and its spans
 * point into those arrays instead of copying them, so the arrays must keep static storage. Pieces
 * take a row by address and ask it about landings, missing colours and the next step of a
 * send-home walk. Neighbouring fields often share a type, so a value put in the wrong place still
 * compiles.
 */
#include "pieces4/piece_rules.hpp"

#include <algorithm>

#include "turn/dice.hpp"

namespace ludo {

// The first matching shortcut wins over the stride. With kSet2 and stride 1, a piece on 13 goes
// 11, 6, 5, 1, 0. Index 0 maps to itself, so the caller has to stop there.
std::uint8_t WalkRule::next(std::uint8_t from) const {
  for (auto [old, to] : shortcuts)
    if (old == from) return to;
  // Without the comparison an index below the stride would go negative and wrap in the cast; with
  // stride 2, index 1 gives 0.
  return from > stride ? static_cast<std::uint8_t>(from - stride) : 0;
}

bool SetRules::is_safe(std::uint8_t k) const { return std::find(safe.begin(), safe.end(), k) != safe.end(); }

bool SetRules::is_katta(std::uint8_t k) const { return std::find(katta.begin(), katta.end(), k) != katta.end(); }

bool SetRules::absent(Colour c, int players) const {
  // The masks have 16 bits, one for each count from 0 to 15. Any other count means not absent, and
  // the test also keeps a negative shift, which is undefined, from happening.
  if (players < 0 || players > 15) return false;
  // The colour's enum value picks the mask, so the arrays must follow the b r g y o v order.
  return (absent_at[static_cast<std::size_t>(c)] >> players) & 1u;
}

namespace walk_tables {
// From 50 the walk runs 45, 44, 39, 37, 32, 31, 26, 24, 19, 18, 13, 11, 6, 5, 1, 0: sixteen steps
// instead of fifty.
const std::array<std::pair<std::uint8_t, std::uint8_t>, 11> kSet2{{
    {5, 1}, {11, 6}, {13, 11}, {18, 13}, {24, 19}, {26, 24}, {31, 26}, {37, 32}, {39, 37}, {44, 39}, {50, 45},
}};
}  // namespace walk_tables

namespace {
using C = Colour;
// The capturer's own colour is left out of its list, and the order is the order of comparison.
constexpr C kBlueVictims[] = {C::Red, C::Green, C::Yellow};
constexpr C kRedVictims[] = {C::Blue, C::Green, C::Yellow};
constexpr C kGreenVictims[] = {C::Red, C::Blue, C::Yellow};
constexpr C kYellowVictims[] = {C::Red, C::Green, C::Blue};

// Sets one bit per listed count: at({2, 3}) is 4 | 8 = 12. A count above 15 would be lost in the
// cast.
constexpr std::uint16_t at(std::initializer_list<int> counts) {
  std::uint16_t m = 0;
  for (int n : counts) m = static_cast<std::uint16_t>(m | (1u << n));
  return m;
}

// Absent counts by colour, b r g y o v.
constexpr std::array<std::uint16_t, 6> kGreenAt2{0, 0, at({2}), at({2, 3}), 0, 0};
// With three players this leaves blue and red, where kGreenAt2 leaves blue, red and green.
constexpr std::array<std::uint16_t, 6> kBothAt2or3{0, 0, at({2, 3}), at({2, 3}), 0, 0};

constexpr std::uint8_t kSafe2[] = {1, 9, 14, 22, 27, 35, 40, 48, 57};
// kSafe2 without its home square, 57. The s2sh row uses this list too, so an edit changes both
// sets.
constexpr std::uint8_t kKatta2[] = {1, 9, 14, 22, 27, 35, 40, 48};
constexpr std::uint8_t kSafe2n[] = {1, 7, 13, 19, 25, 29, 33, 37, 49};
// The safe squares without home, 49, and with index 0 added.
constexpr std::uint8_t kBlank2n[] = {0, 1, 7, 13, 19, 25, 29, 33, 37};
constexpr std::uint8_t kSafe2s[] = {1, 5, 9, 13, 25};
constexpr std::uint8_t kKatta2s[] = {1, 5, 9, 13};
constexpr std::uint8_t kBlank2s[] = {0, 1, 5, 9, 13, 25};
constexpr std::uint8_t kSafe2sh[] = {15, 29, 43, 56};
constexpr std::uint8_t kSafe2gol[] = {1, 10, 19, 28, 42};
constexpr std::uint8_t kKatta2gol[] = {1, 9, 14, 22, 27, 35, 40};

using Sc = SetRules::Scale;
using Or = SetRules::Orders;
}  // namespace

// Stays outside the unnamed namespace because the header declares it extern. The empty spans give
// orange and violet nobody to capture.
constexpr std::array<std::span<const Colour>, 6> kVictims4{
    std::span<const Colour>(kBlueVictims), std::span<const Colour>(kRedVictims),
    std::span<const Colour>(kGreenVictims), std::span<const Colour>(kYellowVictims), {}, {}};

namespace set_rules {
// Field order: set, dice, colours, home; safe, katta; search from, armed; label, blank;
// highlight scale, fixed, orders, ring order, nudge, z1 set-up; hop up, down, step, land, exit step;
// home scale, win plays source; bounce, quick mode, vs from persistent; absent;
// walk ends in yard, walk seconds, walk; shared path, early exit, extra roll after game over, tap over;
// victims.
const SetRules s2{BoardSet::S2, &dice_traits::sbd2, 4, 57,
                  kSafe2, kKatta2, 1, true, false, {},
                  Sc::Pulse, 0.f, Or::ByName, -15, true, false,
                  0.3f, 0.25f, 2.f, 0.3f, 1.4f,
                  0.8f, false,
                  false, false, true,
                  kGreenAt2,
                  true, 0.01f, WalkRule{walk_tables::kSet2, 1},
                  false, false, false, false,
                  kVictims4};
// One list serves as both safe and katta squares, so is_katta is also true for home, 49.
const SetRules s2n{BoardSet::S2n, &dice_traits::sbd2n, 4, 49,
                   kSafe2n, kSafe2n, 0, false, true, kBlank2n,
                   Sc::Fixed, 0.85f, Or::Fixed, 0, false, false,
                   1.25f, 1.f, 3.f, 0.85f, 1.4f,
                   0.2f, true,
                   false, true, false,
                   kBothAt2or3,
                   false, 0.01f, WalkRule{{}, 1},
                   false, false, false, false,
                   kVictims4};
const SetRules s2s{BoardSet::S2s, &dice_traits::sbd2s, 4, 25,
                   kSafe2s, kKatta2s, 0, false, true, kBlank2s,
                   Sc::Fixed, 0.85f, Or::Fixed, 0, false, true,
                   1.25f, 1.f, 3.f, 1.f, 1.4f,
                   0.3f, false,
                   false, true, false,
                   kBothAt2or3,
                   false, 0.01f, WalkRule{{}, 1},
                   false, false, false, false,
                   kVictims4};
// Bounces: a target of 59 is 3 past home, 56, and comes back to 53.
const SetRules s2sh{BoardSet::S2sh, &dice_traits::sbd2sh, 4, 56,
                    kSafe2sh, kKatta2, 1, true, false, {},
                    Sc::Pulse, 0.f, Or::Fixed, 0, false, false,
                    0.3f, 0.25f, 2.f, 0.3f, 1.4f,
                    0.8f, false,
                    true, true, false,
                    kBothAt2or3,
                    true, 0.01f, WalkRule{{}, 1},
                    false, false, false, false,
                    kVictims4};
// Uses kGreenAt2, so green plays in a three-player match here, unlike in s2sh.
const SetRules s2gol{BoardSet::S2gol, &dice_traits::sbd2gol, 4, 42,
                     kSafe2gol, kKatta2gol, 1, true, false, {},
                     Sc::Pulse, 0.f, Or::Fixed, 0, false, false,
                     0.3f, 0.25f, 2.f, 0.3f, 1.4f,
                     0.5f, false,
                     true, true, false,
                     kGreenAt2,
                     true, 0.01f, WalkRule{{}, 1},
                     false, false, false, false,
                     kVictims4};
}  // namespace set_rules

}  // namespace ludo
