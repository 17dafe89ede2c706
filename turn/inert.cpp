/*
 * Keeps one GameManager reference per world, set by the latest creation and cleared only by its
 * owner, and records where a Goti starts.
 */
#include "turn/inert.hpp"

#include "eng/node.hpp"
#include "eng/world.hpp"

namespace ludo {

eng::Ref<GameManager>& GameManager::GMInstance(eng::World& w) { return w.local<eng::Ref<GameManager>>(); }

void GameManager::created() { GMInstance(world()) = this; }

void GameManager::destroying() {
  if (GMInstance(world()).names(this)) GMInstance(world()).reset();
}

void Goti::started() {
  eng::Vec3 p = node().position();
  IniPos = eng::Vec2(p.x, p.y);
}

}  // namespace ludo
