/*
 * Disables itself, then deactivates the list that matches i; a count other than 2, 3 or 4 hides
 * nothing.
 */
#include "frontend/seat_hider.hpp"

namespace ludo {

void ludogolHider::started() {
  set_enabled(false);  // once only
  auto hide = [](std::vector<eng::Ref<eng::Node>>& list) {
    for (auto& n : list)
      if (eng::Node* p = n.get()) p->set_active(false);
  };
  if (i == 2) hide(twoplayer);
  if (i == 3) hide(threeplayer);
  if (i == 4) hide(fourplayer);
}

}  // namespace ludo
