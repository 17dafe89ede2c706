#include "scenes/screen_kit.hpp"

namespace ludo {

void add_menu_extras(ScreenBuild& /*s*/, eng::Node& /*menu*/) {}

}  // namespace ludo
