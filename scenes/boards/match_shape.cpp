/*
 * Turns a board's name and a player count into the colours that play and the number that must
 * finish. The name gives a board set, the set its rules, and a name without a set gives an empty
 * result.
 */
#include "scenes/boards/match_shape.hpp"

#include <algorithm>

#include "pieces4/piece_rules.hpp"
#include "pieces6/piece6.hpp"
#include "scenes/boards/scene_check.hpp"

namespace ludo {

namespace {

const SetRules* rules_of(BoardSet s) {
  switch (s) {
    case BoardSet::S2: return &set_rules::s2;
    case BoardSet::S2n: return &set_rules::s2n;
    case BoardSet::S2s: return &set_rules::s2s;
    case BoardSet::S2sh: return &set_rules::s2sh;
    case BoardSet::S2gol: return &set_rules::s2gol;
    case BoardSet::Gol: return &set_rules::gol;
    case BoardSet::LsGol: return &set_rules::lsgol;
  }
  return nullptr;
}

}  // namespace

bool MatchShape::plays(Colour c) const { return std::find(colours.begin(), colours.end(), c) != colours.end(); }

std::vector<Colour> board_colours(const std::string& board) {
  auto set = board_set_of(board);
  const SetRules* r = set ? rules_of(*set) : nullptr;
  if (!r) return {};
  // The first colours of kAllColours are the board's: a count of 4 gives blue, red, green, yellow.
  return {kAllColours.begin(), kAllColours.begin() + r->colours()};
}

std::optional<MatchShape> match_shape(const std::string& board, int players) {
  auto set = board_set_of(board);
  const SetRules* r = set ? rules_of(*set) : nullptr;
  if (!r) return std::nullopt;
  MatchShape m;
  for (Colour c : board_colours(board))
    if (!r->absent(c, players)) m.colours.push_back(c);
  // Four players need three finishers. One player gives 0, which playable() turns down.
  m.finishers = players - 1;
  return m;
}

}  // namespace ludo
