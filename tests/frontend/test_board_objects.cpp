// Camera fit, depth switch, trail colour and the board sound objects.
#include <gtest/gtest.h>

#include "eng/synth.hpp"
#include "eng/touch.hpp"
#include "extras_rig.hpp"
#include "frontend/board_objects.hpp"

using namespace ludo;
using extrasfx::Rig;

namespace {
// A camera at (0, 0, -10) and a board sprite of `sprite_w` units at scale `scale`.
void camera_scene(Rig& r, const std::string& name, float sprite_w, float scale = 1.f) {
  r.open(name, [=](eng::World& w) {
    auto& cam = w.make("camera");
    // The start values differ from every expected result: no case below fits to a half height of 3
    // or ends at y = 0, so a camera that was never fitted cannot pass.
    cam.set_position({0, 0, -10});
    cam.add<eng::Camera>().half_height = 3.f;
    auto& board = w.make("board");
    board.set_local_scale(scale);
    board.add<eng::SpriteView>("square", eng::Vec2(sprite_w, sprite_w));
    board.add<camOrtho>();
  });
}
}  // namespace

TEST(CameraFit, SizeAndRaiseByScreenAndScene) {
  struct Case {
    const char* scene;
    eng::Vec2 screen;
    float sprite_w, scale;
    float size, raise;
  };
  // The fitted half height makes the visible width equal the board's width. For 5 units on 540 by
  // 960 that is 5 * 960 / 540 * 0.5, about 4.444. The raise depends on the scene alone: 0.1 in snk
  // on both a tall and a wide screen, 0.81 in the others listed.
  const Case cases[] = {
      {"ludo", {540, 960}, 5.f, 1.f, 5.f * 960 / 540 * 0.5f, 0.81f},
      {"ludogol", {1080, 1920}, 2.f, 2.5f, 5.f * 1920 / 1080 * 0.5f, 0.81f},  // width from the bounds
      {"snk", {540, 960}, 5.f, 1.f, 5.f * 960 / 540 * 0.5f, 0.1f},
      {"snk", {1920, 1080}, 5.f, 1.f, 5.f * 1080 / 1920 * 0.5f, 0.1f},  // wide: smaller
      {"ludon", {960, 540}, 4.f, 1.f, 4.f * 540 / 960 * 0.5f, 0.81f},
  };
  for (const Case& c : cases) {
    Rig r;
    // The screen size has to be in place before the first frame, because the fit is made once and
    // then kept.
    r.backend.screen = c.screen;
    camera_scene(r, c.scene, c.sprite_w, c.scale);
    r.frame();
    auto& cam = r.get<eng::Camera>("camera");
    EXPECT_NEAR(cam.half_height, c.size, 1e-4f) << c.scene << " " << c.screen.x;
    EXPECT_NEAR(r.at("camera").position().y, c.raise, 1e-6f) << c.scene;
    EXPECT_EQ(r.at("camera").position().x, 0.f);
    EXPECT_EQ(r.at("camera").position().z, -10.f);
    // Once only: a new screen size later changes nothing.
    r.backend.screen = {100, 1000};
    r.frames(3);
    EXPECT_NEAR(cam.half_height, c.size, 1e-4f);
    EXPECT_NEAR(r.at("camera").position().y, c.raise, 1e-6f);
  }
}

TEST(CameraFit, NoWidthLeavesTheCameraAsItIs) {
  struct Case {
    eng::Vec2 screen;
    float sprite_w;
  };
  // A zero width, a negative width and a sprite without size each leave nothing to fit to. Both
  // parts of the fit are then left out: the half height stays at 3 and the camera is not raised
  // either.
  for (const Case& c : {Case{{0, 960}, 5.f}, Case{{-5, 960}, 5.f}, Case{{540, 960}, 0.f}}) {
    Rig r;
    r.backend.screen = c.screen;
    camera_scene(r, "ludo", c.sprite_w);
    r.frames(2);
    EXPECT_EQ(r.get<eng::Camera>("camera").half_height, 3.f);
    EXPECT_EQ(r.at("camera").position(), eng::Vec3(0, 0, -10));
    // Two frames have run but one error is recorded, so the failed fit is reported once and not
    // again in each frame.
    EXPECT_EQ(r.world.errors().size(), 1u);
  }
}

TEST(DepthSwitch, FollowsTheDiceInTheSameFrame) {
  Rig r;
  r.open("ludo", [](eng::World& w) {
    // The dice hangs below a holder so that it can be hidden while its own flag stays set. A check
    // of that flag alone would miss the change.
    auto& holder = w.make("holder");
    auto& dice = w.make("bd", &holder);
    auto& n = w.make("depth");
    n.set_position({1, 2, 3});
    n.add<dicepos>().dice = &dice;
  });
  r.frame();
  // Only z is driven: 9 while the dice is shown, 12 while it is hidden. The node's own x and y, 1
  // and 2, must survive.
  EXPECT_EQ(r.at("depth").position(), eng::Vec3(1, 2, 9));
  r.at("holder").set_active(false);  // hidden through its parent
  r.frame();
  EXPECT_EQ(r.at("depth").position(), eng::Vec3(1, 2, 12));
  r.at("holder").set_active(true);
  r.frame();
  EXPECT_EQ(r.at("depth").position().z, 9.f);
}

TEST(BoardObjects, TrailColourAndSounds) {
  Rig r;
  r.open("snk", [](eng::World& w) {
    auto& t = w.make("trail");
    t.add<eng::TrailView>();
    t.add<ludoTrailColor>().c = {0.2f, 0.4f, 0.6f, 0.8f};
    auto clip = eng::synth::make("tick", {{eng::synth::Wave::Sine, 600, 600, 0.5f}});
    auto& ladder = w.make("ladder");
    ladder.add<eng::BoxArea>(eng::Vec3(1.f)).trigger = true;
    ladder.add<eng::SoundSource>().set_clip(clip);
    ladder.add<stairs>();
    auto& walker = w.make("walker");
    // Five units away, the walker is clear of the ladder's trigger at the start, so the first
    // contact is a real entry.
    walker.set_position({5, 0, 0});
    walker.add<eng::BoxArea>(eng::Vec3(0.2f)).moving_body = true;
    auto& gulp = w.make("gulp");
    gulp.add<eng::SoundSource>().set_clip(clip);
    gulp.add<swalo>();
  });
  r.frame();
  EXPECT_EQ(r.get<eng::TrailView>("trail").start_colour, (eng::Rgba{0.2f, 0.4f, 0.6f, 0.8f}));
  // Counts from the world's sound record, which keeps earlier events, so the result is a running
  // total for that source.
  auto plays = [&](const char* source) {
    int n = 0;
    for (auto& e : r.world.sounds())
      if (e.source == source && e.kind == eng::SoundEvent::Play) ++n;
    return n;
  };
  EXPECT_EQ(plays("ladder"), 0);
  for (int entry = 1; entry <= 2; ++entry) {
    r.at("walker").set_position({0, 0, 0});
    r.frames(2);
    r.at("walker").set_position({5, 0, 0});
    r.frames(2);
    EXPECT_EQ(plays("ladder"), entry);  // afresh at every entry, once per entry
  }
  int before = plays("gulp");
  EXPECT_EQ(before, static_cast<int>(r.world.frames()));  // one play a frame, each starting the clip again
  r.at("gulp").set_active(false);
  r.frames(3);
  // The record still holds the old plays, so an unchanged total means that the hidden node added
  // none in these three frames.
  EXPECT_EQ(plays("gulp"), before);
}
