#include "scenes/board_kit.hpp"

namespace ludo {

// The quit dialog and the loading panel of a board.
void add_board_panels(BoardBuild& /*b*/) {}

}  // namespace ludo
