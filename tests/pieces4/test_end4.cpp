// Coming home: the all-home test, the end of the match, the home look and quick mode.
#include <gtest/gtest.h>

#include "pieces4/board4.hpp"
#include "turn/admob.hpp"
#include "turn/dice.hpp"
#include "turn/ludomanager.hpp"

using ludo::BoardSet;
using ludo::Colour;
using p4fx::Board4;
using K = eng::SoundEvent::Kind;

namespace {

// Brings colour c home: pieces 1 to 3 already there, piece 4 lands with pt.
bool finish(Board4& b, Colour c, int pt) {
  // These three are put on the home square by rest(), not by a move, so the fourth piece's landing
  // is the first arrival that is played out.
  for (int i = 0; i < 3; ++i) b.rest(c, i, b.home());
  // The last piece starts exactly pt squares short: on set 2n, where home is index 49, a pt of 3
  // starts it at 46.
  b.rest(c, 3, b.home() - pt);
  // False means the move never ended, so callers wrap finish() in ASSERT_TRUE and don't go on to
  // check a half-done move.
  return b.move(c, 3, pt);
}

TEST(PieceHome, TheLastPieceHomeWithASixPassesTheDiceOn) {
  for (BoardSet s : p4fx::kFourSets) {
    SCOPED_TRACE(p4fx::set_name(s));
    Board4 b(p4fx::on(s));
    b.start();
    ASSERT_TRUE(finish(b, Colour::Blue, 6));
    EXPECT_TRUE(b.mgr().myb);
    // owin lists colour codes in finishing order; 1 is blue's code.
    EXPECT_EQ(b.state().owin, (std::vector<std::uint8_t>{1}));
    // With four players the match goes on until three colours are home, so one finisher must not
    // request the winner scene.
    EXPECT_FALSE(b.winner_requested());
    // To green first; the extra roll for finished blue then lands on green as well.
    EXPECT_TRUE(b.on_turn(Colour::Green));
    EXPECT_FALSE(b.mgr().sggo);
  }
}

TEST(PieceHome, TheLastPieceHomeWithoutASixGetsNoHomeLook) {
  Board4 b(p4fx::on(BoardSet::S2n));
  b.start();
  auto& root = *ludo::tree::sprite_root(b.node(Colour::Blue, 3));
  // 0.7 is deliberately not the 0.2 that the home look gives a blue piece on this set, so a look
  // applied by mistake would show in the scale check.
  root.set_local_scale(0.7f);
  ASSERT_TRUE(finish(b, Colour::Blue, 3));
  // Twenty more frames give a late settle or home look time to appear before its absence is
  // checked.
  b.steps(20);
  EXPECT_TRUE(b.on_turn(Colour::Green));
  EXPECT_EQ(root.local_scale(), eng::Vec3(0.7f));
  EXPECT_FALSE(b.piece(Colour::Blue, 3).sparkles_played());
  EXPECT_TRUE(b.piece(Colour::Blue, 3).settle_pending()) << "never settled: blue is not on turn again";
}

// One match: the board set, the "plyr" count, and whether each finisher lands with a six or with a
// two.
struct OverCase {
  BoardSet set;
  int players;
  std::vector<Colour> order;  // colours finishing, in this order
  bool six;
};

TEST(PieceHome, TheMatchEndsWithTheFinishersInOrder) {
  // Counts 2 to 5 end the match after one finisher fewer than the count: one for 2, two for 3,
  // three for 4 and four for 5.
  const OverCase cases[] = {
      {BoardSet::S2n, 2, {Colour::Blue}, false},
      {BoardSet::S2, 3, {Colour::Red, Colour::Blue}, true},
      {BoardSet::S2sh, 4, {Colour::Yellow, Colour::Blue, Colour::Green}, false},
      {BoardSet::S2gol, 5, {Colour::Green, Colour::Red, Colour::Blue, Colour::Yellow}, true},
      // Counts outside the tables: the match ends once nobody can take the dice.
      {BoardSet::S2s, 0, {Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow}, false},
      {BoardSet::S2, 6, {Colour::Yellow, Colour::Green, Colour::Red, Colour::Blue}, true},
      {BoardSet::S2n, 1, {Colour::Red, Colour::Yellow, Colour::Blue, Colour::Green}, false},
  };
  for (const OverCase& c : cases) {
    SCOPED_TRACE(std::string(p4fx::set_name(c.set)) + " plyr " + std::to_string(c.players));
    Board4 b(p4fx::on(c.set, c.players));
    b.start();
    std::vector<std::uint8_t> want;
    for (std::size_t k = 0; k < c.order.size(); ++k) {
      // Checked before each finisher, so a match that ends one colour too early fails here and not
      // only at the final check.
      EXPECT_FALSE(b.winner_requested());
      ASSERT_TRUE(finish(b, c.order[k], c.six ? 6 : 2));
      want.push_back(ludo::code(c.order[k]));
    }
    EXPECT_TRUE(b.winner_requested());
    EXPECT_EQ(b.state().owin, want);
    // finish() always moves piece index 3, so that piece of the last colour is the one that must
    // have ended the match.
    EXPECT_TRUE(b.piece(c.order.back(), 3).ended_match());
  }
}

TEST(PieceHome, AfterTheEndTheDiceGoesNowhere) {
  // A six: no hand-back on any set.
  for (BoardSet s : p4fx::kFourSets) {
    // With two players blue's finish alone ends the match.
    Board4 b(p4fx::on(s, 2));
    b.start();
    ASSERT_TRUE(finish(b, Colour::Blue, 6));
    EXPECT_TRUE(b.on_turn(Colour::Blue)) << p4fx::set_name(s);
  }
  // Not a six: the late step of sets 2, 2sh and blue of 2gol hands nothing on; that of 2n still settles.
  for (BoardSet s : {BoardSet::S2, BoardSet::S2sh, BoardSet::S2gol, BoardSet::S2n}) {
    Board4 b(p4fx::on(s, 2));
    b.start();
    ASSERT_TRUE(finish(b, Colour::Blue, 2));
    // The expected value differs by set: blue still holds the dice on 2, 2sh and 2gol, while on 2n
    // it must have moved on.
    EXPECT_EQ(b.on_turn(Colour::Blue), s != BoardSet::S2n) << p4fx::set_name(s);
  }
}

// The expected home look of one colour on one set: the sprite root's scale, and the source and
// event kind that play the "win" clip.
struct LookCase {
  BoardSet set;
  Colour colour;
  float scale;
  const char* source;
  K kind;
};

TEST(PieceHome, HomeLookOncePerPieceRenewedEveryLateFrame) {
  const LookCase cases[] = {
      {BoardSet::S2, Colour::Green, 0.8f, "aud2", K::PlayOnce},  {BoardSet::S2n, Colour::Blue, 0.2f, "aud2", K::Play},
      {BoardSet::S2n, Colour::Yellow, 0.2f, "aud", K::Play},     {BoardSet::S2s, Colour::Yellow, 0.3f, "aud2", K::PlayOnce},
      {BoardSet::S2sh, Colour::Red, 0.8f, "aud2", K::PlayOnce},  {BoardSet::S2gol, Colour::Blue, 0.5f, "aud2", K::PlayOnce},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(std::string(p4fx::set_name(c.set)) + " " + std::string(ludo::colour_name(c.colour)));
    Board4 b(p4fx::on(c.set));
    b.start();
    // A two brings the piece home, so the extra roll checked below is owed to reaching home and
    // not to a six.
    b.rest(c.colour, 0, b.home() - 2);
    ASSERT_TRUE(b.move(c.colour, 0, 2));
    auto& p = b.piece(c.colour, 0);
    auto& root = *ludo::tree::sprite_root(b.node(c.colour, 0));
    EXPECT_EQ(root.local_scale(), eng::Vec3(c.scale));
    EXPECT_EQ(root.local_position(), p.mylastpos);
    EXPECT_TRUE(b.on_turn(c.colour)) << "home: an extra roll";
    // Something else moves the sprite root; the next late frame of the turn puts it back.
    root.set_local_scale(1.f);
    // These extra frames must renew the scale without replaying anything: the sound and spark
    // counts below still have to be 1.
    b.steps(3);
    EXPECT_EQ(root.local_scale(), eng::Vec3(c.scale));
    EXPECT_EQ(b.sounds(c.source, c.kind, "win"), 1);
    eng::SparkEffect* sparks = c.colour == Colour::Yellow ? b.mgr().yps.get()
                               : c.colour == Colour::Blue ? b.mgr().bps.get()
                               : c.colour == Colour::Red  ? b.mgr().rps.get()
                                                          : b.mgr().gps.get();
    EXPECT_EQ(sparks->plays(), 1);
  }
}

TEST(PieceQuickMode, CountsOnlyItsOwnTurnsAndWinsOnThe37thFrame) {
  p4fx::Plan plan = p4fx::on(BoardSet::S2gol);
  plan.qm = 1;
  Board4 b(plan);
  b.start();
  // An earlier finisher is put in the list so that the last check can tell whether a quick win
  // adds to it.
  b.state().owin = {2};
  b.rest(Colour::Yellow, 0, b.home() - 1);
  ASSERT_TRUE(b.move(Colour::Yellow, 0, 1));
  auto& p = b.piece(Colour::Yellow, 0);
  EXPECT_TRUE(p.countdown_running());
  EXPECT_EQ(p.countdown(), 0) << "the arming frame does not count";
  // Frames without physics steps still advance the countdown, so it counts frames: 20 frames give
  // 20.
  b.fx.frames(20, 0);
  EXPECT_EQ(p.countdown(), 20);
  b.give_dice(Colour::Blue);
  b.fx.frames(10, 0);
  // The ten frames of blue's turn neither advance nor reset yellow's count.
  EXPECT_EQ(p.countdown(), 20);
  b.give_dice(Colour::Yellow);
  // 20 + 16 = 36, one frame short of the win.
  b.fx.frames(16, 0);
  EXPECT_FALSE(b.winner_requested());
  b.fx.frame(0);  // the 37th
  EXPECT_TRUE(b.winner_requested());
  // The quick win is recorded in the "owin1" setting as yellow's code, 4, while the owin list
  // keeps only the 2 set above.
  EXPECT_EQ(b.world().settings().get("owin1"), 4);
  EXPECT_EQ(b.state().owin, (std::vector<std::uint8_t>{2}));
}

TEST(PieceQuickMode, NeverArmsWithoutTheSettingOrOnSetTwo) {
  // One condition is missing in each pair: 2sh has the mode off, and set 2 has it on but does not
  // support it.
  for (auto [s, qm] : {std::pair{BoardSet::S2sh, 0}, {BoardSet::S2, 1}}) {
    p4fx::Plan plan = p4fx::on(s);
    plan.qm = qm;
    Board4 b(plan);
    b.start();
    b.rest(Colour::Blue, 0, b.home() - 1);
    ASSERT_TRUE(b.move(Colour::Blue, 0, 1));
    // Fifty frames is well past the 37 that an armed countdown needs.
    b.fx.frames(50, 0);
    EXPECT_FALSE(b.piece(Colour::Blue, 0).countdown_running());
    EXPECT_FALSE(b.winner_requested());
  }
}

}  // namespace
