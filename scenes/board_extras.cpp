#include "scenes/board_kit.hpp"

namespace ludo {

// The extras of a board.
void add_board_extras(BoardBuild& /*b*/) {}

}  // namespace ludo
