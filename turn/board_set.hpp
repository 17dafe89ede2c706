#pragma once
// What follows from a board set alone: its home index, its colours, the tap target of
// its pieces, its dice corners, and which board scene plays it.
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/types.hpp"
#include "eng/math.hpp"

namespace ludo {

// A board scene's family of classes: one dice controller and one piece class per colour.
enum class BoardSet : std::uint8_t { S2, S2n, S2s, S2sh, S2gol, Gol, LsGol };

// Home index of each board set.
constexpr std::uint8_t home_index(BoardSet s) {
  switch (s) {
    case BoardSet::S2: return 57;
    case BoardSet::S2n: return 49;
    case BoardSet::S2s: return 25;
    case BoardSet::S2sh: return 56;
    case BoardSet::S2gol: return 42;
    case BoardSet::Gol: return 100;
    case BoardSet::LsGol: return 83;
  }
  return 0;
}

constexpr bool six_colour(BoardSet s) { return s == BoardSet::Gol || s == BoardSet::LsGol; }
// The colours the set plays, the first of blue, red, green, yellow, orange, violet.
constexpr int colour_count(BoardSet s) { return six_colour(s) ? 6 : 4; }

// The tap target of a piece: a box on four-colour boards, a flat circle on six-colour ones.
enum class PieceCollider : std::uint8_t { Box, Circle };
constexpr PieceCollider piece_collider_of(BoardSet s) { return six_colour(s) ? PieceCollider::Circle : PieceCollider::Box; }

// The board set of a board scene ("ludo" is set 2, "snk" set gol, ...), none for other scenes.
std::optional<BoardSet> board_set_of(std::string_view scene);
// The scene is one of the six-colour boards.
bool six_colour_scene(std::string_view scene);

// Where the dice stands on colour c's turn on set s; the origin for a colour the set lacks.
eng::Vec3 dice_corner(BoardSet s, Colour c);

}  // namespace ludo
