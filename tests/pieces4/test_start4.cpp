// The pieces' start: colours out of play by player count, computer colours, blue's resets.
#include <gtest/gtest.h>

#include "pieces4/board4.hpp"
#include "turn/admob.hpp"
#include "turn/ludomanager.hpp"

using ludo::BoardSet;
using ludo::Colour;
using p4fx::Board4;

namespace {

// Whether green and yellow play, by set and "plyr".
bool green_plays(BoardSet s, int players) {
  // With 3 players green still plays on S2 and S2gol but not on the other sets, while yellow is
  // out on all of them. Counts other than 2 and 3, including 0 and 1, leave both colours in.
  bool green_only_at_2 = s == BoardSet::S2 || s == BoardSet::S2gol;
  return green_only_at_2 ? players != 2 : players != 2 && players != 3;
}
bool yellow_plays(int players) { return players != 2 && players != 3; }

TEST(PieceStart, ColoursOutOfPlayByCount) {
  for (BoardSet s : p4fx::kFourSets)
    for (int players = 0; players <= 6; ++players) {
      p4fx::Plan plan;
      plan.set = s;
      plan.players = players;
      // The container gives the pieces a parent to begin with, so a null parent after the start
      // shows that the start detached them.
      plan.yard_container = true;
      Board4 b(plan);
      b.start();
      SCOPED_TRACE(std::string("set ") + p4fx::set_name(s) + " plyr " + std::to_string(players));
      auto& m = b.mgr();
      const bool g = green_plays(s, players), y = yellow_plays(players);
      // The manager's two flags are true when the colour is out, the reverse of g and y.
      EXPECT_EQ(m.midavatnahig, !g);
      EXPECT_EQ(m.midavatnahiy, !y);
      for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(b.node(Colour::Blue, i).is_active());
        EXPECT_TRUE(b.node(Colour::Red, i).is_active());
        for (auto [c, plays] : {std::pair{Colour::Green, g}, {Colour::Yellow, y}}) {
          auto& n = b.node(c, i);
          EXPECT_EQ(n.active_flag(), plays);
          // A piece out of play is parked on the home index instead of 0, so its waypoint reads as
          // if it had finished.
          EXPECT_EQ(b.piece(c, i).cwaypt, plays ? 0 : b.home());
          EXPECT_EQ(n.parent() == nullptr, !plays) << "an absent colour's pieces are detached";
        }
      }
    }
}

TEST(PieceStart, ComputerColoursKeepPieceFourAndTheirParents) {
  for (BoardSet s : p4fx::kFourSets) {
    p4fx::Plan plan;
    plan.set = s;
    plan.players = 4;
    plan.vsone = true;
    plan.yard_container = true;
    Board4 b(plan);
    b.start();
    SCOPED_TRACE(p4fx::set_name(s));
    EXPECT_FALSE(b.mgr().midavatnahig || b.mgr().midavatnahiy);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(b.node(Colour::Blue, i).is_active());
    for (Colour c : {Colour::Red, Colour::Green, Colour::Yellow})
      for (int i = 0; i < 4; ++i) {
        auto& n = b.node(c, i);
        // Index 3, the fourth piece, is the one a computer colour plays with. The other three are
        // switched off and put on the home index, but unlike the pieces of an absent colour they
        // are not detached.
        EXPECT_EQ(n.active_flag(), i == 3);
        EXPECT_EQ(b.piece(c, i).cwaypt, i == 3 ? 0 : b.home());
        EXPECT_NE(n.parent(), nullptr) << "a computer colour's removed piece keeps its parent";
      }
  }
}

TEST(PieceStart, VersusWithTwoPlayersRemovesByCountThenByMode) {
  p4fx::Plan plan;
  plan.set = BoardSet::S2gol;
  plan.players = 2;
  plan.vsone = true;
  Board4 b(plan);
  b.start();
  // Two players already rule out green and yellow, whatever the mode.
  EXPECT_TRUE(b.mgr().midavatnahig && b.mgr().midavatnahiy);
  for (int i = 0; i < 4; ++i) {
    // Red is in play as a computer colour and so keeps its fourth piece. Yellow is out by count,
    // and the versus mode must not bring its fourth piece back.
    EXPECT_EQ(b.node(Colour::Red, i).active_flag(), i == 3);
    EXPECT_FALSE(b.node(Colour::Yellow, i).active_flag());
  }
}

// A script created after the match manager: it changes the persistent mode flag
// once the manager has copied it, before any piece starts.
class FlipMode : public eng::Script {
 public:
  void created() override {
    // Without a persistent object the flag is left alone; the assertions in the test below then
    // catch that the flip did not happen.
    if (auto* a = ludo::admob::adinstance(world()).get()) a->vsone = !a->vsone;
  }
};

TEST(PieceStart, ModeFlagSourceBySet) {
  for (BoardSet s : {BoardSet::S2, BoardSet::S2sh}) {
    p4fx::Plan plan;
    plan.set = s;
    plan.vsone = false;  // the manager copies false; the persistent object then says true
    // The script is created during setup, so its created() runs before the pieces' start reads
    // either flag.
    plan.setup = [](ludo::ludomanager&, eng::World& w) { w.make("flip").add<FlipMode>(); };
    Board4 b(plan);
    b.start();
    // The two sources must disagree here. If both held the same value, the check on red's piece
    // could not tell which one the set reads.
    ASSERT_FALSE(b.mgr().vsone);
    ASSERT_TRUE(b.state().vsone);
    // Red's first piece goes only when the versus mode is seen. S2 follows the persistent flag,
    // now true, and removes it; S2sh follows the manager's copy, still false, and keeps it.
    const bool removed = !b.node(Colour::Red, 0).active_flag();
    EXPECT_EQ(removed, s == BoardSet::S2) << p4fx::set_name(s);
  }
}

TEST(PieceStart, BlueClearsTheQuickWinnerExceptOnSetTwo) {
  for (BoardSet s : p4fx::kFourSets) {
    p4fx::Plan plan;
    plan.set = s;
    Board4 b(plan);
    // The keys are filled with a non-zero value before the start, so a 0 afterwards can only come
    // from a reset and a 4 shows that the start left them alone.
    b.world().settings().set("owin1", 4);
    b.world().settings().set("owin2", 4);
    b.world().settings().set("owin3", 4);
    b.start();
    const int want = s == BoardSet::S2 ? 4 : 0;
    for (const char* k : {"owin1", "owin2", "owin3"}) EXPECT_EQ(b.world().settings().get(k), want) << p4fx::set_name(s);
  }
}

TEST(PieceStart, SearchPendingAtStartExceptOnTheSpiralBoards) {
  for (BoardSet s : p4fx::kFourSets) {
    p4fx::Plan plan;
    plan.set = s;
    Board4 b(plan);
    b.start();
    // The spiral boards are S2n and S2s; on these the first frame leaves no search waiting.
    const bool spiral = s == BoardSet::S2n || s == BoardSet::S2s;
    EXPECT_EQ(b.piece(Colour::Red, 0).search_pending(), !spiral) << p4fx::set_name(s);
  }
}

TEST(PieceStart, ClassNamesAndTheBlueMarksClearedAtStart) {
  // The scene says "finished" on blue piece 1; the start clears it for the dice.
  auto marked = [](BoardSet s) {
    p4fx::Plan plan = p4fx::on(s);
    plan.setup = [](ludo::ludomanager& m, eng::World&) {
      // Setup runs before the start, when the manager's list b already holds blue's pieces.
      auto* p = m.b[0]->find<ludo::PieceBase>();
      // Each class keeps the mark in a field of its own, so the cast that matches the set decides
      // which field is written.
      if (auto* b2 = dynamic_cast<ludo::sbl2*>(p)) b2->my228 = true;
      if (auto* b2s = dynamic_cast<ludo::sbl2s*>(p)) b2s->my24 = true;
      // Checking the mark here proves it was really set; without that, a false after the start
      // would say nothing about clearing.
      EXPECT_TRUE(p->blue_mark());
    };
    return plan;
  };
  Board4 b2(marked(BoardSet::S2));
  b2.start();
  EXPECT_STREQ(b2.piece(Colour::Blue, 0).kind(), "sbl2");
  EXPECT_STREQ(b2.piece(Colour::Yellow, 2).kind(), "sye2");
  EXPECT_FALSE(b2.piece(Colour::Blue, 0).blue_mark());
  // The same check on S2s covers the other field, my24.
  Board4 bs(marked(BoardSet::S2s));
  bs.start();
  EXPECT_STREQ(bs.piece(Colour::Green, 1).kind(), "sgr2s");
  EXPECT_FALSE(bs.piece(Colour::Blue, 0).blue_mark());
}

}  // namespace
