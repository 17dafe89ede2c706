// The roll routine (value, adjustments, animation) and the roll evaluation.
#include <gtest/gtest.h>

#include "pieces4/piece4.hpp"
#include "turn/fixture.hpp"

using ludo::Colour;
using C = ludo::Colour;
using turnfx::Board;
using turnfx::BoardPlan;
using turnfx::DiceClass;

namespace {

// The draws made so far as letters: V a draw from 1 to 6, F from 1 to 5, C a coin,
// S a spin angle; anything else '?'.
std::string draw_kinds(const eng::Random& r) {
  std::string s;
  for (auto& d : r.history()) {
    // The upper bound is exclusive, so lo 1 with hi 7 is a draw from 1 to 6. S stands for two
    // ranges, since the x angle is drawn from 1 to 360 and the other two from 0 to 359.
    if (d.lo == 1 && d.hi == 7) s += 'V';
    else if (d.lo == 1 && d.hi == 6) s += 'F';
    else if (d.lo == 0 && d.hi == 2) s += 'C';
    else if ((d.lo == 1 && d.hi == 361) || (d.lo == 0 && d.hi == 360)) s += 'S';
    else s += '?';
  }
  return s;
}

// Gives colour c the dice, scripts the draws and lets the roll fix its value.
std::string roll(Board& b, Colour c, std::vector<int> script) {
  // Needs the colour on auto-roll and no roll still running: the physics step in frame(1) starts
  // the roll, and the value is fixed in that same frame.
  b.give_dice(c);
  auto& r = b.world.random();
  r.clear_script();
  // Switching the history off and on again drops the draws of earlier rolls, so the letters cover
  // this one only.
  r.keep_history(false);
  r.keep_history(true);
  r.script_ints(std::move(script));
  b.frame(1);
  std::string kinds = draw_kinds(r);
  // Removes values the roll did not use, which the spins in later frames would otherwise take as
  // angles.
  r.clear_script();
  return kinds;
}

}  // namespace

struct ValueCase {
  const char* name;
  DiceClass dice;
  bool vs;
  Colour who;
  std::array<int, 4> idx;
  bool myb;
  std::vector<int> script;
  const char* draws;
  int pt;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class RollValue : public ::testing::TestWithParam<ValueCase> {};

// The letters prove which draws were made and in what order, pt what came of them, so a wrong
// sequence that happens to end at the right number still fails.
TEST_P(RollValue, ScriptedDrawsGiveTheValue) {
  const ValueCase& c = GetParam();
  Board board(turnfx::plan(c.dice, c.vs));
  board.open();
  board.frame(0);
  board.set_path(c.who, c.idx);
  board.mgr().myb = c.myb;
  EXPECT_EQ(roll(board, c.who, c.script), c.draws);
  EXPECT_EQ(board.dice().pt, c.pt);
}

// In the yard cases each help draw replaces the last: 3, 1, 2, 3, 4, 5, 1, 2 ends at 2 after
// seven, and a six stops it early. A piece at 50 counts as on free track, one at 51 does not.
// Versus the computer, red's fourth piece at 52 needs 4 for home at 56: that 4 is drawn again
// while blue still plays; once blue has finished, 4 stands and the others are drawn again. The
// re-roll happens once, so {1, 5} ends at 5.
INSTANTIATE_TEST_SUITE_P(
    RollCases, RollValue,
    ::testing::Values(
        // Yard help on the short-home board: up to seven, up to three, or a coin.
        ValueCase{"ShAllYardSevenDraws", DiceClass::sbd2sh, false, C::Blue, {0, 0, 0, 0}, false,
                  {3, 1, 2, 3, 4, 5, 1, 2}, "VVVVVVVV", 2},
        ValueCase{"ShAllYardStopsAtSix", DiceClass::sbd2sh, false, C::Blue, {0, 0, 0, 0}, false, {3, 2, 6, 4}, "VVV", 6},
        ValueCase{"ShNoFreeTrackThreeDraws", DiceClass::sbd2sh, false, C::Blue, {0, 0, 55, 56}, false, {2, 1, 1, 4, 5},
                  "VVVV", 4},
        ValueCase{"ShNoFreeTrackStopsAtSix", DiceClass::sbd2sh, false, C::Blue, {0, 0, 55, 56}, false, {2, 5, 6}, "VVV", 6},
        ValueCase{"ShHomeStretchIsNotFreeTrack", DiceClass::sbd2sh, false, C::Red, {0, 51, 56, 56}, false, {2, 1, 1, 1},
                  "VVVV", 1},
        ValueCase{"ShFreeTrackCoinZero", DiceClass::sbd2sh, false, C::Blue, {0, 12, 56, 56}, false, {3, 0, 5}, "VCV", 5},
        ValueCase{"ShFreeTrackCoinOne", DiceClass::sbd2sh, false, C::Blue, {0, 50, 56, 56}, false, {3, 1}, "VC", 3},
        ValueCase{"ShNoYardNoHelp", DiceClass::sbd2sh, false, C::Blue, {5, 12, 20, 30}, false, {3}, "V", 3},
        ValueCase{"ShFirstSixNoHelp", DiceClass::sbd2sh, false, C::Blue, {0, 0, 0, 0}, false, {6}, "V", 6},
        // The coin of every other board.
        ValueCase{"CoinZeroDrawsAgain", DiceClass::sbd2n, false, C::Green, {0, 12, 20, 30}, false, {3, 0, 4}, "VCV", 4},
        ValueCase{"CoinOneKeeps", DiceClass::sbd2n, false, C::Green, {0, 12, 20, 30}, false, {3, 1}, "VC", 3},
        ValueCase{"AllYardOneCoin", DiceClass::sbd2gol, false, C::Yellow, {0, 0, 0, 0}, false, {3, 0, 1}, "VCV", 1},
        ValueCase{"NoYardNoCoin", DiceClass::lsbdgol, false, C::Violet, {5, 12, 20, 30}, false, {3}, "V", 3},
        ValueCase{"SixGetsNoCoin", DiceClass::Dice, false, C::Blue, {0, 0, 0, 0}, false, {6}, "V", 6},
        // Versus the computer: blue re-rolls anything but a six; computers by piece 4.
        ValueCase{"VsBlueRerollsFour", DiceClass::sbd2sh, true, C::Blue, {10, 20, 30, 40}, false, {4, 6}, "VV", 6},
        ValueCase{"VsBlueKeepsSix", DiceClass::sbd2sh, true, C::Blue, {10, 20, 30, 40}, false, {6}, "V", 6},
        ValueCase{"VsExactHomeRerolled", DiceClass::sbd2sh, true, C::Red, {56, 56, 56, 52}, false, {4, 2}, "VV", 2},
        ValueCase{"VsSixOnPathRerolled", DiceClass::sbd2sh, true, C::Red, {56, 56, 56, 52}, false, {6, 3}, "VV", 3},
        ValueCase{"VsOtherStands", DiceClass::sbd2sh, true, C::Red, {56, 56, 56, 52}, false, {1}, "V", 1},
        ValueCase{"VsFiveStands", DiceClass::sbd2sh, true, C::Red, {56, 56, 56, 52}, false, {5}, "V", 5},
        ValueCase{"VsBlueDoneExactStands", DiceClass::sbd2sh, true, C::Red, {56, 56, 56, 52}, true, {4}, "V", 4},
        ValueCase{"VsBlueDoneOtherRerolled", DiceClass::sbd2sh, true, C::Red, {56, 56, 56, 52}, true, {1, 5}, "VV", 5},
        ValueCase{"VsBlueDoneSixRerolled", DiceClass::sbd2sh, true, C::Red, {56, 56, 56, 52}, true, {6, 5}, "VV", 5},
        ValueCase{"VsYardSixStands", DiceClass::sbd2sh, true, C::Red, {56, 56, 56, 0}, false, {6}, "V", 6},
        ValueCase{"VsYardSixBlueDone", DiceClass::sbd2sh, true, C::Red, {56, 56, 56, 0}, true, {6, 2}, "VV", 2},
        ValueCase{"VsComputerStartThreeHelpDraws", DiceClass::sbd2sh, true, C::Green, {56, 56, 56, 0}, false,
                  {3, 1, 6}, "VVV", 6},
        ValueCase{"PassAndPlayNoReroll", DiceClass::sbd2sh, false, C::Red, {56, 56, 56, 52}, false, {4}, "V", 4},
        // Boards whose blue-finished test reads a mark nobody sets.
        ValueCase{"ShortBoardIgnoresMyb", DiceClass::sbd2s, true, C::Red, {25, 25, 25, 21}, true, {4, 1}, "VV", 1},
        ValueCase{"Set2IgnoresMyb", DiceClass::sbd2, true, C::Yellow, {57, 57, 57, 53}, true, {4, 1}, "VV", 1},
        ValueCase{"Set2nReadsMyb", DiceClass::sbd2n, true, C::Red, {49, 49, 49, 45}, true, {4}, "V", 4}),
    [](const auto& info) { return std::string(info.param.name); });

// On sbd2s the mark of a finished blue is my24 on blue's first piece, not the manager's myb. With
// it set, the exact 4 from 21 to 25 stands after a single draw.
TEST(RollValue, ShortBoardReadsBluePieceOnesMark) {
  Board board(turnfx::plan(DiceClass::sbd2s, true));
  board.open();
  board.frame(0);
  board.piece(C::Blue, 0).find<ludo::sbl2s>()->my24 = true;
  board.set_path(C::Red, {25, 25, 25, 21});
  EXPECT_EQ(roll(board, C::Red, {4}), "V");
  EXPECT_EQ(board.dice().pt, 4);
}

TEST(RollSixes, CountedPerRunCappedAtTwoClearedByAnotherColour) {
  Board board(turnfx::plan(DiceClass::sbd2n));
  board.open();
  board.frame(0);
  auto& d = board.dice();
  // With no piece in the yard there is no help draw and no coin, so the letters show the value and
  // the cap alone.
  board.set_path(C::Blue, {10, 20, 30, 40});
  board.set_path(C::Red, {10, 20, 30, 40});
  struct Step {
    Colour who;
    std::vector<int> script;
    const char* draws;
    int pt, ptb, ptr;
  };
  // Two sixes raise ptb to 2. The third is replaced by a draw from 1 to 5 and is not counted. The
  // 3 does not reset the count, so the next six is capped again. Red's six clears ptb and starts
  // ptr at 1.
  for (const Step& s : {Step{C::Blue, {6}, "V", 6, 1, 0}, Step{C::Blue, {6}, "V", 6, 2, 0},
                        Step{C::Blue, {6, 4}, "VF", 4, 2, 0}, Step{C::Blue, {3}, "V", 3, 2, 0},
                        Step{C::Blue, {6, 2}, "VF", 2, 2, 0}, Step{C::Red, {6}, "V", 6, 0, 1}}) {
    EXPECT_EQ(roll(board, s.who, s.script), s.draws);
    EXPECT_EQ(d.pt, s.pt);
    EXPECT_EQ(d.ptb, s.ptb);
    EXPECT_EQ(d.ptr, s.ptr);
    ASSERT_TRUE(board.finish_roll());
  }
}

// Shows the same count and cap for the two extra colours. Orange's first roll clears blue's count,
// its third six is drawn again from 1 to 5, and violet's 1 clears orange's count: a roll by
// another colour clears it even without a six.
TEST(RollSixes, OrangeAndVioletCountAndClearOthers) {
  Board board(turnfx::plan(DiceClass::lsbdgol));
  board.open();
  board.frame(0);
  auto& d = board.dice();
  for (Colour c : board.colour_list()) board.set_path(c, {10, 20, 30, 40});
  roll(board, C::Blue, {6});
  board.finish_roll();
  EXPECT_EQ(d.ptb, 1);
  roll(board, C::Orange, {6});
  board.finish_roll();
  EXPECT_EQ(d.ptb, 0);
  EXPECT_EQ(d.pto, 1);
  roll(board, C::Orange, {6});
  board.finish_roll();
  EXPECT_EQ(roll(board, C::Orange, {6, 3}), "VF");
  EXPECT_EQ(d.pt, 3);
  board.finish_roll();
  roll(board, C::Violet, {1});
  EXPECT_EQ(d.pto, 0);
}

// The count is taken from the draw and the forced value is put over it afterwards: bbb 6 over a
// drawn 2 gives pt 6 and ptb 0, bbb 2 over a drawn 6 gives pt 2 and ptb 1.
TEST(RollForced, AppliedLastAndCountedByTheDrawnValue) {
  Board board(turnfx::plan(DiceClass::sbd2n));
  board.open();
  board.frame(0);
  auto& d = board.dice();
  board.set_path(C::Blue, {10, 20, 30, 40});
  d.bbb = 6;
  roll(board, C::Blue, {2});
  EXPECT_EQ(d.pt, 6);
  EXPECT_EQ(d.ptb, 0) << "a forced six is not counted";
  board.finish_roll();
  d.bbb = 2;
  roll(board, C::Blue, {6});
  EXPECT_EQ(d.pt, 2);
  EXPECT_EQ(d.ptb, 1) << "the drawn six counts";
}

TEST(RollForced, SevenShowsNoFaceAndReachesTheEvaluation) {
  Board board(turnfx::plan(DiceClass::sbd2n));
  board.open();
  board.frame(0);
  board.dice().bbb = 7;
  // Home is 49 here, so 45 + 7 = 52 goes too far while 10 + 7 = 17 fits, and the yard pieces need
  // a six. That leaves piece 2 alone to be chosen.
  board.set_path(C::Blue, {45, 10, 0, 0});
  board.world.tweens().clear_started();
  // The yard pieces lead to a coin and perhaps a second value beyond the scripted 3; the forced 7
  // replaces whatever they give.
  roll(board, C::Blue, {3});
  EXPECT_EQ(board.dice().pt, 7);
  ASSERT_TRUE(board.finish_roll());
  int turns = 0;
  for (auto& t : board.world.tweens().started()) turns += t.prop == eng::Tweener::Started::Turn;
  EXPECT_EQ(turns, 6) << "six spins and no face";
  EXPECT_TRUE(board.piece_class(C::Blue, 1).amichose) << "10 + 7 moves; 45 + 7 passes home";
  EXPECT_FALSE(board.piece_class(C::Blue, 0).amichose);
}

TEST(RollOffCorner, KeepsCopiesCountsAndSkipsRerollsButCaps) {
  Board board(turnfx::plan(DiceClass::sbd2sh, true));
  board.open();
  board.frame(0);
  auto& d = board.dice();
  board.set_path(C::Blue, {10, 20, 30, 40});
  roll(board, C::Blue, {6});
  board.finish_roll();
  ASSERT_EQ(d.path_index_copy(4), 40);
  ASSERT_EQ(d.ptb, 1);
  // Matches no colour's corner, so the roll belongs to nobody: path copies and ptb keep what
  // blue's roll left, and no versus re-roll follows.
  board.dice_node().set_position({3, 3, 3});
  // Gives the cap a full count to act on: the drawn six is replaced by 3 although no colour is on
  // turn, and ptr itself stays 2.
  d.ptr = 2;
  auto& r = board.world.random();
  r.keep_history(false);
  r.keep_history(true);
  r.script_ints({6, 3});
  d.afterDiceClick();
  board.frame(0);
  EXPECT_EQ(draw_kinds(r), "VF");
  EXPECT_EQ(d.pt, 3);
  EXPECT_EQ(d.ptb, 1);
  EXPECT_EQ(d.ptr, 2);
  EXPECT_EQ(d.path_index_copy(4), 40);
}

// Each roll says its final value in one log line, in the frame it is fixed: after the
// re-rolls and the forced value, named by the colour on turn ("-" off every corner).
TEST(RollLog, OneLinePerRollWithTheFixedValue) {
  Board board(turnfx::plan(DiceClass::sbdgol, true));
  board.open();
  board.frame(0);
  auto& d = board.dice();
  auto rolls = [&] {
    std::vector<std::string> out;
    for (const std::string& l : board.world.log().lines())
      if (l.rfind("roll ", 0) == 0) out.push_back(l);
    return out;
  };
  board.set_path(C::Blue, {10, 20, 30, 40});
  roll(board, C::Blue, {4, 6});  // versus the computer: blue's 4 is drawn again
  EXPECT_EQ(d.pt, 6);
  EXPECT_EQ(rolls(), std::vector<std::string>{"roll b 6"});
  board.finish_roll();
  EXPECT_EQ(rolls().size(), 1u) << "the animation adds no line";
  // The line must carry the forced 3 and not the drawn 5, which shows that it is written after bbb
  // is applied.
  d.bbb = 3;
  board.give_dice(C::Violet);
  roll(board, C::Violet, {5});
  EXPECT_EQ(rolls().back(), "roll v 3");
  board.finish_roll();
  // 0 switches the forced value off, so the drawn six itself is logged.
  d.bbb = 0;
  board.dice_node().set_position({3, 3, 3});
  board.world.random().script_ints({6});  // a six: no yard help, no cap
  d.afterDiceClick();
  board.frame(0);
  EXPECT_EQ(rolls(), (std::vector<std::string>{"roll b 6", "roll v 3", "roll - 6"}));
}

// The flags are set on green and yellow while blue rolls, so only a sweep over other colours'
// pieces can clear them; sbd2 makes it at the start of a roll, Dice and sbd2n do not.
TEST(RollChosen, OnlySet2ClearsEveryChosenFlag) {
  for (DiceClass dc : {DiceClass::sbd2, DiceClass::Dice, DiceClass::sbd2n}) {
    Board board(turnfx::plan(dc));
    board.open();
    board.frame(0);
    board.piece_class(C::Green, 2).amichose = true;
    board.piece_class(C::Yellow, 3).amichose = true;
    roll(board, C::Blue, {5});
    bool cleared = dc == DiceClass::sbd2;
    EXPECT_EQ(board.piece_class(C::Green, 2).amichose, !cleared) << turnfx::name_of(dc);
    EXPECT_EQ(board.piece_class(C::Yellow, 3).amichose, !cleared) << turnfx::name_of(dc);
  }
}

struct SpinCase {
  DiceClass dice;
  int spins;
  float grow, rest;
  int frames_to_evaluation;  // at 60 frames a second, each wait ending in the first frame after it
};

class RollSpins : public ::testing::TestWithParam<SpinCase> {};

TEST_P(RollSpins, GrowSpinFaceShrinkThenEvaluate) {
  const SpinCase c = GetParam();
  Board board(turnfx::plan(c.dice));
  board.open();
  board.frame(0);
  // Having all pieces on the track keeps yard help from adding draws, which would shift the script
  // for the spins.
  for (Colour col : board.colour_list()) board.set_path(col, {10, 20, 30, 40});
  std::vector<int> script{4};
  // The first spin scripts the ends of the ranges, 360, 0 and 359; the others use a different
  // multiple for each axis, so swapped axes or spins show up.
  for (int i = 0; i < c.spins; ++i) {
    script.push_back(i == 0 ? 360 : 10 * i + 1);
    script.push_back(i == 0 ? 0 : 20 * i);
    script.push_back(i == 0 ? 359 : 30 * i);
  }
  board.world.tweens().clear_started();
  board.give_dice(C::Blue);
  auto& rnd = board.world.random();
  rnd.keep_history(true);
  rnd.script_ints(script);
  board.frame(1);
  const std::uint64_t start = board.world.frames();
  ASSERT_TRUE(board.finish_roll());
  // The waits add up to the expected number. With six spins, 3 to grow, 3 + 2 + 2 + 2 + 1 + 1 to
  // spin, 2 for the face and 13 to shrink make 29; with five spins the last 1 is missing and the
  // sum is 28.
  EXPECT_EQ(board.dice().last_evaluation_frame() - start, static_cast<std::uint64_t>(c.frames_to_evaluation));
  EXPECT_EQ(rnd.scripted_left(), 0u);
  // The value, then per spin x from 1 to 360, y and z from 0 to 359.
  ASSERT_EQ(rnd.history().size(), static_cast<std::size_t>(1 + 3 * c.spins));
  for (int i = 0; i < c.spins; ++i)
    for (int k = 0; k < 3; ++k) {
      const auto& h = rnd.history()[static_cast<std::size_t>(1 + 3 * i + k)];
      EXPECT_EQ(h.lo, k == 0 ? 1 : 0) << "spin " << i << " axis " << k;
      EXPECT_EQ(h.hi, k == 0 ? 361 : 360) << "spin " << i << " axis " << k;
    }

  using P = eng::Tweener::Started;
  std::vector<P> t;
  for (auto& s : board.world.tweens().started())
    if (s.node == &board.dice_node()) t.push_back(s);
  ASSERT_EQ(t.size(), static_cast<std::size_t>(c.spins + 3));
  EXPECT_EQ(t[0].prop, P::Scale);
  EXPECT_FLOAT_EQ(t[0].target.x, c.grow);
  EXPECT_FLOAT_EQ(t[0].seconds, 0.04f);
  // Each spin is 0.005 s shorter than the one before: six spins end at 0.010 s, five at 0.015 s.
  float d = 0.035f;
  for (int i = 0; i < c.spins; ++i) {
    const P& s = t[static_cast<std::size_t>(1 + i)];
    EXPECT_EQ(s.prop, P::Turn);
    EXPECT_NEAR(s.seconds, d, 1e-6f);
    eng::Vec3 want = i == 0 ? eng::Vec3(360, 0, 359) : eng::Vec3(10 * i + 1, 20 * i, 30 * i);
    EXPECT_EQ(s.target, want) << "spin " << i;
    d -= 0.005f;
  }
  const P& face = t[static_cast<std::size_t>(1 + c.spins)];
  EXPECT_EQ(face.prop, P::Turn);
  EXPECT_EQ(face.target, eng::Vec3(90, 180, 0)) << "the face of a 4";
  EXPECT_FLOAT_EQ(face.seconds, 0.02f);
  EXPECT_EQ(t.back().prop, P::Scale);
  EXPECT_FLOAT_EQ(t.back().target.x, c.rest);
  EXPECT_FLOAT_EQ(t.back().seconds, 0.2f);
}

// Frames per wait at 60 a second: 0.04 → 3; spins 0.035 → 3, 0.030 → 2, 0.025 → 2,
// 0.020 → 2, 0.015 → 1, 0.010 → 1; face 0.02 → 2; shrink 0.2 → 13 (0.2f lies just above 12/60).
INSTANTIATE_TEST_SUITE_P(RollClasses, RollSpins,
                         ::testing::Values(SpinCase{DiceClass::sbd2n, 6, 0.7f, 0.4f, 29},
                                           SpinCase{DiceClass::Dice, 6, 0.7f, 0.4f, 29},
                                           SpinCase{DiceClass::sbdgol, 5, 0.3f, 0.2f, 28},
                                           SpinCase{DiceClass::lsbdgol, 5, 0.5f, 0.25f, 28}),
                         [](const auto& info) { return std::string(turnfx::name_of(info.param.dice)); });

// ---------------------------------------------------------------- the evaluation

namespace {

struct Outcome {
  std::optional<Colour> passed_to;  // the dice went to this colour
  int chosen = 0;                   // piece 1..4 with amichose, 0 for none
  std::vector<int> offered;         // pieces with collider and ring on
};

// Runs one whole roll with pt as the forced value and reads back the result. Chosen flags and
// rings are cleared first, because a board may be used for several evaluations and old marks would
// be counted again.
Outcome evaluate(Board& b, Colour who, std::array<int, 4> idx, int pt) {
  b.set_path(who, idx);
  for (int i = 0; i < 4; ++i) {
    b.piece_class(who, i).amichose = false;
    b.ring(who, i).set_active(false);
  }
  b.dice().bbb = static_cast<std::uint8_t>(pt);
  b.give_dice(who);
  b.frame(1);
  EXPECT_TRUE(b.finish_roll());
  Outcome o;
  for (Colour c : b.colour_list())
    if (c != who && ludo::same_position(b.dice_node().position(), b.mgr().corner(c))) o.passed_to = c;
  for (int i = 0; i < 4; ++i) {
    // -1 marks a second chosen piece, a value no case expects, so two flags at once fail the
    // check.
    if (b.piece_class(who, i).amichose) o.chosen = o.chosen ? -1 : i + 1;
    bool col = b.piece_collider(who, i).enabled(), ring = b.ring(who, i).active_flag();
    EXPECT_EQ(col, ring) << "piece " << i + 1;
    if (col) o.offered.push_back(i + 1);
  }
  return o;
}

}  // namespace

struct EvalCase {
  const char* name;
  DiceClass dice;
  std::array<int, 4> idx;
  int pt;
  std::optional<Colour> passed_to;
  int chosen;
  std::vector<int> offered;
};
void PrintTo(const EvalCase& c, std::ostream* os) { *os << c.name; }

class RollEvaluation : public ::testing::TestWithParam<EvalCase> {};

// A roll ends in one of three ways: the dice passes, a single choice moves by itself, or the
// pieces are offered by collider and ring.
TEST_P(RollEvaluation, PassAutoMoveOrOffer) {
  const EvalCase& c = GetParam();
  Board board(turnfx::plan(c.dice));
  board.open();
  board.frame(0);
  Outcome o = evaluate(board, C::Blue, c.idx, c.pt);
  EXPECT_EQ(o.passed_to, c.passed_to);
  EXPECT_EQ(o.chosen, c.chosen);
  EXPECT_EQ(o.offered, c.offered);
  if (!c.passed_to) {
    EXPECT_FALSE(board.mgr().bdcol->enabled()) << "the evaluation leaves the dice collider off";
    EXPECT_TRUE(board.mgr().sbgo);
  }
}

// Home is 57 on Dice: 52 + 5 arrives exactly and can move, 53 + 5 goes too far. A yard piece moves
// only on a six. Movable pieces on one square count as one choice, so {12, 12, 12, 12} picks piece
// 1, while {5, 9, 0, 0} with 2 offers pieces 1 and 2. {52, 52, 0, 0} with 6 leaves only the yard
// pair and picks piece 3. {51, 51, 53, 57} is not one of the tie-break rows, so the lowest piece
// wins.
INSTANTIATE_TEST_SUITE_P(
    RollCases, RollEvaluation,
    ::testing::Values(
        EvalCase{"AllYardFivePasses", DiceClass::Dice, {0, 0, 0, 0}, 5, C::Green, 0, {}},
        EvalCase{"AllYardSixMovesPieceOne", DiceClass::Dice, {0, 0, 0, 0}, 6, std::nullopt, 1, {}},
        EvalCase{"ExactlyHome", DiceClass::Dice, {52, 57, 57, 57}, 5, std::nullopt, 1, {}},
        EvalCase{"OvershootPasses", DiceClass::Dice, {53, 57, 57, 57}, 5, C::Green, 0, {}},
        EvalCase{"SixMovingNothingPasses", DiceClass::Dice, {53, 57, 55, 57}, 6, C::Green, 0, {}},
        EvalCase{"OneMovable", DiceClass::Dice, {53, 40, 57, 57}, 6, std::nullopt, 2, {}},
        EvalCase{"OneStack", DiceClass::Dice, {12, 12, 12, 12}, 4, std::nullopt, 1, {}},
        EvalCase{"TwoSquaresAllFour", DiceClass::Dice, {12, 12, 30, 12}, 4, std::nullopt, 0, {1, 2, 3, 4}},
        EvalCase{"YardNotOfferedWithoutSix", DiceClass::Dice, {5, 9, 0, 0}, 2, std::nullopt, 0, {1, 2}},
        EvalCase{"YardAndPathAllFour", DiceClass::Dice, {0, 0, 12, 30}, 6, std::nullopt, 0, {1, 2, 3, 4}},
        EvalCase{"YardAndStackAllFour", DiceClass::Dice, {0, 0, 51, 51}, 6, std::nullopt, 0, {1, 2, 3, 4}},
        EvalCase{"YardStackWhenPathOvershoots", DiceClass::Dice, {52, 52, 0, 0}, 6, std::nullopt, 3, {}},
        EvalCase{"TieHomeMMYard", DiceClass::Dice, {57, 20, 20, 0}, 3, std::nullopt, 3, {}},
        EvalCase{"TieMHomeMYard", DiceClass::Dice, {20, 57, 20, 0}, 3, std::nullopt, 3, {}},
        EvalCase{"TieMMHomeYard", DiceClass::Dice, {20, 20, 57, 0}, 4, std::nullopt, 2, {}},
        EvalCase{"TieOverMMYard", DiceClass::Dice, {55, 20, 20, 0}, 4, std::nullopt, 3, {}},
        EvalCase{"TieSixMMMOver", DiceClass::Dice, {40, 40, 40, 53}, 6, std::nullopt, 2, {}},
        EvalCase{"TieSixOverMMHome", DiceClass::Dice, {53, 40, 40, 57}, 6, std::nullopt, 3, {}},
        EvalCase{"NotARow", DiceClass::Dice, {51, 51, 53, 57}, 6, std::nullopt, 1, {}},
        EvalCase{"ShortBoardRow", DiceClass::sbd2s, {20, 20, 25, 0}, 5, std::nullopt, 2, {}},
        EvalCase{"ShortBoardSixYardOnly", DiceClass::sbd2s, {20, 20, 25, 0}, 6, std::nullopt, 4, {}},
        EvalCase{"SixColourYardFivePassesToOrange", DiceClass::sbdgol, {0, 0, 0, 0}, 5, C::Orange, 0, {}},
        EvalCase{"SixColourCircleOffer", DiceClass::lsbdgol, {5, 9, 0, 0}, 2, std::nullopt, 0, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// All fifteen listed arrangements, built from their piece kinds.
TEST(RollEvaluation, TieBreakTable) {
  // M can move, Y is in the yard, H is home, O would pass home.
  enum K { M, Y, H, O };
  struct Row {
    bool six;
    K k[4];
    // lowest is the first movable piece; checking that the choice differs from it keeps a plain
    // first-piece rule from passing.
    int chosen, lowest;
  };
  const Row rows[] = {
      {false, {H, M, M, Y}, 3, 2}, {false, {H, M, M, O}, 3, 2}, {false, {O, M, M, Y}, 3, 2},
      {false, {M, H, M, Y}, 3, 1}, {false, {M, O, M, H}, 3, 1}, {false, {M, O, M, Y}, 3, 1},
      {false, {M, M, H, Y}, 2, 1}, {false, {M, M, O, Y}, 2, 1}, {false, {M, M, Y, H}, 2, 1},
      {false, {M, M, Y, O}, 2, 1}, {true, {M, M, M, O}, 2, 1},  {true, {M, M, O, M}, 2, 1},
      {true, {M, O, M, H}, 3, 1},  {true, {O, M, M, H}, 3, 2},  {true, {O, M, M, O}, 3, 2},
  };
  Board board(turnfx::plan(DiceClass::Dice));
  board.open();
  board.frame(0);
  int n = 0;
  for (const Row& r : rows) {
    // With E = 57, a piece at 56 goes too far on both 3 and 6, and one at 30 can move on either.
    // The rows with a six hold no Y, since a six would let that piece out.
    const int pt = r.six ? 6 : 3, E = 57;
    std::array<int, 4> idx{};
    for (int i = 0; i < 4; ++i)
      idx[static_cast<std::size_t>(i)] = r.k[i] == M ? 30 : r.k[i] == Y ? 0 : r.k[i] == H ? E : E - 1;
    Outcome o = evaluate(board, C::Red, idx, pt);
    EXPECT_EQ(o.chosen, r.chosen) << "row " << n;
    EXPECT_NE(o.chosen, r.lowest) << "row " << n;
    EXPECT_TRUE(o.offered.empty());
    ++n;
  }
}

TEST(RollEvaluation, OfferLeavesOtherPiecesAlone) {
  Board board(turnfx::plan(DiceClass::sbd2n));
  board.open();
  board.frame(0);
  board.set_path(C::Blue, {5, 9, 0, 0});
  board.dice().bbb = 2;
  board.frame(1);
  // Switched on after the roll began and before it is evaluated. The offer goes to pieces 1 and 2,
  // so this ring must survive while the piece's collider stays off.
  board.ring(C::Blue, 2).set_active(true);  // a ring shown before the evaluation
  ASSERT_TRUE(board.finish_roll());
  EXPECT_TRUE(board.piece_collider(C::Blue, 0).enabled());
  EXPECT_TRUE(board.piece_collider(C::Blue, 1).enabled());
  EXPECT_FALSE(board.piece_collider(C::Blue, 2).enabled());
  EXPECT_FALSE(board.piece_collider(C::Blue, 3).enabled());
  EXPECT_TRUE(board.ring(C::Blue, 2).active_flag());
  EXPECT_FALSE(board.ring(C::Blue, 3).active_flag());
  EXPECT_FALSE(board.mgr().bdcol->enabled());
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(board.piece_class(C::Blue, i).amichose);
  for (Colour c : {C::Red, C::Green, C::Yellow})
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(board.piece_collider(c, i).enabled());
}

// With all pieces in the yard and a 5, nothing can move. The cases together walk both rounds:
// blue, green, red, yellow and back for four colours; blue, orange, green, red, violet, yellow and
// back for six.
TEST(RollEvaluation, PassGoesToTheNextColourFromEachCorner) {
  struct Case {
    DiceClass dice;
    Colour from, to;
  };
  for (Case c : {Case{DiceClass::sbd2gol, C::Blue, C::Green}, Case{DiceClass::sbd2gol, C::Green, C::Red},
                 Case{DiceClass::sbd2gol, C::Red, C::Yellow}, Case{DiceClass::sbd2gol, C::Yellow, C::Blue},
                 Case{DiceClass::sbdgol, C::Blue, C::Orange}, Case{DiceClass::sbdgol, C::Orange, C::Green},
                 Case{DiceClass::sbdgol, C::Green, C::Red}, Case{DiceClass::sbdgol, C::Red, C::Violet},
                 Case{DiceClass::lsbdgol, C::Violet, C::Yellow}, Case{DiceClass::lsbdgol, C::Yellow, C::Blue}}) {
    Board board(turnfx::plan(c.dice));
    board.open();
    board.frame(0);
    Outcome o = evaluate(board, c.from, {0, 0, 0, 0}, 5);
    EXPECT_EQ(o.passed_to, c.to) << turnfx::name_of(c.dice) << " from " << ludo::colour_name(c.from);
    // The next colour can roll at once: the collider is on again and its rolled flag is clear.
    EXPECT_TRUE(board.mgr().bdcol->enabled());
    EXPECT_FALSE(board.mgr().rolled(c.to));
  }
}

// Three pieces are home, so the fourth is the whole choice: a six brings it out of the yard, a 3
// cannot and the dice goes to red. The second call depends on evaluate clearing the first choice.
TEST(RollEvaluation, VersusComputerColourMovesPieceFourOrPasses) {
  Board board(turnfx::plan(DiceClass::Dice, true));
  board.open();
  board.frame(0);
  board.dice().bbb = 0;
  board.set_path(C::Green, {57, 57, 57, 0});
  Outcome o = evaluate(board, C::Green, {57, 57, 57, 0}, 6);
  EXPECT_EQ(o.chosen, 4);
  Outcome p = evaluate(board, C::Green, {57, 57, 57, 0}, 3);
  EXPECT_EQ(p.passed_to, C::Red);
}
