#include "scenes/screen_kit.hpp"

namespace ludo {

void add_share_button(ScreenBuild& /*s*/) {}

}  // namespace ludo
