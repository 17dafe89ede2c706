// Every button and toggle of every scene takes a press on its middle, whatever
// it draws there (a face, an icon, a mark on the icon).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "eng/ui.hpp"
#include "eng/world.hpp"
#include "scenes/catalogue.hpp"

namespace {

bool is_board(const std::string& s) {
  for (const char* b : {"ludo", "ludon", "ludos", "ludosh", "ludogol2", "ludogol", "snk"})
    if (s == b) return true;
  return false;
}

bool inside(const eng::Node* n, const eng::Node* root) {
  for (; n; n = n->parent())
    if (n == root) return true;
  return false;
}

// Every button and toggle, shown or not (those in closed dialogs and panels too).
void collect(eng::Node* n, std::vector<eng::Node*>& out) {
  if ((n->find<eng::UiButton>() || n->find<eng::UiSwitch>()) && n->find<eng::UiRect>()) out.push_back(n);
  for (eng::Node* c : n->children()) collect(c, out);
}

// Shows a button for a moment with whatever holds it (a closed dialog is opened).
struct ShownFor {
  std::vector<eng::Node*> switched;
  explicit ShownFor(eng::Node* n) {
    for (; n; n = n->parent())
      if (!n->active_flag()) {
        n->set_active(true);
        switched.push_back(n);
      }
  }
  ~ShownFor() {
    for (auto it = switched.rbegin(); it != switched.rend(); ++it) (*it)->set_active(false);
  }
};

struct Opened {
  eng::HeadlessBackend backend;
  eng::World w{backend};
  ludo::GameHooks hooks;
  Opened(const std::string& scene, int players) {
    backend.reach_answer = eng::Reach::LocalNetwork;
    ludo::register_scenes(w, hooks);
    w.settings().set(ludo::key::kTerms, 1);  // no terms panel over the menu
    w.settings().set(ludo::key::kPlayers, players);
    w.open_scene(ludo::opening_scene());
    w.run_frame(1.0 / 60, 0);
    w.request_scene(scene);
    for (int i = 0; i < 90 && w.scene_name() != scene; ++i) w.run_frame(1.0 / 60, 0);
    for (int i = 0; i < 30; ++i) w.run_frame(1.0 / 60, 0);  // no physics step: the board waits for its first roll
  }
};

std::vector<std::string> all_scenes() {
  eng::HeadlessBackend backend;
  eng::World w{backend};
  ludo::GameHooks hooks;
  ludo::register_scenes(w, hooks);
  return w.scene_names();
}

TEST(EveryButton, APressOnTheMiddleOfEachButtonAndToggleIsItsOwn) {
  int checked = 0;
  for (const std::string& scene : all_scenes()) {
    for (int players : is_board(scene) ? std::vector<int>{2, 5} : std::vector<int>{4}) {
      SCOPED_TRACE(scene + " at " + std::to_string(players));
      Opened o(scene, players);
      ASSERT_EQ(o.w.scene_name(), scene);
      std::vector<eng::Node*> buttons;
      for (eng::Node* r : o.w.roots()) collect(r, buttons);
      if (scene != ludo::opening_scene()) {
        EXPECT_FALSE(buttons.empty());
      }
      for (eng::Node* b : buttons) {
        ShownFor shown(b);
        auto at = o.w.screen_point_of(*b);
        ASSERT_TRUE(at) << b->name();
        const eng::UiRect* got = o.w.ui_at(*at);
        ASSERT_NE(got, nullptr) << b->name() << ": a press on its middle reaches no interface";
        // Anything of the button's own that lies there is part of it; an element drawn over it
        // from elsewhere (another panel) may take the press instead.
        if (inside(&got->node(), b))
          EXPECT_EQ(&got->node(), b) << b->name() << ": its " << got->node().name() << " takes the press";
        else
          EXPECT_FALSE(got->node().find<eng::UiButton>() == nullptr && got->node().find<eng::UiSwitch>() == nullptr &&
                       inside(b, &got->node()))
              << b->name() << " lies on " << got->node().name();
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 200);  // every scene's, open and closed
}

// Every button and toggle a press reaches, in every dialog and panel it sits in, is
// reached with Tab too (and only what a press reaches is).
TEST(EveryButton, EachOneAPressReachesIsReachedWithTab) {
  int reached = 0;
  for (const std::string& scene : all_scenes()) {
    SCOPED_TRACE(scene);
    Opened o(scene, 4);
    ASSERT_EQ(o.w.scene_name(), scene);
    std::vector<eng::Node*> buttons;
    for (eng::Node* r : o.w.roots()) collect(r, buttons);
    for (eng::Node* b : buttons) {
      ShownFor shown(b);
      o.w.run_frame(1.0 / 60, 0);
      std::vector<eng::Node*> ring = o.w.focus_order();
      for (eng::Node* n : ring) EXPECT_TRUE(o.w.can_press(*n)) << n->name();
      if (!o.w.can_press(*b)) continue;  // covered by another panel, or switched off for now
      bool found = false;
      for (std::size_t k = 0; k <= ring.size() && !found; ++k) {
        o.w.key(eng::Key::Tab);
        o.w.run_frame(1.0 / 60, 0);
        found = o.w.focused() == b;
      }
      EXPECT_TRUE(found) << b->name() << " in a ring of " << ring.size();
      reached += found;
    }
  }
  EXPECT_GT(reached, 150);  // every scene's, in closed dialogs and panels too
}

// The two look switches on a board answer a press on their icons: the pieces change look.
TEST(EveryButton, LookSwitchesAnswerAPressOnTheirIcons) {
  for (const char* scene : {"ludo", "ludon", "ludos", "ludosh", "ludogol2", "ludogol", "snk"}) {
    SCOPED_TRACE(scene);
    Opened o(scene, 4);
    ASSERT_EQ(o.w.scene_name(), scene);
    for (const char* icon : {"token2", "style icon"}) {
      eng::Node* n = o.w.find(icon);
      if (!n) continue;  // the dice's own switch is on some sets only
      ASSERT_TRUE(n->is_active()) << icon;
      eng::Node* owner = n->parent();
      ASSERT_NE(owner->find<eng::UiButton>(), nullptr) << icon;
      int clicks = 0;
      owner->find<eng::UiButton>()->clicked.add([&] { ++clicks; });
      auto at = o.w.screen_point_of(*n);
      o.w.press(*at);
      o.w.run_frame(1.0 / 60, 0);
      o.w.release(*at);
      o.w.run_frame(1.0 / 60, 0);
      EXPECT_EQ(clicks, 1) << icon;
    }
  }
}

}  // namespace
