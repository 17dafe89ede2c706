#pragma once
// The board scene check: what a board scene must hold for a match to run on it.
// It reads the live match manager's lists, paths and dice, and reports what is
// missing or misplaced; it changes nothing.
#include <optional>
#include <string>
#include <vector>

#include "eng/world.hpp"
#include "turn/piece_base.hpp"

namespace ludo {

struct SceneCheck {
  std::optional<BoardSet> set;        // from the dice controller
  std::vector<std::string> problems;  // empty when the board is sound
  bool ok() const { return problems.empty(); }
  std::string summary() const;        // one line per problem, or "ok"
};

// Run after the starts of a board scene and before its first physics step.
// `expected`: the board set the scene should carry, when known.
SceneCheck check_board_scene(eng::World& w, std::optional<BoardSet> expected = std::nullopt);

// Adds an object that runs the check once after the starts of the scene being
// built (it must be the scene's last object) and writes the outcome to the debug log.
void add_scene_check(eng::World& w, BoardSet expected);

}  // namespace ludo
