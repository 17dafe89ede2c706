// The menu: board, count and mode codes; the integer count buttons; the net check.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "eng/touch.hpp"
#include "eng/view.hpp"
#include "frontend/selectlvl.hpp"
#include "tests/frontend/flow_fixture.hpp"

using flowfx::Flow;

namespace {

// Looks the script up afresh at each call, since a reload of the menu builds a new one. The menu
// scene must be open.
ludo::selectlvl& menu(Flow& f) { return *f.node("menu").find<ludo::selectlvl>(); }

// One row of the code table: the codes pressed in order, then the settings, state and scene they
// must leave behind.
struct CodeCase {
  std::vector<std::string> codes;
  int plyr;             // 9: left as it was
  bool vsone;           // as left
  std::string current;  // currentScene afterwards
  std::string loads;    // empty: stays in the menu
};

// Found by the test library by its name, so that a failing row is shown by its codes.
void PrintTo(const CodeCase& c, std::ostream* os) {
  for (const auto& code : c.codes) *os << "\"" << code << "\" ";
}

class MenuCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(MenuCodes, StoreAndLoadByTheTable) {
  const CodeCase& c = GetParam();
  Flow f;
  // 9 is no count that a code can store, so finding it afterwards proves that nothing wrote the
  // setting.
  f.world.settings().set("plyr", 9);
  f.boot_into("menu");
  // Starting from false, a row that expects true shows that its code set the flag.
  f.state().vsone = false;
  // Shortens the panel's run so that a load ends within the 6 s waited below.
  f.quick_loading();
  for (const auto& code : c.codes) {
    menu(f).Onlyludo(code);
    f.frame();
  }
  EXPECT_EQ(f.world.settings().get("plyr"), c.plyr);
  EXPECT_EQ(f.state().vsone, c.vsone);
  EXPECT_EQ(f.state().currentScene, c.current);
  // The panel must be up straight after the last code in exactly those rows that load a scene,
  // before any waiting.
  EXPECT_EQ(f.node("loading").active_flag(), !c.loads.empty());
  f.seconds(6);
  EXPECT_EQ(f.world.scene_name(), c.loads.empty() ? "menu" : c.loads);
}

// A single digit such as "4" sets vsone and a doubled one such as "44" clears it. In the second
// row "snk" is stored first, then "g6" stores 6, sets vsone and swaps the board for ludogol, which
// is what loads. A code that is refused leaves the count at 9 and stays in the menu.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuCodes,
    ::testing::Values(CodeCase{{"ludosh", "33"}, 3, false, "ludosh", "ludosh"},
                      CodeCase{{"snk", "g6"}, 6, true, "ludogol", "ludogol"},
                      CodeCase{{"ludon"}, 9, false, "ludon", ""},
                      CodeCase{{"4"}, 4, true, "ludo", "ludo"},
                      CodeCase{{"ludogol2", "55"}, 5, false, "ludogol2", "ludogol2"},
                      CodeCase{{"g55"}, 5, false, "ludogol", "ludogol"},
                      CodeCase{{"snk", "6"}, 6, true, "snk", "snk"},
                      CodeCase{{"ludogol", "66"}, 6, false, "ludogol", "ludogol"},
                      // Six players never reach a four-colour board.
                      CodeCase{{"ludos", "6"}, 9, false, "ludos", ""},
                      CodeCase{{"66"}, 9, false, "ludo", ""},
                      // Codes match letter for letter.
                      CodeCase{{"G5"}, 9, false, "ludo", ""},
                      CodeCase{{"Ludo"}, 9, false, "ludo", ""},
                      CodeCase{{"7"}, 9, false, "ludo", ""},
                      CodeCase{{"4 "}, 9, false, "ludo", ""}));

TEST(Menu, IntegerCountButtonsChooseTheBoardToo) {
  struct Row {
    int n;
    std::optional<ludo::selectlvl::Count> want;
  };
  // A doubled digit gives the same count with vs off: 33 becomes 3 players. Counts up to 5 mostly
  // go with the four-colour board, but 5 and 6 here choose ludogol, and other numbers give no
  // result.
  const Row rows[] = {{2, {{2, true, "ludo"}}},      {4, {{4, true, "ludo"}}},     {5, {{5, true, "ludogol"}}},
                      {6, {{6, true, "ludogol"}}},   {33, {{3, false, "ludo"}}},   {66, {{6, false, "ludogol"}}},
                      {7, std::nullopt},             {0, std::nullopt},            {-4, std::nullopt}};
  for (const Row& r : rows) {
    auto got = ludo::selectlvl::count(r.n);
    // Stops on a mismatch, so past the next line both sides are known to hold a value.
    ASSERT_EQ(got.has_value(), r.want.has_value()) << r.n;
    if (!got) continue;
    EXPECT_EQ(got->players, r.want->players) << r.n;
    EXPECT_EQ(got->vs, r.want->vs) << r.n;
    EXPECT_STREQ(got->board, r.want->board) << r.n;
  }

  Flow f;
  f.world.settings().set("plyr", 9);
  f.boot_into("menu");
  f.state().currentScene = "snk";
  // 7 is no known count, so the whole call is ignored: setting, board and panel stay as they were.
  menu(f).ludo6(7);
  f.frame();
  EXPECT_EQ(f.world.settings().get("plyr"), 9);
  EXPECT_EQ(f.state().currentScene, "snk");
  EXPECT_FALSE(f.node("loading").active_flag());
  f.quick_loading();
  // 44 stores 4 with vsone off and also replaces the stored "snk" with "ludo", unlike the text
  // code "44", which keeps the board.
  menu(f).ludo6(44);
  EXPECT_EQ(f.world.settings().get("plyr"), 4);
  EXPECT_FALSE(f.state().vsone);
  EXPECT_EQ(f.state().currentScene, "ludo");
  f.seconds(6);
  EXPECT_EQ(f.world.scene_name(), "ludo");
}

TEST(Menu, ButtonsAreNamedByTheirCodeAndCountsFollowTheBoard) {
  Flow f;
  f.boot_into("menu");
  // A four-colour board offers 2 to 5 players.
  EXPECT_FALSE(f.node("6").is_active());
  EXPECT_FALSE(f.node("66").is_active());
  EXPECT_TRUE(f.node("5").is_active());
  // Choosing a board only stores it and refreshes the count buttons; nothing loads until a count
  // is clicked.
  f.click("snk");
  EXPECT_EQ(f.state().currentScene, "snk");
  EXPECT_TRUE(f.node("6").is_active());
  EXPECT_TRUE(f.node("66").is_active());
  f.quick_loading();
  f.click("66");
  EXPECT_EQ(f.world.settings().get("plyr"), 6);
  f.seconds(6);
  EXPECT_EQ(f.world.scene_name(), "snk");
  // Back in the menu the finish settings start from zero again.
  f.world.settings().set("owin1", 3);
  f.world.settings().set("owin3", 1);
  // Building the menu again is what clears the finish settings, so they are given values just
  // before.
  f.world.request_scene("menu");
  f.frames(2);
  EXPECT_EQ(f.world.settings().get("owin1"), 0);
  EXPECT_EQ(f.world.settings().get("owin3"), 0);
  // The last board is kept: a count alone loads it again, here without 6.
  EXPECT_TRUE(f.node("6").is_active());
  f.click("ludo");
  EXPECT_FALSE(f.node("6").is_active());
  // The six-colour board with its own paths takes its own count codes for 5 and 6.
  f.click("ludogol");
  for (const char* code : {"2", "4", "g5", "g6", "22", "44", "g55", "g66"}) EXPECT_TRUE(f.node(code).is_active()) << code;
  // The plain codes for 5 and 6 are hidden here, so each count is offered under one code per mode.
  for (const char* code : {"5", "6", "55", "66"}) EXPECT_FALSE(f.node(code).is_active()) << code;
  f.click("g55");
  EXPECT_EQ(f.world.settings().get("plyr"), 5);
  EXPECT_FALSE(f.state().vsone);
}

TEST(Menu, QuitAsksFirst) {
  Flow f;
  f.boot_into("menu");
  f.click("quit");
  EXPECT_TRUE(f.node("quit dialog").is_active());
  f.click("quit-no");
  EXPECT_FALSE(f.node("quit dialog").is_active());
  // Opening the dialog and answering no must not reach the device; only the yes below does.
  EXPECT_FALSE(f.world.device().quit_requested());
  f.click("quit");
  f.click("quit-yes");
  EXPECT_TRUE(f.world.device().quit_requested());
}

// The way into online-style play checks the connection: the check panel stays until one is
// found, says so, and "Find a table" without one shows the no-connection dialog.
TEST(Menu, OnlineNeedsTheInternet) {
  Flow f;
  // Set before the scene opens, because the first check runs on the way in.
  f.backend.reach_answer = eng::Reach::None;
  f.boot_into(ludo::scene::kSubmenu);
  auto& m = *f.node("online menu").find<ludo::selectlvl>();
  EXPECT_TRUE(f.node("check net panel").active_flag()) << "checked on the way in";
  // The text is up at 1.05 s and gone at 1.35 s, so these two waits must keep clear of both ends
  // of its 0.2 s flash.
  f.seconds(1.05);
  EXPECT_TRUE(f.node("no internet text").active_flag());
  f.seconds(0.3);
  EXPECT_FALSE(f.node("no internet text").active_flag()) << "the flash lasts 0.2 s";
  EXPECT_TRUE(f.node("check net panel").active_flag());
  EXPECT_NE(f.text("check net status").find("No connection found"), std::string::npos) << "and the panel says so";
  // The call tests the connection itself: it opens the dialog and must not start the loading
  // panel.
  m.onlinera();
  EXPECT_TRUE(f.node("no internet").active_flag());
  EXPECT_FALSE(f.node("loading").active_flag());
  f.node("no internet").set_active(false);

  f.backend.reach_answer = eng::Reach::LocalNetwork;
  // A successful check also switches off a box area on the main camera's node, so the test puts
  // one there to watch.
  auto& box = f.world.main_camera()->node().add<eng::BoxArea>();
  f.click("check again");
  EXPECT_FALSE(box.enabled());
  EXPECT_FALSE(f.node("check net panel").active_flag());
  f.click("find table");
  EXPECT_TRUE(f.node("loading").active_flag());
}

TEST(Menu, AddressesOnlyOverHttps) {
  Flow f;
  f.backend.opener = true;
  f.boot_into("menu");
  menu(f).showUrl("https://example.org/terms");
  menu(f).showUrl("file:///etc/passwd");
  menu(f).showUrl("https://example.org/a b");
  // Of the three addresses only the first passes: the second has another scheme, the third a
  // space. The size is asserted before the first entry is read.
  ASSERT_EQ(f.world.device().opened().size(), 1u);
  EXPECT_EQ(f.world.device().opened()[0], "https://example.org/terms");
}

}  // namespace
