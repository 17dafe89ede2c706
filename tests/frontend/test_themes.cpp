// The light and dark looks: the stored one per board scene and the two overlay switches.
#include <gtest/gtest.h>

#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "extras_rig.hpp"
#include "frontend/themes.hpp"

using namespace ludo;
using extrasfx::Rig;

namespace {
// Neither white nor black, so a square left in the light look cannot pass for one in the dark
// look.
const eng::Rgba kTint{0.3f, 0.5f, 0.7f, 1.f};
const eng::Rgba kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

// The node names matter: expect_look and the tests find the backdrop, the squares and the switch
// by them.
void dark_scene(eng::World& w) {
  auto& back = w.make("back");
  back.add<eng::SpriteView>("square", eng::Vec2(1));
  auto& d = w.make("switch").add<darkTheme>();
  d.c = kTint;
  d.backwala = &back;
  for (const char* n : {"s1", "s2"}) {
    auto& s = w.make(n);
    s.add<eng::SpriteView>("square", eng::Vec2(1));
    d.gg.push_back(&s);
  }
}

// The two parts move in opposite directions: dark is a black backdrop with white squares, light is
// a white backdrop with squares in the switch's own colour c.
void expect_look(Rig& r, bool dark) {
  EXPECT_EQ(r.get<eng::SpriteView>("back").colour(), dark ? kBlack : kWhite);
  EXPECT_EQ(r.get<eng::SpriteView>("s1").colour(), dark ? kWhite : kTint);
  EXPECT_EQ(r.get<eng::SpriteView>("s2").colour(), dark ? kWhite : kTint);
}
}  // namespace

TEST(DarkTheme, EachBoardRemembersItsOwnLook) {
  Rig r;
  // One builder under two scene names. The look is stored under the scene's name, so the two
  // boards differ in nothing but their settings key.
  for (const char* n : {"ludo", "ludon"}) r.world.add_scene(n, dark_scene);
  r.world.open_scene("ludo");
  r.frame();
  expect_look(r, false);  // never switched: light
  r.get<darkTheme>("switch").OnClicked();
  expect_look(r, true);
  EXPECT_EQ(r.world.settings().get("ludo"), 1);
  r.world.request_scene("ludon");
  r.frames(2);
  expect_look(r, false);
  EXPECT_EQ(r.world.settings().get("ludon"), 0);
  // The scene comes back through the same builder, so the dark look expected next has to come from
  // the stored 1.
  r.world.request_scene("ludo");
  r.frames(2);
  expect_look(r, true);
  r.get<darkTheme>("switch").OnClicked();
  expect_look(r, false);
  EXPECT_EQ(r.world.settings().get("ludo"), 0);
}

TEST(DarkTheme, AnyOtherStoredValueCountsAsDark) {
  Rig r;
  // Stored before the scene opens, so the switch meets the value when it starts.
  r.world.settings().set("ludosh", 5);
  r.open("ludosh", dark_scene);
  r.frame();
  expect_look(r, true);
  r.get<darkTheme>("switch").OnClicked();
  expect_look(r, false);
  // The click goes by dark or light and not by arithmetic on the value: 5 becomes 0 in one step.
  EXPECT_EQ(r.world.settings().get("ludosh"), 0);
}

namespace {
// Both switches share one token, board and label, so each starts from the state the other left.
// The trail belongs to Theme alone, and t1 to t4 to Theme2 alone.
void overlay_scene(eng::World& w) {
  auto& token = w.make("token");
  w.make("token child", &token);
  auto& board = w.make("light board");
  auto& label = w.make("label").add<eng::UiLabel>("Dark");
  auto& th = w.make("theme").add<Theme>();
  th.token = &token;
  th.LightBoard = &board;
  th.t = &label;
  auto& trail = w.make("trail").add<eng::TrailView>();
  th.trails.push_back(&trail);
  auto& th2 = w.make("theme2").add<Theme2>();
  th2.token = &token;
  th2.LightBoard = &board;
  th2.t = &label;
  // Pointers to the four separate fields let one loop fill them: i = 0 makes the node "t1" and
  // sets th2.t1.
  eng::Ref<eng::UiLabel>* texts[] = {&th2.t1, &th2.t2, &th2.t3, &th2.t4};
  for (int i = 0; i < 4; ++i) *texts[i] = &w.make("t" + std::to_string(i + 1)).add<eng::UiLabel>("0");
}
}  // namespace

TEST(Theme, BothSwitchesFlipTheOverlayAndLabelItOppositely) {
  Rig r;
  r.open("ludo", overlay_scene);
  r.frame();
  auto& th = r.get<Theme>("theme");
  auto& th2 = r.get<Theme2>("theme2");
  auto& label = r.get<eng::UiLabel>("label");
  auto& trail = r.get<eng::TrailView>("trail");
  th.changeTheme();
  EXPECT_FALSE(r.at("light board").active_flag());
  EXPECT_EQ(label.text(), "Light");
  EXPECT_EQ(trail.end_colour, (eng::Rgba{1, 1, 1, 0}));
  th.changeTheme();
  EXPECT_TRUE(r.at("light board").active_flag());
  EXPECT_EQ(label.text(), "Dark");
  EXPECT_EQ(trail.end_colour, (eng::Rgba{0, 0, 0, 0}));
  th2.changeTheme();
  EXPECT_FALSE(r.at("light board").active_flag());
  EXPECT_EQ(label.text(), "Dark");
  // The counters contrast with the overlay: black while the light board is hidden, white once it
  // shows.
  EXPECT_EQ(r.get<eng::UiLabel>("t3").colour(), kBlack);
  th2.changeTheme();
  EXPECT_TRUE(r.at("light board").active_flag());
  EXPECT_EQ(label.text(), "Light");
  EXPECT_EQ(r.get<eng::UiLabel>("t1").colour(), kWhite);
}

TEST(Theme, TokenSwitches) {
  Rig r;
  r.open("ludo", overlay_scene);
  r.frame();
  auto& token = r.at("token");
  auto& child = r.at("token child");
  // A capital means the node's own flag is on. The child's flag is read apart from its parent's,
  // which is why "tC" can occur.
  auto state = [&] { return std::string(token.active_flag() ? "T" : "t") + (child.active_flag() ? "C" : "c"); };
  // Theme2: token with child → token alone → hidden (child set beneath) → token with child.
  for (const char* expect : {"Tc", "tC", "TC", "Tc"}) {
    r.get<Theme2>("theme2").changeToken();
    EXPECT_EQ(state(), expect);
  }
  token.set_active(false);  // hidden, child inactive: shown without child
  r.get<Theme2>("theme2").changeToken();
  EXPECT_EQ(state(), "Tc");
  // Theme flips the token alone and leaves the child's flag as it was, so the child stays off both
  // times.
  r.get<Theme>("theme").changeToken();
  EXPECT_EQ(state(), "tc");
  r.get<Theme>("theme").changeToken();
  EXPECT_EQ(state(), "Tc");
}

TEST(Theme, AMissingOverlayIsReportedOnceAndChangesNothing) {
  Rig r;
  r.open("ludo", [](eng::World& w) {
    auto& label = w.make("label").add<eng::UiLabel>("Dark");
    w.make("theme").add<Theme>().t = &label;
  });
  r.frame();
  // An odd number of calls: if each still flipped the label, three would end on "Light" and not on
  // "Dark".
  for (int i = 0; i < 3; ++i) r.get<Theme>("theme").changeTheme();
  EXPECT_EQ(r.get<eng::UiLabel>("label").text(), "Dark");
  EXPECT_EQ(r.world.errors().size(), 1u);
}
