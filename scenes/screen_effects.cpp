#include "scenes/screen_kit.hpp"

namespace ludo {

void add_screen_effects(ScreenBuild& /*s*/) {}

}  // namespace ludo
