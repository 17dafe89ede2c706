#pragma once
// Types every part of the game shares: colours, turn cycles, positions,
// stored-settings keys and scene names.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "eng/math.hpp"

namespace ludo {

enum class Colour : std::uint8_t { Blue, Red, Green, Yellow, Orange, Violet };

inline constexpr std::array<Colour, 6> kAllColours{Colour::Blue,   Colour::Red,    Colour::Green,
                                                   Colour::Yellow, Colour::Orange, Colour::Violet};

// The one-letter name the hand-over takes: "b", "r", "g", "y", "o", "v".
std::string_view letter(Colour c);
// The byte that names a colour in the finishing list and in "owin1": blue 1 .. violet 6.
std::uint8_t code(Colour c);
std::optional<Colour> from_code(int code);
std::string_view colour_name(Colour c);  // "blue", "red", ...

// Hand-over cycles: four colours g, r, y, b; six colours o, g, r, v, y, b.
inline constexpr std::array<Colour, 4> kCycle4{Colour::Green, Colour::Red, Colour::Yellow, Colour::Blue};
inline constexpr std::array<Colour, 6> kCycle6{Colour::Orange, Colour::Green,  Colour::Red,
                                               Colour::Violet, Colour::Yellow, Colour::Blue};

// The one of six things that belongs to colour c, given in the order
// blue, red, green, yellow, orange, violet.
template <class T>
T& by_colour(Colour c, T& b, T& r, T& g, T& y, T& o, T& v) {
  T* all[] = {&b, &r, &g, &y, &o, &v};
  return *all[static_cast<std::size_t>(c)];
}

// The next colour along the hand-over cycle: four colours b→g→r→y→b; six colours b→o→g→r→v→y→b.
Colour next4(Colour c);
Colour next6(Colour c);

// Two positions are equal when their squared distance is below 9.9999994e-11.
inline bool same_position(eng::Vec3 a, eng::Vec3 b) {
  eng::Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < 9.9999994e-11f;
}
// The target when the distance is 0, or when d >= 0 and the distance is at most d;
// otherwise current + (target - current) * d / distance. A negative d moves away.
eng::Vec3 move_towards(eng::Vec3 current, eng::Vec3 target, float d);

// Stored settings.
namespace key {
inline constexpr const char* kPlayers = "plyr";
inline constexpr const char* kQuickMode = "qm";
inline constexpr const char* kWinner1 = "owin1";
inline constexpr const char* kWinner2 = "owin2";
inline constexpr const char* kWinner3 = "owin3";
inline constexpr const char* kTerms = "terms";
inline constexpr const char* kShowAd = "showad";
inline constexpr const char* kCoins = "coins";
inline constexpr const char* kWinCoins = "wcoins";
inline constexpr const char* kF = "f";
inline constexpr const char* kMute = "mute";  // 1: the M key silenced the game
}  // namespace key

// Scene names.
namespace scene {
inline constexpr const char* kSplash = "splash";
inline constexpr const char* kMenu = "menu";
inline constexpr const char* kWinner = "ludowin";
inline constexpr const char* kBoard2 = "ludo";
inline constexpr const char* kBoard2n = "ludon";
inline constexpr const char* kBoard2s = "ludos";
inline constexpr const char* kBoard2sh = "ludosh";
inline constexpr const char* kBoard2gol = "ludogol2";
inline constexpr const char* kBoardGol6 = "ludogol";
inline constexpr const char* kBoardSnake = "snk";
inline constexpr const char* kOnline = "on";
inline constexpr const char* kOnlineFake = "fekon";
inline constexpr const char* kFakeBoard = "fekludo";
inline constexpr const char* kSubmenu = "submenu3";
inline constexpr const char* kSeats = "s";
inline constexpr const char* kSix = "6";
}  // namespace scene

}  // namespace ludo
