#include "scenes/board_kit.hpp"

namespace ludo {

// Which squares of a board carry which layout.
void place_square_layouts(BoardBuild& /*b*/) {}

}  // namespace ludo
