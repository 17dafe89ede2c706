/*
 * Toggles and closes the quit dialog through the children of its own node, and starts the menu or
 * the current scene with child 2 as loading panel.
 */
#include "frontend/quit_dialog.hpp"

#include "common/types.hpp"
#include "eng/world.hpp"
#include "frontend/loading.hpp"

namespace ludo {

// Null for a missing child, which the callers that show or hide a child test before use.
eng::Node* rusure::part(int i) const { return i < node().child_count() ? node().child(i) : nullptr; }

void rusure::each_frame() {
  if (!world().keys().back_went_down()) return;
  if (eng::Node* d = part(0)) d->set_active(!d->is_active());
}

void rusure::showrusure() {
  if (eng::Node* d = part(0)) d->set_active(true);
}

void rusure::hideRuSure() {
  if (eng::Node* d = part(0)) d->set_active(false);
}

void rusure::mainmenu() {
  if (eng::Node* d = part(0)) d->set_active(false);
  if (eng::Node* o = part(1)) o->set_active(false);
  start_loading(*this, part(2), scene::kMenu);
}

void rusure::reloadCurrentGame() {
  std::string name = world().scene_name();
  start_loading(*this, part(2), name);
}

}  // namespace ludo
