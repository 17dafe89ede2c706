/*
 * Maps colours to letters, names, codes and successors, and steps positions towards a target. The
 * tables are indexed by the enum value, so their order must match Colour.
 */
#include "common/types.hpp"

#include <cmath>

namespace ludo {

namespace {
constexpr std::array<std::string_view, 6> kLetters{"b", "r", "g", "y", "o", "v"};
constexpr std::array<std::string_view, 6> kNames{"blue", "red", "green", "yellow", "orange", "violet"};
}  // namespace

std::string_view letter(Colour c) { return kLetters[static_cast<std::size_t>(c)]; }

std::uint8_t code(Colour c) { return static_cast<std::uint8_t>(static_cast<int>(c) + 1); }

// Codes are one above the enum value: 1 gives Blue, 6 gives Violet, and 0 or 7 gives nullopt.
std::optional<Colour> from_code(int c) {
  if (c < 1 || c > 6) return std::nullopt;
  return static_cast<Colour>(c - 1);
}

std::string_view colour_name(Colour c) { return kNames[static_cast<std::size_t>(c)]; }

namespace {
// The colour after c in a hand-over cycle; blue for a colour the cycle lacks.
template <std::size_t N>
Colour after(const std::array<Colour, N>& cycle, Colour c) {
  // The modulo wraps the last entry to the first: in kCycle4, Blue at index 3 gives Green.
  for (std::size_t i = 0; i < N; ++i)
    if (cycle[i] == c) return cycle[(i + 1) % N];
  return Colour::Blue;
}
}  // namespace

Colour next4(Colour c) { return after(kCycle4, c); }
Colour next6(Colour c) { return after(kCycle6, c); }

eng::Vec3 move_towards(eng::Vec3 current, eng::Vec3 target, float d) {
  eng::Vec3 v = target - current;
  float dist = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A zero distance must return here, before the division below.
  if (dist == 0.f || (d >= 0.f && dist <= d)) return target;
  return current + v * d / dist;
}

}  // namespace ludo
