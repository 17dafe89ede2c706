// The interface kit's buttons: pointer feedback and clicks.
#include <gtest/gtest.h>

#include "scenes/kit/ui.hpp"

namespace {

using ludo::ui::ButtonLook;
using State = ButtonLook::State;

struct Kit {
  // The world is built on the backend, so the backend is declared first: it is then constructed
  // before the world and destroyed after it.
  eng::HeadlessBackend backend;
  eng::World world{backend};
  eng::Node* button = nullptr;
  eng::Node* cover = nullptr;
  int clicks = 0;

  Kit() {
    // The scene builder and the click handler capture this, so a Kit has to stay where it was
    // built and must not be copied.
    world.add_scene("s", [this](eng::World& w) {
      auto& canvas = ludo::ui::canvas(w);
      auto& b = ludo::ui::button(canvas, "go", "Go", ludo::ui::at({0.5f, 0.5f}, {0, 0}, {200, 80}));
      b.clicked.add([this] { ++clicks; });
      button = &b.node();
      cover = &ludo::ui::shade(canvas, "cover");
      cover->set_active(false);
      b.node().find<ButtonLook>()->covered_by = cover;
    });
    world.open_scene("s");
    world.run_frame(1.0 / 60, 0);
  }
  State state() { return button->find<ButtonLook>()->state(); }
  eng::Rgba face() { return button->find<eng::UiPicture>()->colour(); }
};

TEST(ButtonKit, FollowsThePointerAndThePress) {
  Kit k;
  EXPECT_EQ(k.state(), State::Normal);
  eng::Rgba normal = k.face();
  // This point lies on the button, which is anchored at the middle of the canvas; 10, 10 further
  // down lies off it.
  k.world.pointer_moved(eng::Vec2{270, 480});
  k.world.run_frame(1.0 / 60, 0);
  EXPECT_EQ(k.state(), State::Hover);
  k.world.press({270, 480});
  k.world.run_frame(1.0 / 60, 0);
  EXPECT_EQ(k.state(), State::Pressed);
  EXPECT_LT(k.face().r + k.face().g, normal.r + normal.g);
  EXPECT_LT(k.button->local_scale().x, 1.f);
  k.world.release({270, 480});
  k.world.run_frame(1.0 / 60, 0);
  EXPECT_EQ(k.clicks, 1);
  EXPECT_EQ(k.state(), State::Hover);
  k.world.pointer_moved(eng::Vec2{10, 10});
  for (int i = 0; i < 20; ++i) k.world.run_frame(1.0 / 60, 0);  // the click flash fades
  EXPECT_EQ(k.state(), State::Normal);
  // Compared exactly: after the flash the face and the scale must return to their starting values,
  // with nothing left over from the press.
  EXPECT_EQ(k.face(), normal);
  EXPECT_EQ(k.button->local_scale().x, 1.f);
}

TEST(ButtonKit, ACoverTakesThePressAndDimsTheButton) {
  Kit k;
  k.cover->set_active(true);
  k.world.pointer_moved(eng::Vec2{270, 480});
  k.world.press({270, 480});
  k.world.run_frame(1.0 / 60, 0);
  k.world.release({270, 480});
  k.world.run_frame(1.0 / 60, 0);
  // The press lands on the button's own spot, but the active cover receives it, so the click
  // handler never runs.
  EXPECT_EQ(k.clicks, 0);
  EXPECT_EQ(k.state(), State::Off);
}

}  // namespace
