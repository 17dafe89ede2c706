// Where an address is configured and nothing can open it, every screen that offers it
// says so in the same line, and the line covers none of the controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "eng/draw_list.hpp"
#include "eng/ui.hpp"
#include "eng/world.hpp"
#include "frontend/notice.hpp"
#include "scenes/catalogue.hpp"
#include "screen_walk.hpp"

namespace {

// Every node under the roots, depth first.
std::vector<eng::Node*> all_nodes(eng::World& w) {
  std::vector<eng::Node*> out, stack = w.roots();
  while (!stack.empty()) {
    eng::Node* n = stack.back();
    stack.pop_back();
    out.push_back(n);
    for (eng::Node* c : n->children()) stack.push_back(c);
  }
  return out;
}

bool holds(const eng::Node* root, const eng::Node* n) {
  for (; n; n = n->parent())
    if (n == root) return true;
  return false;
}

bool meets(const eng::UiRect& a, const eng::UiRect& b) {
  return std::min(a.screen_max().x, b.screen_max().x) - std::max(a.screen_min().x, b.screen_min().x) > 0.5f &&
         std::min(a.screen_max().y, b.screen_max().y) - std::max(a.screen_min().y, b.screen_min().y) > 0.5f;
}

TEST(AddressNotice, EveryScreenSaysItInOneLineThatCoversNoControl) {
  setenv("LUDO_TERMS_ADDRESS", "https://example.org/terms", 1);
  setenv("LUDO_HELP_ADDRESS", "https://example.org/help", 1);
  int offered = 0;
  std::vector<std::string> screens;
  for (eng::Vec2 size : {eng::Vec2{540, 960}, eng::Vec2{960, 540}}) {
    for (const char* scene : {"menu", "6", "s", "submenu3", "fekludo", "fekon", "on", "ludowin", "ludo", "snk"}) {
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(static_cast<int>(size.x)));
      eng::HeadlessBackend backend;  // it has no opener
      backend.screen = size;
      eng::World w{backend};
      ludo::GameHooks hooks;
      walk::open_at(w, hooks, scene);
      ASSERT_EQ(w.scene_name(), scene);
      for (eng::Node* web : all_nodes(w)) {
        if (!web->find<eng::UiButton>() || !web->name().ends_with(" web")) continue;
        ++offered;
        if (size.x < size.y) screens.push_back(scene);
        // Open the page that offers it, as its button would, and press the address.
        for (eng::Node* p = web; p; p = p->parent()) p->set_active(true);
        w.run_frame(1.0 / 60, -1);
        auto at = w.screen_point_of(*web);
        ASSERT_TRUE(at) << web->name();
        w.press(*at);
        w.run_frame(1.0 / 60, -1);
        w.release(*at);
        w.run_frame(1.0 / 60, -1);
        ludo::notice_line* line = ludo::find_notice(w);
        ASSERT_NE(line, nullptr) << web->name() << " has no line to say it";
        ASSERT_TRUE(line->node().is_active()) << web->name();
        EXPECT_EQ(line->line().rfind("No program could open https://example.org/", 0), 0u) << "\"" << line->line() << "\" from " << web->name();
        // Read at 12 pixels or more (the screen's short side is 540 or more).
        const eng::UiLabel* shown = line->node().find<eng::UiLabel>();
        ASSERT_NE(shown, nullptr);
        for (const auto& u : w.build_draw_list().ui)
          if (u.kind == eng::DrawList::Ui::Label && u.text == shown->text()) {
            EXPECT_GE(std::round(u.font_size), 12.f) << web->name() << "'s line at " << u.font_size << " px";
          }
        // The controls that show: those of the page over the screen.
        const eng::UiRect& box = *line->node().find<eng::UiRect>();
        eng::Node* page = web;
        while (page->parent()) page = page->parent();
        for (eng::Node* n : all_nodes(w))
          if (n->is_active() && n->find<eng::UiButton>() && n->find<eng::UiRect>() && holds(page, n)) {
            EXPECT_FALSE(meets(box, *n->find<eng::UiRect>())) << "the line covers " << n->name();
          }
        // Closed with its page; the next page's line is its own.
        for (int i = 0; i < 6 * 60; ++i) w.run_frame(1.0 / 60, -1);
        EXPECT_FALSE(line->node().active_flag()) << "the line stays";
        for (eng::Node* p = web->parent(); p; p = p->parent())
          if (p->find<eng::UiRect>() && !p->parent()->find<eng::UiRect>()) p->set_active(false);
      }
    }
  }
  unsetenv("LUDO_TERMS_ADDRESS");
  unsetenv("LUDO_HELP_ADDRESS");
  EXPECT_NE(std::find(screens.begin(), screens.end(), "menu"), screens.end());
  EXPECT_NE(std::find(screens.begin(), screens.end(), "6"), screens.end());
  EXPECT_GE(offered, 8);  // terms and help, on the menu and in the settings, at both sizes
}

}  // namespace
