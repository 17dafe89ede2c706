// Every button the menu adds leads to its screen and back, with no scene error.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "common/types.hpp"
#include "eng/ui.hpp"
#include "eng/world.hpp"
#include "frontend/seat_winner.hpp"
#include "frontend/share.hpp"
#include "scenes/catalogue.hpp"
#include "screen_walk.hpp"
#include "turn/admob.hpp"

namespace {

struct Game : walk::Game {
  eng::Node* node(const std::string& name) { return w.find(name); }
  void play_out_the_match() {
    for (int k = 0; k < 60 && !shown("result panel"); ++k) {
      if (shown("roll") && node("roll")->find<eng::UiButton>()->interactable) click("roll");
      seconds(0.3);
    }
    ASSERT_TRUE(shown("result panel"));
    // The match's winner is the stored winner the result is tinted by.
    int code = w.settings().get(ludo::key::kWinner1);
    auto* text = node("result text")->find<eng::UiLabel>();
    EXPECT_EQ(text->text(), code == 1 ? "You win!" : "Computer wins");
    EXPECT_EQ(text->colour(), ludo::seat_colour(code == 1 ? 1 : 2));
    EXPECT_TRUE(code == 1 || code == 2) << code;
    seconds(3);  // the coins fly to the total and hide
    EXPECT_FALSE(shown("coin reward"));
  }
};

void accept_terms(Game& g) {
  ASSERT_TRUE(g.reach(ludo::scene::kMenu));
  ASSERT_TRUE(g.shown("terms panel"));
  g.click("terms accept");
  EXPECT_TRUE(g.shown("terms warning"));
  g.click("terms toggle");
  g.click("terms accept");
  EXPECT_FALSE(g.shown("terms panel"));
  EXPECT_EQ(g.w.settings().get(ludo::key::kTerms), 1);
  EXPECT_EQ(g.w.settings().get(ludo::key::kShowAd), 1);
  int clicks = 0;
  for (const auto& e : g.w.sounds()) clicks += e.clip == "click";
  // The refused accept clicks; the accepting one hides its own row before its click sound.
  EXPECT_EQ(clicks, 1);
}

void no_errors(Game& g) {
  EXPECT_TRUE(g.w.errors().empty()) << g.w.errors().front();
  for (const auto& line : g.w.log().lines()) EXPECT_EQ(line.find("loading:"), std::string::npos) << line;
}

// Every interface element that moves across the screen, frame by frame while the result shows
// and its coins fly, meets no button or toggle.
TEST(OtherWalk, NothingFliesOverAControl) {
  Game g;
  accept_terms(g);
  g.w.request_scene(ludo::scene::kOnline);
  ASSERT_TRUE(g.reach(ludo::scene::kOnline));
  for (int k = 0; k < 60 && !g.shown("result panel"); ++k) {
    if (g.shown("roll") && g.node("roll")->find<eng::UiButton>()->interactable) g.click("roll");
    g.seconds(0.3);
  }
  ASSERT_TRUE(g.shown("result panel"));
  auto nodes = [&] {
    std::vector<eng::Node*> out, stack = g.w.roots();
    while (!stack.empty()) {
      eng::Node* n = stack.back();
      stack.pop_back();
      if (!n->is_active()) continue;
      out.push_back(n);
      for (eng::Node* c : n->children()) stack.push_back(c);
    }
    return out;
  };
  std::map<const eng::Node*, eng::Vec2> was;
  int moved = 0;
  for (int f = 0; f < 4 * 60; ++f) {
    g.frame();
    std::vector<const eng::UiRect*> controls;
    for (eng::Node* n : nodes())
      if ((n->find<eng::UiButton>() || n->find<eng::UiSwitch>()) && n->find<eng::UiRect>())
        controls.push_back(n->find<eng::UiRect>());
    for (eng::Node* n : nodes()) {
      auto* r = n->find<eng::UiRect>();
      auto* pic = n->find<eng::UiPicture>();
      if (!r || !pic || !pic->enabled() || n->find<eng::UiButton>()) continue;
      eng::Vec2 lo = r->screen_min();
      auto it = was.find(n);
      bool moving = it != was.end() && glm::distance(it->second, lo) > 0.5f;
      was[n] = lo;
      if (!moving) continue;
      ++moved;
      for (const eng::UiRect* c : controls) {
        bool meet = std::min(r->screen_max().x, c->screen_max().x) > std::max(lo.x, c->screen_min().x) &&
                    std::min(r->screen_max().y, c->screen_max().y) > std::max(lo.y, c->screen_min().y);
        EXPECT_FALSE(meet) << n->name() << " flies over " << c->node().name() << " in frame " << f;
      }
    }
  }
  EXPECT_GT(moved, 0) << "the coins flew";
}

TEST(OtherWalk, OnlineStylePlayAndBack) {
  Game g;
  accept_terms(g);
  g.click("how to play");
  EXPECT_TRUE(g.shown("instructions"));
  g.click("help page");
  EXPECT_TRUE(g.shown("help text")) << "the help is read in the game";
  g.click("help text close");
  g.click("instructions close");
  EXPECT_FALSE(g.shown("instructions"));
  EXPECT_TRUE(g.w.device().opened().empty());

  // Online-style play: the table, a match, a rematch, a new table, home.
  g.click("online play");
  ASSERT_TRUE(g.reach(ludo::scene::kSubmenu));
  g.seconds(1);  // the connection check
  g.click("find table");
  ASSERT_TRUE(g.reach(ludo::scene::kOnlineFake));
  g.seconds(2.5);
  g.click("start match");
  ASSERT_TRUE(g.reach(ludo::scene::kOnline));
  g.play_out_the_match();
  std::size_t loads = g.w.scenes_loaded().size();
  g.click("rematch");
  for (int i = 0; i < 20 * 60 && g.w.scenes_loaded().size() == loads; ++i) g.frame();
  ASSERT_TRUE(g.reach(ludo::scene::kOnline));
  g.play_out_the_match();
  g.click("new table");
  ASSERT_TRUE(g.reach(ludo::scene::kOnlineFake));
  g.click("back");
  ASSERT_TRUE(g.reach(ludo::scene::kMenu));

  // Without a connection the table stays closed.
  g.backend.reach_answer = eng::Reach::None;
  g.click("online play");
  ASSERT_TRUE(g.reach(ludo::scene::kSubmenu));
  g.seconds(1);
  EXPECT_TRUE(g.shown("check net panel"));
  g.seconds(6);
  EXPECT_EQ(g.w.scene_name(), ludo::scene::kSubmenu);
  g.click("check again");
  EXPECT_TRUE(g.shown("check net panel"));
  g.click("check home");
  ASSERT_TRUE(g.reach(ludo::scene::kMenu));
  no_errors(g);
}

TEST(OtherWalk, SeatsSettingsAndQuickWinAndBack) {
  Game g;
  g.w.settings().set(ludo::key::kPlayers, 2);  // the seats are marked at a known count
  accept_terms(g);
  g.click("seats");
  ASSERT_TRUE(g.reach(ludo::scene::kFakeBoard));
  g.click("blue-mark");
  g.click("back");
  ASSERT_TRUE(g.reach(ludo::scene::kMenu));

  g.click("settings");
  ASSERT_TRUE(g.reach(ludo::scene::kSix));
  g.click("reset");
  g.click("reset-no");
  EXPECT_EQ(g.w.settings().get(ludo::key::kTerms), 1);
  g.click("last quick win");
  ASSERT_TRUE(g.reach(ludo::scene::kSeats));
  g.click("seat again");
  ASSERT_TRUE(g.reach(ludo::scene::kSeats));
  g.w.back_key();
  ASSERT_TRUE(g.reach(ludo::scene::kMenu));
  g.click("settings");
  ASSERT_TRUE(g.reach(ludo::scene::kSix));
  g.click("reset");
  g.click("reset-yes");
  g.frame();
  EXPECT_FALSE(g.w.settings().has(ludo::key::kTerms));
  g.click("back");
  ASSERT_TRUE(g.reach(ludo::scene::kMenu));
  EXPECT_TRUE(g.shown("terms panel"));  // after the reset the terms come first again
  no_errors(g);
}

// The replay is offered only for a match of this run, and says what it loads.
TEST(OtherWalk, SeatsReplayTheLastBoard) {
  Game g;
  g.w.settings().set(ludo::key::kPlayers, 3);  // stored by an earlier run
  accept_terms(g);
  g.click("seats");
  ASSERT_TRUE(g.reach(ludo::scene::kFakeBoard));
  EXPECT_FALSE(g.shown("play again")) << "no match in this run";
  EXPECT_TRUE(g.shown("quick row"));
  EXPECT_EQ(g.node("last match")->find<eng::UiLabel>()->text(),
            "No match in this run yet. Quick match against the computer:");
  g.click("back");
  ASSERT_TRUE(g.reach(ludo::scene::kMenu));
  // A match on Sprint at 3: only blue and red play there.
  g.click("ludosh");
  g.click("33");
  ASSERT_TRUE(g.reach(ludo::scene::kBoard2sh));
  g.w.request_scene(ludo::scene::kMenu);
  ASSERT_TRUE(g.reach(ludo::scene::kMenu));
  g.click("ludo");  // a board chosen afterwards changes nothing of the last match
  g.click("seats");
  ASSERT_TRUE(g.reach(ludo::scene::kFakeBoard));
  EXPECT_EQ(g.node("last match")->find<eng::UiLabel>()->text(),
            "Play again: Sprint, 2 colours, all home, pass and play");
  EXPECT_EQ(g.node("seats heading")->find<eng::UiLabel>()->text(), "Sprint at a count of 3: 2 colours, all home");
  EXPECT_EQ(g.node("blue-label")->find<eng::UiLabel>()->text(), "-");
  EXPECT_EQ(g.node("red-label")->find<eng::UiLabel>()->text(), "-");
  EXPECT_EQ(g.node("yellow-label")->find<eng::UiLabel>()->text(), "+");
  EXPECT_EQ(g.node("green-label")->find<eng::UiLabel>()->text(), "+") << "green does not play at 3 on Sprint";
  g.click("play again");
  ASSERT_TRUE(g.reach(ludo::scene::kBoard2sh));
  EXPECT_EQ(g.w.settings().get(ludo::key::kPlayers), 3);
  EXPECT_EQ(ludo::admob::adinstance(g.w)->currentScene, ludo::scene::kBoard2sh);
  EXPECT_FALSE(ludo::admob::adinstance(g.w)->vsone);
  no_errors(g);
}

}  // namespace

namespace {

TEST(OtherWalk, ShareButtonOnTheWinnerScreenIsNeverStuck) {
  Game g;
  std::string dir = ::testing::TempDir() + "/ludo_share_XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  g.w.device().set_data_folder(dir);
  accept_terms(g);
  g.w.request_scene(ludo::scene::kWinner);
  ASSERT_TRUE(g.reach(ludo::scene::kWinner));
  auto* share = g.node("share")->find<ludo::NativeShare>();
  ASSERT_NE(share, nullptr);
  g.click("share");
  EXPECT_TRUE(share->processing());
  g.seconds(1.5);
  // Headless there is no picture: the share ends, says why, and the next press starts again.
  EXPECT_FALSE(share->processing());
  bool said = false;
  for (const auto& l : g.w.log().lines()) said = said || l.find("share failed") != std::string::npos;
  EXPECT_TRUE(said);
  g.click("share");
  EXPECT_EQ(g.w.grab().requested().size(), 2u);
  EXPECT_TRUE(g.w.bridge().calls().empty());
  g.w.request_scene(ludo::scene::kMenu);  // leaving mid-share leaves no half-written picture
  g.seconds(0.1);
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  std::filesystem::remove_all(dir);
}

}  // namespace
