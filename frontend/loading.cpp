/*
 * Plays a progress bar as a routine and asks for the scene at its end. start_loading finds the
 * panel's script and starts the routine on the caller; the routine raises f, writes it through
 * show, waits and swaps the two pictures until f is 100. The progress is random and measures no
 * real loading. Missing parts of the panel are skipped, since child_of passes null along.
 */
#include "frontend/loading.hpp"

#include <algorithm>

#include "eng/ui.hpp"
#include "eng/world.hpp"

namespace ludo {

namespace {
eng::Node* child_of(eng::Node* n, int i) { return n && i < n->child_count() ? n->child(i) : nullptr; }
}  // namespace

void loadingPanl::show(const std::string& text, float fill) {
  eng::Node* bar = child_of(&node(), 1);
  if (!bar) return;
  // A negative fill leaves the bar as it is and changes only the text, as the closing "100 %"
  // does.
  if (auto* pic = bar->find<eng::UiPicture>(); pic && fill >= 0) pic->set_fill(fill);
  if (eng::Node* t = child_of(bar, 0))
    if (auto* label = t->find<eng::UiLabel>()) label->set_text(text);
}

void loadingPanl::swap_pictures() {
  eng::Node* bar = child_of(&node(), 1);
  eng::Node* a = child_of(bar, 2);
  eng::Node* b = child_of(bar, 3);
  if (!a || !b) return;
  if (a->is_active()) {
    a->set_active(false);
    b->set_active(true);
  } else {
    b->set_active(false);
    a->set_active(true);
  }
}

// The name is taken by value because the routine outlives the call that made it; a reference could
// dangle after the first wait.
eng::Routine loadingPanl::loadingBar(std::string s) {
  eng::World& w = world();
  f = 0;
  while (f < 100) {
    // Steps are 1 to 5, so the bar takes 20 to 100 rounds; the cap turns 98 + 4 into 100.
    f = std::min(100.f, f + static_cast<float>(w.random().int_between(1, 6)));
    show(std::to_string(static_cast<int>(f)) + " %", f / 100.f);
    co_await eng::seconds(w.random().real_between(0.02f, 0.08f));
    swap_pictures();
  }
  show("100 %", -1);
  co_await eng::seconds(w.random().real_between(1.5f, 3.5f));
  if (!w.has_scene(s)) {
    // Nothing to load: put the panel away and stay in this scene.
    w.log().line("loading: no scene named \"" + s + "\"; staying in \"" + w.scene_name() + "\"");
    node().set_active(false);
    co_return;
  }
  w.request_scene(s);
}

bool start_loading(eng::Script& caller, eng::Node* panel, const std::string& scene, bool activate) {
  loadingPanl* lp = panel ? panel->find<loadingPanl>() : nullptr;
  if (!lp) {
    caller.world().log().line("loading: " + caller.node().name() + " has no loading panel for \"" + scene + "\"");
    return false;
  }
  if (activate) panel->set_active(true);
  caller.run(lp->loadingBar(scene), *lp);
  return true;
}

}  // namespace ludo
