// Presses find what the tree holds now: picks follow objects made, moved, switched and freed.
#include <gtest/gtest.h>

#include "engine/probe.hpp"
#include "eng/touch.hpp"
#include "eng/ui.hpp"

using namespace probe;

namespace {
// The canvases start at order 0 for low and 5 for high, so an element on high is picked before one
// on low until a test changes the order. The pixel in centre is the middle of both canvases, which
// the rects made below straddle.
struct Screen : Rig {
  eng::Node& low = world.make("low");
  eng::Node& high = world.make("high");
  eng::Vec2 centre{270, 480};
  Screen() {
    low.add<eng::Canvas>().order = 0;
    high.add<eng::Canvas>().order = 5;
    frame();
  }
  // Makes an 80 by 80 picture around the centre of its parent. The layout is run here, so a caller
  // can pick straight away without running a frame.
  eng::Node& rect(const std::string& name, eng::Node& parent) {
    auto& n = world.make(name, &parent);
    n.add<eng::UiRect>(eng::Vec2(0.5f), eng::Vec2(0.5f), eng::Vec2(-40, -40), eng::Vec2(40, 40));
    n.add<eng::UiPicture>();
    world.layout_ui();
    return n;
  }
  // Name of the element that a press at the centre would reach, or an empty string when ui_at
  // finds none.
  std::string at_centre() {
    const eng::UiRect* r = world.ui_at(centre);
    return r ? r->node().name() : "";
  }
};
}  // namespace

TEST(EnginePickChanges, InterfacePickFollowsEveryChangeBetweenPicks) {
  Screen s;
  EXPECT_EQ(s.at_centre(), "");
  auto& under = s.rect("under", s.low);
  EXPECT_EQ(s.at_centre(), "under");
  auto& over = s.rect("over", s.low);  // drawn later on the same canvas
  EXPECT_EQ(s.at_centre(), "over");
  over.set_active(false);
  EXPECT_EQ(s.at_centre(), "under");
  over.set_active(true);
  EXPECT_EQ(s.at_centre(), "over");
  under.set_parent(&s.high);  // to the canvas drawn on top
  EXPECT_EQ(s.at_centre(), "under");
  s.high.find<eng::Canvas>()->order = -1;  // order read at each pick
  EXPECT_EQ(s.at_centre(), "over");
  over.find<eng::UiPicture>()->set_enabled(false);  // lets presses through
  EXPECT_EQ(s.at_centre(), "under");
  s.low.set_active(false);
  s.high.set_active(false);
  EXPECT_EQ(s.at_centre(), "");
  // Order -1 keeps high below low, but low is still off, so nothing lies over this element and it
  // is found again.
  s.high.set_active(true);
  EXPECT_EQ(s.at_centre(), "under");
  under.destroy();
  // destroy() is followed by a frame so that the object is gone before the next pick.
  s.frame();
  EXPECT_EQ(s.at_centre(), "");
  auto& fresh = s.rect("fresh", s.high);
  EXPECT_EQ(s.at_centre(), "fresh");
  fresh.find<eng::UiRect>()->blocks_taps = false;
  EXPECT_EQ(s.at_centre(), "");
}

TEST(EnginePickChanges, InterfacePickFollowsMovesIntoAndOutOfCanvases) {
  Screen s;
  auto& loose = s.rect("loose", s.low);
  EXPECT_EQ(s.at_centre(), "loose");
  auto& outside = s.world.make("outside");
  loose.set_parent_local(&outside);
  EXPECT_EQ(s.at_centre(), "") << "no canvas above it";
  loose.set_parent_local(&s.low);
  s.world.layout_ui();
  EXPECT_EQ(s.at_centre(), "loose");
  // A canvas below an object that is not one: switching that object reaches the canvas.
  auto& holder = s.world.make("holder");
  auto& nested = s.world.make("nested", &holder);
  nested.add<eng::Canvas>().order = 9;
  loose.set_parent(&nested);
  s.world.layout_ui();
  EXPECT_EQ(s.at_centre(), "loose");
  holder.set_active(false);
  EXPECT_EQ(s.at_centre(), "");
  holder.set_active(true);
  EXPECT_EQ(s.at_centre(), "loose");
}

TEST(EnginePickChanges, TapsReachCollidersMadeOrFreedSinceTheLastPress) {
  Rig rig;
  Journal j;
  // Presses and releases at the world origin before one frame, then returns the tap entries of the
  // journal. Clearing it first keeps out entries from making the objects or from earlier taps.
  auto tap = [&] {
    j.clear();
    rig.world.press(rig.px_of({0, 0, 0}));
    rig.world.release(rig.px_of({0, 0, 0}));
    rig.frame();
    Journal out;
    // ":tap" is also part of ":tap-over", so both kinds pass, in the order they were written.
    for (auto& e : j)
      if (e.find(":tap") != std::string::npos) out.push_back(e);
    return out;
  };
  EXPECT_TRUE(tap().empty());
  auto& back = rig.world.make("back");
  back.add<eng::BoxArea>(eng::Vec3(1, 1, 1));
  back.add<Probe>(j, "back");
  rig.frame();
  EXPECT_EQ(tap(), (Journal{"back:tap", "back:tap-over"}));
  auto& front = rig.world.make("front");
  front.set_position({0, 0, -1});  // nearer the camera
  front.add<eng::CircleArea>(0.5f);
  front.add<Probe>(j, "front");
  rig.frame();
  // Both colliders lie under the pixel; the nearer one takes the tap and back hears nothing.
  EXPECT_EQ(tap(), (Journal{"front:tap", "front:tap-over"}));
  front.destroy();
  rig.frame();
  EXPECT_EQ(tap(), (Journal{"back:tap", "back:tap-over"}));
}

// A picture inside a button hands its press to the nearest button above it as the tree is now:
// moved under another button, under a group that becomes one, or out of every button.
TEST(EnginePickChanges, APictureInAButtonFollowsItsButtonsAsTheyChange) {
  Screen s;
  auto& first = s.rect("first", s.low);
  first.add<eng::UiButton>();
  auto& second = s.rect("second", s.low);
  second.add<eng::UiSwitch>();
  auto& group = s.rect("group", second);
  // Only the icon's picture takes presses; the others let them through.
  for (eng::Node* n : {&first, &second, &group}) n->find<eng::UiPicture>()->set_enabled(false);
  auto& icon = s.rect("icon", group);
  EXPECT_EQ(s.at_centre(), "second");
  icon.set_parent(&first);
  EXPECT_EQ(s.at_centre(), "first");
  icon.set_parent(&group);
  EXPECT_EQ(s.at_centre(), "second");
  group.add<eng::UiButton>();
  EXPECT_EQ(s.at_centre(), "group") << "the nearest button";
  icon.set_parent(&s.low);
  EXPECT_EQ(s.at_centre(), "icon") << "a picture of no button";
  icon.set_parent(&second);
  EXPECT_EQ(s.at_centre(), "second");
  second.destroy();
  s.frame();
  EXPECT_EQ(s.at_centre(), "") << "the icon went with it";
}
