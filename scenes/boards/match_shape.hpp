#pragma once
// What a match on a board is at a player count: the colours that play (by the
// board set's colour rules) and how many of them must finish for it to end.
#include <optional>
#include <string>
#include <vector>

#include "common/types.hpp"

namespace ludo {

struct MatchShape {
  std::vector<Colour> colours;  // in play, in the order blue, red, green, yellow, orange, violet
  int finishers = 0;            // the match ends when this many colours have finished
  // Every colour plays until it is home: one more player than finishers needed.
  bool all_home() const { return finishers == static_cast<int>(colours.size()); }
  // The match can end: at least one colour must finish and no more than play.
  bool playable() const { return finishers >= 1 && finishers <= static_cast<int>(colours.size()); }
  bool plays(Colour c) const;
  bool operator==(const MatchShape&) const = default;
};

// The colours of the board's set (four or six), none for a scene that is no board.
std::vector<Colour> board_colours(const std::string& board_scene);
// The match a board scene starts at `players` ("plyr"); none for a scene that is no board.
std::optional<MatchShape> match_shape(const std::string& board_scene, int players);

}  // namespace ludo
