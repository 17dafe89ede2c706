// Dice controllers: start, auto-roll and tap, roll start, prompt and pulse,
// progress display, toggles and the two-look switch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "turn/fixture.hpp"
#include "pieces4/piece4.hpp"
#include "pieces6/piece6.hpp"
#include "scenes/boards/kit.hpp"

using ludo::Colour;
using C = ludo::Colour;
using turnfx::Board;
using turnfx::BoardPlan;
using turnfx::DiceClass;

namespace {

const DiceClass kAll[] = {DiceClass::Dice,   DiceClass::sbd2,    DiceClass::sbd2n,  DiceClass::sbd2s,
                          DiceClass::sbd2sh, DiceClass::sbd2gol, DiceClass::sbdgol, DiceClass::lsbdgol};

// GoogleTest accepts only letters, digits and underscores in a parameter name and needs each to be
// unique, which holds for name_of as long as a class has its own case there.
std::string param_name(const ::testing::TestParamInfo<DiceClass>& i) { return turnfx::name_of(i.param); }

// A roll has started when the colour's rolled flag is set and the dice collider is off.
bool roll_started(const Board& b, Colour c) { return b.mgr().rolled(c) && !b.mgr().bdcol->enabled(); }

}  // namespace

class DiceStart : public ::testing::TestWithParam<DiceClass> {};

// The frame runs without a physics step, so the start has happened but no auto-roll has, and the
// start's own effects can be seen. Presetting the six counts to 2 makes the later 0 proof of a
// reset and not just a default.
TEST_P(DiceStart, StepsPerClass) {
  BoardPlan plan = turnfx::plan(GetParam());
  plan.setup = [](ludo::ludomanager& m, eng::World&) {
    auto* d = m.bd->find<ludo::DiceController>();
    for (Colour c : ludo::kAllColours) d->six_count(c) = 2;  // scene values the start overwrites
  };
  Board board(plan);
  board.open();
  board.frame(0);
  auto& d = board.dice();
  EXPECT_EQ(d.pt, 5) << "before the first roll";
  EXPECT_TRUE(board.world.device().kept_awake());
  // sbd2 is the one class whose start leaves the piece colliders on; the other seven switch them
  // off.
  bool clears = GetParam() != DiceClass::sbd2;
  for (Colour c : board.colour_list()) {
    EXPECT_TRUE(d.auto_roll(c));
    EXPECT_EQ(d.six_count(c), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(board.piece_collider(c, i).enabled(), !clears) << ludo::colour_name(c);
  }
  EXPECT_TRUE(board.mgr().bdcol->enabled()) << "the start leaves the dice collider as the scene set it";
}

INSTANTIATE_TEST_SUITE_P(DiceClasses, DiceStart, ::testing::ValuesIn(kAll), param_name);

TEST(DiceAutoRoll, StartsInTheNextPhysicsStepAfterTheHandOver) {
  Board board;
  board.open();
  board.frame(0);
  board.world.random().script_ints({2, 0, 3});  // blue passes to green
  board.frame(1);
  ASSERT_TRUE(roll_started(board, C::Blue));
  // finish_roll runs no physics steps, so the board stops right after the hand-over: the dice is
  // on green's corner with its collider on. Green's auto-roll needs the step that follows.
  ASSERT_TRUE(board.finish_roll());
  ASSERT_TRUE(ludo::same_position(board.dice_node().position(), board.mgr().gpos));
  EXPECT_TRUE(board.mgr().bdcol->enabled());
  EXPECT_FALSE(board.mgr().sggo);
  board.frame(1);
  EXPECT_TRUE(roll_started(board, C::Green));
}

TEST(DiceAutoRoll, WaitsWhileAPieceWalksHomeThenRollsInTheFirstStep) {
  Board board;
  board.open();
  board.mgr();
  board.frame(0);
  board.mgr().goback = true;
  // Twenty physics steps go by, and with goback set not one of them may start a roll.
  board.frames(10, 2);
  EXPECT_FALSE(board.mgr().sbgo);
  EXPECT_TRUE(board.mgr().bdcol->enabled());
  EXPECT_TRUE(board.world.tweens().started().empty());
  board.mgr().goback = false;
  board.frame(1);
  EXPECT_TRUE(roll_started(board, C::Blue));
  board.frame(1);
  std::size_t scales = 0;
  // Starting a roll starts one scale tween, so counting them counts the rolls. The comparison adds
  // 1 for a match and 0 otherwise.
  for (auto& t : board.world.tweens().started()) scales += t.prop == eng::Tweener::Started::Scale;
  EXPECT_EQ(scales, 1u) << "one roll, even over several steps";
}

TEST(DiceTap, RollsOnlyWithAutoRollOffAndNotDuringAWalk) {
  Board board;
  board.open();
  board.frame(0);
  auto& m = board.mgr();
  // The frame after this tap has no physics step, so auto-roll cannot start by itself and blur the
  // result.
  board.tap_dice();
  board.frame(0);
  EXPECT_FALSE(m.sbgo) << "a tap for a colour on auto-roll does nothing";
  board.dice().toglb();
  m.goback = true;
  board.tap_dice();
  // The tap is delivered while goback is still set. The later frame with goback clear shows that
  // it was thrown away and not put off.
  board.frame(1);
  EXPECT_FALSE(m.sbgo) << "no roll during a walk";
  m.goback = false;
  board.frame(1);
  EXPECT_FALSE(m.sbgo) << "the dropped tap is not kept";
  board.tap_dice();
  board.frame(0);
  EXPECT_TRUE(roll_started(board, C::Blue));
  EXPECT_FALSE(board.world.log().contains("at h"));
}

TEST(DiceTap, SixColourShortTrackLogsOnBlueTapsOnly) {
  Board board(turnfx::plan(DiceClass::sbdgol));
  board.open();
  board.frame(0);
  // Auto-roll is switched off for both colours, so each roll below can come only from a tap.
  board.dice().toglb();
  board.dice().toglr();
  board.tap_dice();
  board.frame(0);
  ASSERT_TRUE(roll_started(board, C::Blue));
  // Besides the line that names each roll's value.
  auto taps = [&] {
    // Keeps the lines that do not begin with "roll ", in their order, so an unexpected extra line
    // would fail the comparison too.
    std::vector<std::string> out;
    for (const std::string& l : board.world.log().lines())
      if (l.rfind("roll ", 0) != 0) out.push_back(l);
    return out;
  };
  EXPECT_EQ(taps(), std::vector<std::string>{"at h"});
  board.finish_roll();
  // Puts the dice at red whatever the roll before decided, so the test does not depend on the
  // value that came up.
  board.give_dice(C::Red);
  board.tap_dice();
  board.frame(0);
  ASSERT_TRUE(roll_started(board, C::Red));
  EXPECT_EQ(taps(), std::vector<std::string>{"at h"});
}

class DiceRollSound : public ::testing::TestWithParam<DiceClass> {};

TEST_P(DiceRollSound, PlainPlayOnSets2nAnd2sElseOneShot) {
  Board board(turnfx::plan(GetParam()));
  board.open();
  board.frame(0);
  // Drops what the start frame recorded, so the counts below cover the roll alone.
  board.world.clear_sounds();
  board.frame(1);
  bool plain = GetParam() == DiceClass::sbd2n || GetParam() == DiceClass::sbd2s;
  EXPECT_EQ(board.sound_count(eng::SoundEvent::Play, "roll"), plain ? 1 : 0);
  EXPECT_EQ(board.sound_count(eng::SoundEvent::PlayOnce, "roll"), plain ? 0 : 1);
  EXPECT_EQ(board.aud().clip()->name, "roll");
  // Once a roll has begun the piece colliders are off for each class, sbd2 included, although its
  // start left them on.
  for (Colour c : board.colour_list())
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(board.piece_collider(c, i).enabled());
}

INSTANTIATE_TEST_SUITE_P(DiceClasses, DiceRollSound, ::testing::ValuesIn(kAll), param_name);

TEST(DicePrompt, StartsOncePerClipLengthWhileWaiting) {
  Board board;
  board.open();
  board.frame(0);  // the start and the first prompt
  EXPECT_TRUE(board.dice().prompt_running());
  EXPECT_EQ(board.sound_count(eng::SoundEvent::Play, "myturn"), 1);
  // The prompt began in the frame before. After 28 more frames 28/60 = 0.47 s have passed, under
  // the 0.5 s clip; three more make 31/60 = 0.52 s, so exactly one repeat is due.
  board.frames(28, 0);
  EXPECT_EQ(board.sound_count(eng::SoundEvent::Play, "myturn"), 1);
  board.frames(3, 0);  // 0.5 s clip
  EXPECT_EQ(board.sound_count(eng::SoundEvent::Play, "myturn"), 2);
}

// A clip without length would otherwise restart the prompt in every frame, so the wait falls back
// to one second. 58 frames are 0.97 s and 61 are 1.02 s. With an empty clip the second Play is
// recorded; with no clip there is nothing to play, yet the prompt still counts as running.
TEST(DicePrompt, MissingOrSilentClipWaitsOneSecond) {
  for (bool with_clip : {false, true}) {
    Board board(turnfx::plan(DiceClass::sbd2n).prompt(0.f, with_clip));
    board.open();
    board.frame(0);
    ASSERT_TRUE(board.dice().prompt_running());
    board.frames(58, 0);
    EXPECT_TRUE(board.dice().prompt_running()) << with_clip;
    board.frames(3, 0);
    EXPECT_EQ(board.sound_count(eng::SoundEvent::Play, "myturn"), with_clip ? 2 : 0);
  }
}

class DicePromptRestart : public ::testing::TestWithParam<DiceClass> {};

// A prompt's wait outlives its turn and cuts the next turn's prompt short.
TEST_P(DicePromptRestart, StaleWaitRestartsThePromptEarly) {
  Board board(turnfx::plan(GetParam()).prompt(1.0f));
  board.open();
  board.frame(0);  // prompt for blue, its wait ends 1 s later
  board.dice().bbb = 5;  // all in the yard: blue passes
  board.frame(1);
  ASSERT_TRUE(board.finish_roll());
  ASSERT_TRUE(ludo::same_position(board.dice_node().position(), board.mgr().gpos));
  EXPECT_EQ(board.sound_count(eng::SoundEvent::Play, "myturn"), 2) << "green's prompt";
  // Forty frames are 0.67 s, less than green's own 1 s wait, so a third Play can come only from
  // the wait that blue's prompt left behind. On sbd2n and sbd2s that wait starts the clip again
  // while it sounds; the other two classes tested let it finish.
  board.frames(40, 0);  // blue's stale wait ends while green's prompt still sounds
  bool always = GetParam() == DiceClass::sbd2n || GetParam() == DiceClass::sbd2s;
  EXPECT_EQ(board.sound_count(eng::SoundEvent::Play, "myturn"), always ? 3 : 2);
  EXPECT_TRUE(board.dice().prompt_running());
}

INSTANTIATE_TEST_SUITE_P(DiceClasses, DicePromptRestart,
                         ::testing::Values(DiceClass::sbd2n, DiceClass::sbd2s, DiceClass::sbd2sh, DiceClass::sbd2),
                         param_name);

TEST(DicePulse, ScalesOnlyWhileWaiting) {
  for (DiceClass d : {DiceClass::sbd2n, DiceClass::sbdgol, DiceClass::lsbdgol}) {
    Board board(turnfx::plan(d));
    board.open();
    board.frame(0);
    float hi = d == DiceClass::sbdgol ? 0.25f : 0.5f, lo = d == DiceClass::sbdgol ? 0.2f : 0.4f;
    for (int i = 0; i < 20; ++i) {
      board.frame(0);
      float t = board.world.clock().now();
      // A triangle wave over 2/3 s, from hi to lo and back. With hi 0.5 and lo 0.4: at t = 0, p is
      // 0 and the scale 0.5; at t = 1/6, p is 0.5 and the scale 0.45; at t = 1/3, p is 1 and the
      // scale 0.4.
      float p = 1.f - std::abs(std::fmod(3.f * t, 2.f) - 1.f);
      EXPECT_NEAR(board.dice_node().local_scale().x, hi + (lo - hi) * p, 1e-4f) << turnfx::name_of(d) << " t=" << t;
    }
    board.mgr().bdcol->set_enabled(false);
    // A scale outside the pulse's range, so that a single write by the pulse would show.
    board.dice_node().set_local_scale(0.9f);
    board.frames(3, 0);
    EXPECT_FLOAT_EQ(board.dice_node().local_scale().x, 0.9f);
  }
}

struct ProgressCase {
  DiceClass dice;
  std::array<int, 4> idx;
  const char* label;  // empty: the class writes no label
  bool bars;
  float fill = 0.f;   // the bar's fill, where the class has bars
  bool vs = false;    // versus mode: red (a computer colour) plays its piece 4 alone
};

// GoogleTest finds this function by the argument's type, so it must stay in the namespace of
// ProgressCase. Failures then name the class and label instead of printing raw bytes.
void PrintTo(const ProgressCase& c, std::ostream* os) {
  *os << turnfx::name_of(c.dice) << " " << c.label << (c.vs ? " versus" : "");
}

class DiceProgress : public ::testing::TestWithParam<ProgressCase> {};

// Every board's progress runs from 0% to 100% when the colour's pieces in play are all home,
// in both modes: pieces taken out of play count for nothing.
TEST_P(DiceProgress, LabelAndBar) {
  const ProgressCase c = GetParam();
  Board board(turnfx::plan(c.dice, c.vs));
  board.open();
  board.frame(0);
  board.mgr().bdcol->set_enabled(false);  // no roll gets in the way
  if (c.vs) {
    ASSERT_FALSE(board.piece(C::Red, 0).active_flag()) << "red's piece 1 is out of play";
  }
  // Sets the pieces out of play as well, so the versus cases can check that their indices are left
  // out of the sum.
  board.set_path(C::Red, c.idx);
  // Progress is written in a physics step, so a frame without one would leave the old text.
  board.frame(1);
  // "scene text" and the fill of 0.5 below are what build_board put there, so finding them means
  // the class wrote nothing.
  const std::string want = *c.label ? c.label : "scene text";
  EXPECT_EQ(board.progress_label(C::Red).text(), want);
  if (c.bars)
    EXPECT_FLOAT_EQ(board.progress_bar(C::Red).fill(), c.fill);
  else
    EXPECT_FLOAT_EQ(board.progress_bar(C::Red).fill(), 0.5f) << "bars never written";
}

// Progress is the sum of the indices over home times the pieces in play, and the label drops the
// fraction. For sbd2 home is 57, so four pieces make 228: 227/228 is 99.56% and reads "99%", and
// 1/228 reads "0%" although the bar already shows a sliver. In versus mode red has one piece in
// play: 28/57 is 49.1% and reads "49%", whatever the three others hold.
INSTANTIATE_TEST_SUITE_P(
    DiceCases, DiceProgress,
    ::testing::Values(ProgressCase{DiceClass::sbd2, {57, 57, 57, 57}, "100%", true, 1.f},
                      ProgressCase{DiceClass::Dice, {57, 57, 57, 0}, "75%", true, 0.75f},
                      ProgressCase{DiceClass::sbd2, {57, 57, 57, 56}, "99%", true, 227.f / 228.f},
                      ProgressCase{DiceClass::sbd2, {1, 0, 0, 0}, "0%", true, 1.f / 228.f},
                      ProgressCase{DiceClass::sbd2, {0, 0, 0, 0}, "0%", true, 0.f},
                      ProgressCase{DiceClass::sbd2n, {49, 49, 49, 49}, "100%", false},
                      ProgressCase{DiceClass::sbd2n, {49, 49, 49, 48}, "99%", false},
                      ProgressCase{DiceClass::sbd2n, {49, 49, 49, 0}, "75%", false},
                      ProgressCase{DiceClass::sbd2s, {25, 25, 25, 25}, "100%", false},
                      ProgressCase{DiceClass::sbd2s, {25, 25, 25, 24}, "99%", false},
                      ProgressCase{DiceClass::sbd2s, {25, 25, 25, 0}, "75%", false},
                      ProgressCase{DiceClass::sbd2sh, {56, 56, 56, 56}, "100%", true, 1.f},
                      ProgressCase{DiceClass::sbd2sh, {56, 56, 56, 0}, "75%", true, 0.75f},
                      ProgressCase{DiceClass::sbd2gol, {42, 42, 42, 42}, "100%", true, 1.f},
                      ProgressCase{DiceClass::sbd2gol, {42, 42, 42, 0}, "75%", true, 0.75f},
                      ProgressCase{DiceClass::lsbdgol, {83, 83, 83, 83}, "100%", false},
                      ProgressCase{DiceClass::lsbdgol, {83, 83, 83, 82}, "99%", false},
                      ProgressCase{DiceClass::lsbdgol, {83, 83, 83, 0}, "75%", false},
                      ProgressCase{DiceClass::sbdgol, {100, 100, 100, 100}, "", false},
                      // A computer colour: its parked pieces 1 to 3 are no progress.
                      ProgressCase{DiceClass::sbd2, {57, 57, 57, 0}, "0%", true, 0.f, true},
                      ProgressCase{DiceClass::sbd2, {57, 57, 57, 28}, "49%", true, 28.f / 57.f, true},
                      ProgressCase{DiceClass::sbd2, {57, 57, 57, 57}, "100%", true, 1.f, true},
                      ProgressCase{DiceClass::sbd2n, {49, 49, 49, 0}, "0%", false, 0.f, true},
                      ProgressCase{DiceClass::sbd2s, {25, 25, 25, 25}, "100%", false, 0.f, true},
                      ProgressCase{DiceClass::sbd2sh, {56, 56, 56, 0}, "0%", true, 0.f, true},
                      ProgressCase{DiceClass::sbd2gol, {42, 42, 42, 42}, "100%", true, 1.f, true},
                      ProgressCase{DiceClass::lsbdgol, {83, 83, 83, 0}, "0%", false, 0.f, true}));

TEST(DiceToggles, IgnoredInVersusModeAndReArmAutoRollInPassAndPlay) {
  {
    Board board(turnfx::plan(DiceClass::sbd2n, true));
    board.open();
    board.frame(0);
    // In versus mode the toggle must leave the flag on; on the pass-and-play board below the same
    // call clears it.
    board.dice().toglb();
    EXPECT_TRUE(board.dice().onoffb);
  }
  Board board;
  board.open();
  board.frame(0);
  board.dice().toglb();
  EXPECT_FALSE(board.dice().onoffb);
  // Three physics steps would be enough for an auto-roll, so the absence of a roll shows that the
  // flag is being obeyed.
  board.frames(3, 1);
  EXPECT_FALSE(board.mgr().sbgo) << "waits for a tap";
  board.dice().toglb();
  board.frame(1);
  EXPECT_TRUE(roll_started(board, C::Blue));
  board.dice().toglo();  // no orange on a four-colour board
  EXPECT_TRUE(board.dice().onoffo == false);
}

// Three behaviours are covered: sbd2sh hides and shows z11 and leaves z12 off, the six-colour
// classes swap z11 for z12 and back, and Dice and sbd2 ignore the call.
TEST(DiceLooks, FourColourToggleZ11AndSixColourSwap) {
  {
    Board board(turnfx::plan(DiceClass::sbd2sh));
    board.open();
    board.frame(0);
    board.dice().changeToken();
    for (Colour c : board.colour_list())
      for (int i = 0; i < 4; ++i) EXPECT_FALSE(ludo::tree::z11(board.piece(c, i))->active_flag());
    board.dice().changeToken();
    for (Colour c : board.colour_list())
      for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(ludo::tree::z11(board.piece(c, i))->active_flag());
        EXPECT_FALSE(ludo::tree::z12(board.piece(c, i))->active_flag());
      }
  }
  for (DiceClass d : {DiceClass::sbdgol, DiceClass::lsbdgol}) {
    Board board(turnfx::plan(d));
    board.open();
    board.frame(0);
    board.dice().changeToken();
    for (Colour c : board.colour_list())
      for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(ludo::tree::z11(board.piece(c, i))->active_flag());
        EXPECT_TRUE(ludo::tree::z12(board.piece(c, i))->active_flag());
      }
    board.dice().changeToken();
    for (Colour c : board.colour_list())
      for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(ludo::tree::z11(board.piece(c, i))->active_flag());
        EXPECT_FALSE(ludo::tree::z12(board.piece(c, i))->active_flag());
      }
  }
  for (DiceClass d : {DiceClass::Dice, DiceClass::sbd2}) {
    Board board(turnfx::plan(d));
    board.open();
    board.frame(0);
    board.dice().changeToken();
    EXPECT_TRUE(ludo::tree::z11(board.piece(C::Blue, 0))->active_flag()) << "no switch on this class";
  }
}

TEST(DiceLooks, SixColourSwitchTurnsAllZ11OfAnIndexBeforeItsZ12) {
  // Each z12, as it is activated, counts the z11 layers of its index still shown.
  struct Watch : eng::Script {
    // Set after the script is added. The nodes being watched are inactive, so activated() cannot
    // run before it has been filled in.
    std::function<void()> on;
    void activated() override { on(); }
  };
  for (DiceClass d : {DiceClass::sbdgol, DiceClass::lsbdgol}) {
    Board board(turnfx::plan(d));
    board.open();
    board.frame(0);
    std::vector<std::string> seen;
    // Piece index outside, colour inside: this is the order in which the switch is expected to go,
    // and the check at the end walks the same way.
    for (int i = 0; i < 4; ++i)
      for (Colour c : board.colour_list()) {
        eng::Node* z12 = ludo::tree::z12(board.piece(c, i));
        ASSERT_FALSE(z12->is_active());
        // The index and colour are copied because the loop variables are gone when the callback
        // runs; board and seen live until the end of this loop's body and can be held by
        // reference.
        z12->add<Watch>().on = [&board, &seen, i, c] {
          int shown = 0;
          for (Colour o : board.colour_list()) shown += ludo::tree::z11(board.piece(o, i))->active_flag();
          seen.push_back(std::string(ludo::letter(c)) + std::to_string(i) + ":" + std::to_string(shown));
        };
      }
    board.dice().changeToken();
    // Six colours with four pieces each. Each entry ends in ":0", meaning that no z11 of that
    // index was still shown when the z12 came on, so the two looks do not overlap.
    ASSERT_EQ(seen.size(), 24u);
    for (int i = 0, k = 0; i < 4; ++i)
      for (Colour c : board.colour_list())
        EXPECT_EQ(seen[static_cast<std::size_t>(k++)], std::string(ludo::letter(c)) + std::to_string(i) + ":0");
  }
}

// No frame is run: the classes can be found as soon as the scene is built. A lookup matches the
// class itself or its base, but not a sibling such as sbl2s. The home values are the ones the
// progress cases count against.
TEST(DicePieces, FindableByClassAndByBase) {
  Board board(turnfx::plan(DiceClass::sbd2n));
  board.open();
  EXPECT_NE(board.piece(C::Blue, 0).find<ludo::sbl2n>(), nullptr);
  EXPECT_NE(board.piece(C::Blue, 0).find<ludo::PieceBase>(), nullptr);
  EXPECT_EQ(board.piece(C::Blue, 0).find<ludo::sbl2s>(), nullptr);
  EXPECT_EQ(board.piece_class(C::Yellow, 2).home(), 49);
  Board six(turnfx::plan(DiceClass::lsbdgol));
  six.open();
  EXPECT_NE(six.piece(C::Violet, 3).find<ludo::lsvgol>(), nullptr);
  EXPECT_NE(six.piece(C::Violet, 3).find<eng::CircleArea>(), nullptr);
  EXPECT_EQ(six.piece_class(C::Violet, 3).home(), 83);
}

TEST(DiceRobustness, SceneLoadDuringARollStopsTheRoutine) {
  Board board;
  board.world.add_scene("ludowin", [](eng::World& w) { w.make("winner"); });
  board.open();
  board.frame(0);
  board.frame(1);
  ASSERT_TRUE(roll_started(board, C::Blue));
  // Leaves the roll partway through, so the scene change comes while its routine is still waiting.
  board.frames(3, 0);
  board.world.request_scene("ludowin");
  // Enough frames with physics steps for the roll to have gone on if its routine had survived. An
  // empty error list shows that nothing reached for board objects that are gone.
  board.frames(40, 1);
  EXPECT_EQ(board.world.scene_name(), "ludowin");
  EXPECT_FALSE(ludo::ludomanager::ludoinstance(board.world));
  EXPECT_TRUE(board.world.errors().empty());
}

// The progress reads the pieces as the tree holds them at each step: a piece switched off or
// freed stops counting, and one whose class comes late counts once it has it.
TEST(DiceProgress, FollowsPiecesSwitchedOffFreedAndGivenTheirClassLate) {
  BoardPlan plan = turnfx::plan(DiceClass::sbd2);
  eng::Node* late = nullptr;
  plan.setup = [&](ludo::ludomanager& m, eng::World& w) {
    late = &w.make("late piece");
    late->add<eng::BoxArea>();
    // Takes the place of red's fourth piece in the list. The node "r4" is still in the scene but
    // no longer counts towards red's progress.
    m.r[3] = late;
  };
  Board board(plan);
  board.open();
  board.frame(0);
  board.mgr().bdcol->set_enabled(false);  // no roll gets in the way
  for (int i = 0; i < 3; ++i) board.piece_class(C::Red, i).cwaypt = 57;  // home is 57 steps
  board.frame(1);
  EXPECT_EQ(board.progress_label(C::Red).text(), "100%") << "three pieces home, the fourth has no class";
  ASSERT_NE(late, nullptr);
  // The new class starts at index 0, so home is now 3 x 57 = 171 out of 4 x 57 = 228, which is
  // 75%.
  auto& cls = ludo::kit::add_piece_class(*late, ludo::BoardSet::S2, C::Red);
  board.frame(1);
  EXPECT_EQ(board.progress_label(C::Red).text(), "75%") << "the late class counts";
  // Switching off a piece that is home takes it out of both sums: 114 out of 171 is 66.7%, shown
  // as "66%".
  board.piece(C::Red, 0).set_active(false);
  board.frame(1);
  EXPECT_EQ(board.progress_label(C::Red).text(), "66%");
  board.piece(C::Red, 0).set_active(true);
  cls.cwaypt = 57;  // no change to the tree: read at each step all the same
  board.frame(1);
  EXPECT_EQ(board.progress_label(C::Red).text(), "100%");
  // The three pieces left are all home, so the label must stay at 100%. The second frame checks
  // that the freed piece is not read later on either.
  board.piece(C::Red, 1).destroy();
  board.frame(1);
  board.frame(1);
  EXPECT_EQ(board.progress_label(C::Red).text(), "100%");
  board.piece_class(C::Red, 2).cwaypt = 0;
  board.frame(1);
  EXPECT_EQ(board.progress_label(C::Red).text(), "66%") << "two of the three left are home";
}

TEST(DiceRobustness, PieceWithoutItsClassIsReportedOnce) {
  BoardPlan plan;
  plan.setup = [](ludo::ludomanager& m, eng::World& w) {
    auto& bare = w.make("bare");
    bare.add<eng::BoxArea>();
    // A node with a collider but no piece class stands in blue's list, so each pass over the
    // pieces meets the gap.
    m.b[3] = &bare;
  };
  Board board(plan);
  board.open();
  board.frame(0);
  board.dice().bbb = 5;
  // Several steps meet the missing class again and again, yet one error is expected in total, and
  // the roll must still reach its evaluation.
  board.frames(3, 1);
  ASSERT_TRUE(board.finish_roll());
  EXPECT_EQ(board.world.errors().size(), 1u);
  EXPECT_EQ(board.progress_label(C::Blue).text(), "0%");
}
