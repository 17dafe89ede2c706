// The board's quit dialog: the back key, its buttons and the loading panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/quit_dialog.hpp"
#include "scenes/boards/kit.hpp"
#include "scenes/kit/ui.hpp"
#include "tests/frontend/flow_fixture.hpp"

namespace {

struct Board : flowfx::Flow {
  Board() {
    world.add_scene("ludosh", [](eng::World& w) {
      ludo::BoardBuild b;
      b.world = &w;
      b.scene = "ludosh";
      b.camera = &ludo::ui::camera(w);
      b.canvas = &ludo::ui::canvas(w);
      ludo::add_board_panels(b);
    });
    boot_into("ludosh");
  }
  eng::Node& root() { return node("quit dialog root"); }
  ludo::rusure& dialog() { return *root().find<ludo::rusure>(); }
  bool open() { return root().child(0)->active_flag(); }
};

TEST(QuitDialog, BackKeyOpensAndClosesFrameByFrame) {
  Board b;
  EXPECT_FALSE(b.open());
  b.world.back_key();
  b.frame();
  EXPECT_TRUE(b.open());
  b.frame();
  EXPECT_TRUE(b.open());  // held only in the frame it went down
  b.world.back_key();
  b.frame();
  EXPECT_FALSE(b.open());
}

TEST(QuitDialog, ButtonsOpenCloseAndLeave) {
  Board b;
  b.click("quit-button");
  EXPECT_TRUE(b.open());
  b.click("resume");
  EXPECT_FALSE(b.open());
  b.click("quit-button");
  b.quick_loading();
  b.click("main-menu");
  EXPECT_FALSE(b.open());
  EXPECT_FALSE(b.node("quit-button").active_flag());
  EXPECT_TRUE(b.root().child(2)->active_flag());
  // The back key still toggles the dialog while the panel runs; the load goes ahead.
  b.world.back_key();
  b.frame();
  EXPECT_TRUE(b.open());
  b.seconds(6);
  EXPECT_EQ(b.world.scene_name(), "menu");
}

TEST(QuitDialog, RestartReloadsTheSameBoardWithTheChoiceKept) {
  Board b;
  b.world.settings().set("plyr", 3);
  b.state().vsone = true;
  b.state().currentScene = "ludo";  // the active board counts, not the stored choice
  b.click("quit-button");
  b.quick_loading();
  b.click("restart");
  EXPECT_TRUE(b.open());  // left as it was
  EXPECT_TRUE(b.root().child(2)->active_flag());
  b.seconds(6);
  EXPECT_EQ(b.world.scene_name(), "ludosh");
  const auto& loaded = b.world.scenes_loaded();
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "ludosh"), 2);
  EXPECT_EQ(b.world.settings().get("plyr"), 3);
  EXPECT_TRUE(b.state().vsone);
}

}  // namespace
