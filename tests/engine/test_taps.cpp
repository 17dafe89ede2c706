// Taps on colliders and clicks on interface elements.
#include <gtest/gtest.h>

#include "engine/probe.hpp"
#include "eng/touch.hpp"
#include "eng/ui.hpp"

using namespace probe;

namespace {
// Two boxes four units apart, with a probe on each that writes to the shared journal. Members are
// initialised in order of declaration, so the nodes must stand before the colliders added to them.
struct Board : Rig {
  Journal j;
  eng::Node& a = world.make("a");
  eng::Node& b = world.make("b");
  eng::BoxArea& ca = a.add<eng::BoxArea>(eng::Vec3(1, 1, 1));
  eng::BoxArea& cb = b.add<eng::BoxArea>(eng::Vec3(1, 1, 1));
  Board() {
    a.set_position({-2, 0, 0});
    b.set_position({2, 0, 0});
    a.add<Probe>(j, "a");
    b.add<Probe>(j, "b");
    frame();
  }
  // Keeps the ":tap" and ":tap-over" entries and drops the rest of the journal, so the taps and
  // their order can be compared alone.
  Journal taps() {
    Journal out;
    for (auto& s : j)
      if (s.find(":tap") != std::string::npos) out.push_back(s);
    return out;
  }
};
}  // namespace

TEST(EngineTaps, ReleasedTapRules) {
  // The tap belongs to the collider that took the press; tap-over is added when the release is
  // over that same collider. It has to be enabled at both ends: enabling it after the press does
  // not make up for a missed press, and disabling it before the release cancels the tap.
  struct Case {
    const char* what;
    bool enabled_at_press;
    bool enable_before_release;
    eng::Vec3 release_at;
    Journal want;
  };
  std::vector<Case> cases = {
      {"press and release on it", true, true, {-2, 0, 0}, {"a:tap", "a:tap-over"}},
      {"released elsewhere", true, true, {2, 0, 0}, {"a:tap"}},
      {"disabled at the press", false, true, {-2, 0, 0}, {}},
      {"disabled before the release", true, false, {-2, 0, 0}, {}},
  };
  for (auto& c : cases) {
    Board board;
    board.ca.set_enabled(c.enabled_at_press);
    board.world.press(board.px_of({-2, 0, 0}));
    // Press and release fall in separate frames here, so the change of enabled lies between two
    // handled inputs.
    board.frame();
    board.ca.set_enabled(c.enable_before_release);
    board.world.release(board.px_of(c.release_at));
    board.frame();
    EXPECT_EQ(board.taps(), c.want) << c.what;
  }
}

TEST(EngineTaps, NearestEnabledColliderTakesThePress) {
  Board board;
  auto& front = board.world.make("front");
  front.set_position({2, 0, -1});  // nearer the camera, over b
  auto& cf = front.add<eng::CircleArea>(0.5f);
  front.add<Probe>(board.j, "front");
  board.frame();
  auto tap = [&] {
    board.j.clear();
    board.world.press(board.px_of({2, 0, 0}));
    board.world.release(board.px_of({2, 0, 0}));
    board.frame();
    return board.taps();
  };
  EXPECT_EQ(tap(), (Journal{"front:tap", "front:tap-over"}));
  // Two ways to take front out: its collider off on an active node, then its collider on under an
  // inactive node. In both the press falls to b behind it.
  cf.set_enabled(false);
  EXPECT_EQ(tap(), (Journal{"b:tap", "b:tap-over"}));
  front.set_active(false);
  cf.set_enabled(true);
  EXPECT_EQ(tap(), (Journal{"b:tap", "b:tap-over"}));
}

TEST(EngineTaps, InterfaceTakesThePressFirstAndClicksCallListenersInOrder) {
  Board board;
  auto& canvas = board.world.make("canvas");
  canvas.add<eng::Canvas>();
  auto& button = board.world.make("button", &canvas);
  button.add<eng::UiRect>(eng::Vec2(0.5f), eng::Vec2(0.5f), eng::Vec2(-200, -200), eng::Vec2(200, 200));
  button.add<eng::UiPicture>();
  auto& btn = button.add<eng::UiButton>();
  std::vector<int> calls;
  btn.clicked.add([&] { calls.push_back(1); });
  btn.clicked.add([&] { calls.push_back(2); });
  btn.clicked.add([&] { calls.push_back(1); });  // a duplicate is kept
  board.world.layout_ui();
  auto px = board.world.screen_point_of(button);
  ASSERT_TRUE(px);
  EXPECT_FLOAT_EQ(px->x, 270.f);
  EXPECT_FLOAT_EQ(px->y, 480.f);
  // The button covers b's collider too; the board behind gets nothing.
  board.world.press(board.px_of({2, 0, 0}));
  board.world.release(board.px_of({2, 0, 0}));
  board.frame();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
  EXPECT_TRUE(board.taps().empty());
  // Released off the button: no click.
  board.world.press(*px);
  board.world.release({5, 5});
  board.frame();
  EXPECT_EQ(calls.size(), 3u);
}

TEST(EngineTaps, BackKeyWentDownInThisFrameOnly) {
  Rig rig;
  struct Reader : eng::Script {
    // One entry per frame. The key is sent between the first and second frame, so the second sees
    // it and the third no longer does.
    std::vector<bool> seen;
    void each_frame() override { seen.push_back(world().keys().back_went_down()); }
  };
  auto& r = rig.world.make("r").add<Reader>();
  rig.frame();
  rig.world.back_key();
  rig.frames(2);
  EXPECT_EQ(r.seen, (std::vector<bool>{false, true, false}));
}

TEST(EngineTaps, TriggerEntryOncePerEntryAndOnlyWithAMovingBody) {
  Rig rig;
  struct Stairs : eng::Script {
    int entries = 0;
    void trigger_entered(eng::BoxArea&) override { ++entries; }
  };
  auto& stairs = rig.world.make("stairs");
  stairs.add<eng::BoxArea>(eng::Vec3(1, 1, 1)).trigger = true;
  auto& s = stairs.add<Stairs>();
  auto& wall = rig.world.make("wall");  // overlaps from the start, but never moves
  wall.add<eng::BoxArea>(eng::Vec3(1, 1, 1));
  auto& ball = rig.world.make("ball");
  ball.set_position({5, 0, 0});
  ball.add<eng::BoxArea>(eng::Vec3(0.5f, 0.5f, 0.5f)).moving_body = true;
  // Nothing may enter yet: the wall overlaps the stairs but is not marked as a moving body, and
  // the ball, which is, stands 5 units off.
  rig.frames(2);
  EXPECT_EQ(s.entries, 0);
  ball.set_position({0.5f, 0, 0});
  // Three frames inside the box count as one entry.
  rig.frames(3);
  EXPECT_EQ(s.entries, 1);
  ball.set_position({5, 0, 0});
  // The ball has to be seen outside for a frame; otherwise the next move would go from one spot
  // inside to another and be no new entry.
  rig.frame();
  ball.set_position({0, 0.4f, 0});
  rig.frame();
  EXPECT_EQ(s.entries, 2);
}

namespace {
// Board a's collider stretched from x = -5 to 1, with an interface element over its right end.
struct CoveredBoard : Board {
  eng::Node& canvas = world.make("canvas");
  eng::Node& cover = world.make("cover", &canvas);
  eng::UiPicture* picture = nullptr;
  CoveredBoard() {
    ca.size = eng::Vec3(6, 1, 1);
    ca.centre = eng::Vec3(-1, 0, 0);
    canvas.add<eng::Canvas>();
    cover.add<eng::UiRect>(eng::Vec2(0.5f), eng::Vec2(0.5f), eng::Vec2(-30, -30), eng::Vec2(30, 30));
    picture = &cover.add<eng::UiPicture>();
    world.layout_ui();
    frame();
  }
  Journal tap(eng::Vec3 from, eng::Vec3 to) {
    j.clear();
    world.press(px_of(from));
    frame();
    world.release(px_of(to));
    frame();
    return taps();
  }
};
}  // namespace

TEST(EngineTaps, PictureThatIsSwitchedOffLetsPressesThrough) {
  for (bool shown : {true, false}) {
    CoveredBoard board;
    board.picture->set_enabled(shown);
    // A picture alone, without a button, is enough to stop the press; with the picture off, the
    // rect left behind does not stop it.
    Journal want = shown ? Journal{} : Journal{"a:tap", "a:tap-over"};
    EXPECT_EQ(board.tap({0, 0, 0}, {0, 0, 0}), want) << shown;
  }
}

TEST(EngineTaps, ReleaseOnInterfaceOverTheColliderIsNotOverIt) {
  CoveredBoard board;
  board.cover.add<eng::UiButton>();
  // The release point is over the collider too, but the button covers it there, so the tap comes
  // without tap-over. The next call shows that press and release need not meet at one point: -3
  // and -4 are both on the collider and uncovered.
  EXPECT_EQ(board.tap({-3, 0, 0}, {0, 0, 0}), (Journal{"a:tap"}));
  EXPECT_EQ(board.tap({-3, 0, 0}, {-4, 0, 0}), (Journal{"a:tap", "a:tap-over"}));
}

// A picture inside a button or toggle is part of it; a button inside a button keeps its own presses.
TEST(EngineTaps, PictureInsideAButtonOrToggleClicksIt) {
  Board board;
  eng::World& w = board.world;
  auto& canvas = w.make("canvas");
  canvas.add<eng::Canvas>();
  auto rect = [&](const std::string& name, eng::Node& parent, eng::Vec2 lo, eng::Vec2 hi) -> eng::Node& {
    auto& n = w.make(name, &parent);
    n.add<eng::UiRect>(eng::Vec2(0.5f), eng::Vec2(0.5f), lo, hi);
    return n;
  };
  auto& button = rect("button", canvas, {-200, 100}, {-20, 200});
  button.add<eng::UiPicture>();
  int clicks = 0;
  button.add<eng::UiButton>().clicked.add([&] { ++clicks; });
  auto& frame = rect("icon frame", button, {-40, -40}, {40, 40});  // a bare holder, no picture
  auto& icon = rect("icon", frame, {-30, -30}, {30, 30});
  icon.add<eng::UiPicture>("pawn");
  auto& mark = rect("icon mark", icon, {-5, -5}, {5, 5});
  mark.add<eng::UiPicture>("mark_circle");
  // Right of the icon, which ends at 30, and inside the button, whose half width is 90: 50 to 80
  // overlaps neither the icon nor the button's edge.
  auto& inner = rect("inner button", button, {50, -20}, {80, 20});
  inner.add<eng::UiPicture>();
  int inner_clicks = 0;
  inner.add<eng::UiButton>().clicked.add([&] { ++inner_clicks; });
  auto& toggle = rect("toggle", canvas, {20, 100}, {200, 200});
  auto& sw = toggle.add<eng::UiSwitch>();  // a bare hit area with a picture in it
  auto& knob = rect("knob", toggle, {-30, -30}, {30, 30});
  knob.add<eng::UiPicture>();
  auto& loose = rect("loose picture", canvas, {-200, -200}, {-20, -100});
  loose.add<eng::UiPicture>();
  w.layout_ui();

  auto press = [&](eng::Node& n) {
    auto p = w.screen_point_of(n);
    EXPECT_TRUE(p) << n.name();
    w.press(*p);
    w.release(*p);
    board.frame();
  };
  // The pick climbs from the mark through the icon and the bare frame to the nearest button, and
  // returns the button's rect rather than the mark's.
  EXPECT_EQ(w.ui_at(*w.screen_point_of(mark)), button.find<eng::UiRect>()) << "the mark on the icon";
  // These three share one centre, so each press meets the mark on top and must end up at the
  // button.
  for (eng::Node* n : {&button, &icon, &mark}) press(*n);
  EXPECT_EQ(clicks, 3);
  press(inner);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(inner_clicks, 1);
  press(knob);
  // The press met the knob's picture but went to the switch around it.
  EXPECT_FALSE(sw.is_on());
  // A picture that belongs to no button still only stops the press.
  EXPECT_EQ(w.ui_at(*w.screen_point_of(loose)), loose.find<eng::UiRect>());
  // Pressed on the icon, released on the button's rim: the same button, one click.
  w.press(*w.screen_point_of(icon));
  // The offset of 70 and 40 is outside the icon, which reaches 30 from the centre, and inside the
  // button, which reaches 90 and 50.
  w.release(*w.screen_point_of(button) + eng::Vec2(-70, 40));
  board.frame();
  EXPECT_EQ(clicks, 4);
}
