/*
 * Walks the canvases from lowest to highest and keeps the last marked open node it meets, so the
 * final one is the topmost. The key press is claimed before that search.
 */
#include "frontend/back_key.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "eng/ui.hpp"

namespace ludo {

eng::Node* topmost_closable(eng::World& w) {
  std::vector<std::pair<int, eng::Node*>> canvases;
  for (eng::Node* r : w.roots())
    if (auto* c = r->find<eng::Canvas>(); c && r->is_active() && !r->dying()) canvases.push_back({c->order, r});
  // A stable sort keeps canvases of equal order in root order, so the later root wins.
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  eng::Node* top = nullptr;
  for (auto& [order, root] : canvases) {
    std::vector<eng::Node*> stack{root};
    while (!stack.empty()) {
      eng::Node* n = stack.back();
      stack.pop_back();
      if (!n->active_flag() || n->dying()) continue;
      if (n->find<closes_on_back>()) top = n;
      // Pushed in reverse, the children pop first to last, parent before child; a later hit
      // replaces an earlier one.
      const auto& kids = n->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
  }
  return top;
}

bool back_key_for_screen(eng::World& w) {
  if (!w.keys().claim_back()) return false;
  if (eng::Node* open = topmost_closable(w)) {
    open->set_active(false);
    return false;
  }
  return true;
}

}  // namespace ludo
