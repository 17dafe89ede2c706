/*
 * Defines the shared GameManager reference and copies a Goti's starting position.
 */
#include "turn/inert.hpp"

#include "eng/node.hpp"

namespace ludo {

eng::Ref<GameManager> GameManager::GMInstance;

void Goti::started() {
  eng::Vec3 p = node().position();
  IniPos = eng::Vec2(p.x, p.y);
}

}  // namespace ludo
