/*
 * Ties a board scene's name to its board set, and a set and colour to the point where the dice
 * stands. A name that matches no board scene yields no set, and the six-colour test then answers
 * false.
 */
#include "turn/board_set.hpp"

#include <array>

namespace ludo {

std::optional<BoardSet> board_set_of(std::string_view scene) {
  if (scene == scene::kBoard2) return BoardSet::S2;
  if (scene == scene::kBoard2n) return BoardSet::S2n;
  if (scene == scene::kBoard2s) return BoardSet::S2s;
  if (scene == scene::kBoard2sh) return BoardSet::S2sh;
  if (scene == scene::kBoard2gol) return BoardSet::S2gol;
  if (scene == scene::kBoardGol6) return BoardSet::LsGol;
  if (scene == scene::kBoardSnake) return BoardSet::Gol;
  return std::nullopt;
}

bool six_colour_scene(std::string_view scene) {
  std::optional<BoardSet> s = board_set_of(scene);
  return s && six_colour(*s);
}

eng::Vec3 dice_corner(BoardSet s, Colour c) {
  using eng::Vec3;
  // Round the centre home of "ludogol"; in a row under the track of "snk"; at the four corners of a four-colour board.
  static const std::array<Vec3, 6> ring{{{0.f, -0.35f, -5.f}, {0.f, 0.35f, -5.f}, {-0.35f, 0.15f, -5.f},
                                         {0.35f, -0.15f, -5.f}, {-0.35f, -0.15f, -5.f}, {0.35f, 0.15f, -5.f}}};
  static const std::array<Vec3, 6> row{{{-0.52f, -4.f, -5.f}, {0.f, -4.f, -5.f}, {0.52f, -4.f, -5.f},
                                        {1.04f, -4.f, -5.f}, {1.56f, -4.f, -5.f}, {2.08f, -4.f, -5.f}}};
  static const std::array<Vec3, 4> four{{{-1.6f, -3.3f, -5.f}, {1.6f, 3.3f, -5.f}, {-1.6f, 3.3f, -5.f}, {1.6f, -3.3f, -5.f}}};
  // The colour's enum value is the index, so the entries of all three tables must follow the
  // enum's order.
  const auto i = static_cast<std::size_t>(c);
  switch (s) {
    case BoardSet::LsGol: return ring[i];
    case BoardSet::Gol: return row[i];
    // The four-colour table ends at index 3; a colour beyond it gets the origin instead of a read
    // past the end.
    default: return i < four.size() ? four[i] : Vec3(0.f);
  }
}

}  // namespace ludo
