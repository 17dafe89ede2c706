/*
 * Turns the board rules into constant data that one shared piece behaviour reads. Each row in
 * set_rules ties a board set to its dice, square lists, absent counts, walk rule and victims, and
 * the short member functions answer questions from that row. The rows hold spans, not copies, so
 * the arrays they view must have static storage. Feeding WalkRule::next its own result gives the
 * stops of a send-home walk, down to 0.
 */
#include "pieces4/piece_rules.hpp"

#include <algorithm>

#include "turn/dice.hpp"

namespace ludo {

std::uint8_t WalkRule::next(std::uint8_t from) const {
  // A shortcut beats the stride but needs an exact index. With kSet2 and stride 1, 18 goes to 13,
  // 11, 6, then 5 by stride, then 1 and 0. A new entry must lead to a lower index, or a walk could
  // go round forever.
  for (auto [old, to] : shortcuts)
    if (old == from) return to;
  // Comparing before subtracting keeps the unsigned result from wrapping: with stride 2, 3 gives
  // 1, while 2 and 1 both give 0.
  return from > stride ? static_cast<std::uint8_t>(from - stride) : 0;
}

bool SetRules::is_safe(std::uint8_t k) const { return std::find(safe.begin(), safe.end(), k) != safe.end(); }

bool SetRules::is_katta(std::uint8_t k) const { return std::find(katta.begin(), katta.end(), k) != katta.end(); }

bool SetRules::absent(Colour c, int players) const {
  // A mask has 16 bits, so a count outside 0 to 15 reports nobody absent. Yellow's mask in
  // kGreenAt2 is 12: shifted by 3 its low bit is 1 (absent), shifted by 4 it is 0 (present).
  if (players < 0 || players > 15) return false;
  return (absent_at[static_cast<std::size_t>(c)] >> players) & 1u;
}

namespace walk_tables {
const std::array<std::pair<std::uint8_t, std::uint8_t>, 11> kSet2{{
    {5, 1}, {11, 6}, {13, 11}, {18, 13}, {24, 19}, {26, 24}, {31, 26}, {37, 32}, {39, 37}, {44, 39}, {50, 45},
}};
}  // namespace walk_tables

namespace {
using C = Colour;
constexpr C kBlueVictims[] = {C::Red, C::Green, C::Yellow};
constexpr C kRedVictims[] = {C::Blue, C::Green, C::Yellow};
constexpr C kGreenVictims[] = {C::Red, C::Blue, C::Yellow};
constexpr C kYellowVictims[] = {C::Red, C::Green, C::Blue};

// Sets one bit per count, so {2, 3} gives 4 | 8 = 12. The cast silently drops a count of 16 or
// more.
constexpr std::uint16_t at(std::initializer_list<int> counts) {
  std::uint16_t m = 0;
  for (int n : counts) m = static_cast<std::uint16_t>(m | (1u << n));
  return m;
}

// Absent counts by colour, b r g y o v.
constexpr std::array<std::uint16_t, 6> kGreenAt2{0, 0, at({2}), at({2, 3}), 0, 0};
// Green is out at 3 here as well, so counts 2 and 3 leave the same two colours.
constexpr std::array<std::uint16_t, 6> kBothAt2or3{0, 0, at({2, 3}), at({2, 3}), 0, 0};

constexpr std::uint8_t kSafe2[] = {1, 9, 14, 22, 27, 35, 40, 48, 57};
constexpr std::uint8_t kKatta2[] = {1, 9, 14, 22, 27, 35, 40, 48};
constexpr std::uint8_t kSafe2n[] = {1, 7, 13, 19, 25, 29, 33, 37, 49};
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

// Indexed by capturer. The empty orange and violet spans give those colours nobody to capture.
constexpr std::array<std::span<const Colour>, 6> kVictims4{
    std::span<const Colour>(kBlueVictims), std::span<const Colour>(kRedVictims),
    std::span<const Colour>(kGreenVictims), std::span<const Colour>(kYellowVictims), {}, {}};

namespace set_rules {
// ByName orders put piece 4's root at 1 - 5 * 3 = -14, so the ring at -15 stays below all four
// pieces.
const SetRules s2{.set = BoardSet::S2, .dice = &dice_traits::sbd2, .safe = kSafe2, .katta = kKatta2,
                  .orders = Or::ByName, .ring_order = -15, .nudge = true,
                  .bounce_back = false, .quick_mode = false, .vs_from_persistent = true,
                  .absent_at = kGreenAt2, .walk = WalkRule{walk_tables::kSet2, 1}, .victims = kVictims4};
// With no walk named, the default applies: no shortcuts, one square at a time.
const SetRules s2n{.set = BoardSet::S2n, .dice = &dice_traits::sbd2n, .safe = kSafe2n, .katta = kSafe2n,
                   .search_from = 0, .search_armed = false, .steps_label = true, .label_blank = kBlank2n,
                   .highlight_scale = Sc::Fixed, .highlight_fixed = 0.85f,
                   .hop_up = 1.25f, .hop_down = 1.f, .hop_step = 3.f, .land_scale = 0.85f,
                   .home_scale = 0.2f, .win_plays_source = true, .bounce_back = false,
                   .absent_at = kBothAt2or3, .walk_ends_in_yard = false,
                   .victims = kVictims4};
const SetRules s2s{.set = BoardSet::S2s, .dice = &dice_traits::sbd2s, .safe = kSafe2s, .katta = kKatta2s,
                   .search_from = 0, .search_armed = false, .steps_label = true, .label_blank = kBlank2s,
                   .highlight_scale = Sc::Fixed, .highlight_fixed = 0.85f, .setup_moves_z1 = true,
                   .hop_up = 1.25f, .hop_down = 1.f, .hop_step = 3.f, .land_scale = 1.f,
                   .home_scale = 0.3f, .bounce_back = false,
                   .absent_at = kBothAt2or3, .walk_ends_in_yard = false,
                   .victims = kVictims4};
const SetRules s2sh{.set = BoardSet::S2sh, .dice = &dice_traits::sbd2sh, .safe = kSafe2sh, .katta = kKatta2,
                    .absent_at = kBothAt2or3, .victims = kVictims4};
const SetRules s2gol{.set = BoardSet::S2gol, .dice = &dice_traits::sbd2gol, .safe = kSafe2gol, .katta = kKatta2gol,
                     .home_scale = 0.5f, .absent_at = kGreenAt2, .victims = kVictims4};
}  // namespace set_rules

}  // namespace ludo
