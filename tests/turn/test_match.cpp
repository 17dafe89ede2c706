// The match manager: creation and start, dice corners, hand-over, kill tally, looks.
#include <gtest/gtest.h>

#include "turn/fixture.hpp"

using ludo::Colour;
using ludo::ludomanager;
using turnfx::Board;
using turnfx::BoardPlan;
using turnfx::DiceClass;

namespace {

bool at(const Board& b, eng::Vec3 p) { return ludo::same_position(b.dice_node().position(), p); }

}  // namespace

TEST(MatchStart, ResetsMatchStateButNotAbsentFlagsOrTally) {
  BoardPlan plan;
  plan.setup = [](ludomanager& m, eng::World&) {
    m.myb = m.myr = m.myg = m.myy = m.myo = m.myv = true;
    m.midavatnahig = m.midavatnahiy = m.midavatnahio = m.midavatnahiv = true;
    m.sbgo = m.srgo = m.sggo = m.sygo = m.sogo = m.svgo = true;
    m.goback = true;
    // Only the manager's own start is under test here: the pieces' starts set the absent flags.
    for (Colour c : ludo::kAllColours)
      for (auto& p : m.list(c))
        if (auto* piece = p->find<ludo::PieceBase>()) piece->set_enabled(false);
  };
  Board board(plan);
  board.open();
  auto& st = board.state();
  // Written after open() and before the first frame, so frame(0) has to act on them: owin is
  // emptied, the 9s become 0 and vsone is taken over.
  st.owin = {1, 2, 3};
  st.vsone = true;
  for (auto& s : ludo::admob::score_names()) *st.score(s.capturer, s.captured) = 9;
  board.frame(0);
  auto& m = board.mgr();
  EXPECT_EQ(ludomanager::ludoinstance(board.world).get(), &m);
  EXPECT_TRUE(m.vsone) << "copied at creation";
  EXPECT_TRUE(st.owin.empty());
  for (auto& s : ludo::admob::score_names()) EXPECT_EQ(*st.score(s.capturer, s.captured), 0) << s.name;
  for (Colour c : ludo::kAllColours) {
    EXPECT_FALSE(m.finished(c));
    EXPECT_FALSE(m.rolled(c));
  }
  EXPECT_FALSE(m.goback);
  // These four went in as true and must still be true: clearing them at the start would bring
  // absent colours back into the turn order.
  EXPECT_TRUE(m.midavatnahig && m.midavatnahiy && m.midavatnahio && m.midavatnahiv);
  EXPECT_EQ(m.bdcol.get(), board.dice_node().find<eng::BoxArea>());
  // The score behind this text is 0 by now, yet the text is still the scene's own: the start
  // zeroes the tally without redrawing it.
  EXPECT_EQ(board.tally_text(Colour::Red, Colour::Blue).text(), "scene rbt");
}

struct CornerCase {
  const char* scene;
  int row;  // 0 ring, 1 snake row, 2 four-colour
};

void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.scene; }

class MatchCorners : public ::testing::TestWithParam<CornerCase> {};

// The match is exact and case-sensitive: "ludogol" selects row 0, while "Ludogol" and "ludogol2"
// both land on row 2.
TEST_P(MatchCorners, ByExactSceneName) {
  const CornerCase c = GetParam();
  BoardPlan plan;
  plan.scene = c.scene;
  Board board(plan);
  board.open();
  board.frame(0);
  auto& m = board.mgr();
  // Columns follow the numeric value of Colour: blue, red, green, yellow, orange, violet. For
  // "snk" and yellow the lookup is rows[1][3], which expects (1.04, -4, -5). Reordering the enum
  // means reordering these columns.
  static const eng::Vec3 rows[3][6] = {
      {{0, -0.35f, -5}, {0, 0.35f, -5}, {-0.35f, 0.15f, -5}, {0.35f, -0.15f, -5}, {-0.35f, -0.15f, -5}, {0.35f, 0.15f, -5}},
      {{-0.52f, -4, -5}, {0, -4, -5}, {0.52f, -4, -5}, {1.04f, -4, -5}, {1.56f, -4, -5}, {2.08f, -4, -5}},
      {{-1.6f, -3.3f, -5}, {1.6f, 3.3f, -5}, {-1.6f, 3.3f, -5}, {1.6f, -3.3f, -5}, {9, 9, 9}, {-9, 9, 9}},
  };
  for (Colour col : ludo::kAllColours)
    EXPECT_EQ(m.corner(col), rows[c.row][static_cast<int>(col)]) << c.scene << " " << ludo::colour_name(col);
}

INSTANTIATE_TEST_SUITE_P(MatchNames, MatchCorners,
                         ::testing::Values(CornerCase{"ludogol", 0}, CornerCase{"snk", 1}, CornerCase{"Ludogol", 2},
                                           CornerCase{"SNK", 2}, CornerCase{"ludosh", 2}, CornerCase{"ludon", 2},
                                           CornerCase{"ludogol2", 2}));

// finished and absent are two separate reasons for passing a colour over. An empty served means
// the call must leave the dice and the rolled flags untouched.
struct HandCase {
  // Also becomes the test's name suffix in gtest, so it must be unique within the suite and use
  // only letters, digits and underscores.
  const char* name;
  bool six;
  const char* letter;
  std::vector<Colour> finished;
  std::vector<Colour> absent;
  std::optional<Colour> served;
};
void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class MatchHandOver : public ::testing::TestWithParam<HandCase> {};

// Each sign of a served turn is first set to its opposite: all colours rolled, the dice parked
// away from the corners, its area disabled. Serving a colour must move the dice, enable the area
// and clear that colour's flag alone; a refusal must change none of it.
TEST_P(MatchHandOver, ServesTheFirstColourThatMayTakeTheDice) {
  const HandCase& c = GetParam();
  BoardPlan plan;
  plan.dice = c.six ? DiceClass::lsbdgol : DiceClass::sbd2n;
  Board board(plan);
  board.open();
  board.frame(0);
  auto& m = board.mgr();
  for (Colour f : c.finished) m.finished(f) = true;
  // Blue and red have no branch here, so listing them in absent would set nothing; the cases take
  // them out of play through finished.
  for (Colour a : c.absent) {
    if (a == Colour::Green) m.midavatnahig = true;
    if (a == Colour::Yellow) m.midavatnahiy = true;
    if (a == Colour::Orange) m.midavatnahio = true;
    if (a == Colour::Violet) m.midavatnahiv = true;
  }
  for (Colour col : ludo::kAllColours) m.rolled(col) = true;
  m.goback = true;
  const eng::Vec3 away{5, 5, 5};
  board.dice_node().set_position(away);
  m.bdcol->set_enabled(false);

  if (c.six)
    m.damdam(c.letter);
  else
    m.damdam2(c.letter);

  if (!c.served) {
    EXPECT_TRUE(at(board, away));
    EXPECT_FALSE(m.bdcol->enabled());
    for (Colour col : ludo::kAllColours) EXPECT_TRUE(m.rolled(col));
  } else {
    EXPECT_TRUE(at(board, m.corner(*c.served))) << "expected " << ludo::colour_name(*c.served);
    EXPECT_TRUE(m.bdcol->enabled());
    for (Colour col : ludo::kAllColours) EXPECT_EQ(m.rolled(col), col != *c.served) << ludo::colour_name(col);
  }
  EXPECT_TRUE(m.goback) << "the hand-over leaves the walking-home flag alone";
}

using C = Colour;
// The letter names the first colour tried, and the walk moves on past finished or absent ones.
// Four colours go b, g, r, y and round again; six go r, v, y, b, o, g. With letter y, yellow
// absent and blue finished, the four-colour walk tries yellow, blue, then green, and serves green.
// With all colours out, the walk has to stop after one pass, because no candidate would ever end
// it.
INSTANTIATE_TEST_SUITE_P(
    MatchCases, MatchHandOver,
    ::testing::Values(
        HandCase{"BlueDoneGreenAbsentServesRed", false, "b", {C::Blue}, {C::Green}, C::Red},
        HandCase{"YellowAbsentBlueDoneWrapsToGreen", false, "y", {C::Blue}, {C::Yellow}, C::Green},
        HandCase{"OwnLetterIsAnExtraRoll", false, "g", {}, {}, C::Green},
        HandCase{"BlueServed", false, "b", {}, {}, C::Blue},
        HandCase{"RedDoneServesYellow", false, "r", {C::Red}, {}, C::Yellow},
        HandCase{"RedDoneYellowAbsentServesBlue", false, "r", {C::Red}, {C::Yellow}, C::Blue},
        HandCase{"OrangeToFourColoursDoesNothing", false, "o", {}, {}, std::nullopt},
        HandCase{"VioletToFourColoursDoesNothing", false, "v", {}, {}, std::nullopt},
        HandCase{"EmptyLetterDoesNothing", false, "", {}, {}, std::nullopt},
        HandCase{"UpperCaseDoesNothing", false, "B", {}, {}, std::nullopt},
        HandCase{"AllOutFromGreenEndsAfterOnePass", false, "g", {C::Blue, C::Red, C::Yellow}, {C::Green}, std::nullopt},
        HandCase{"AllOutFromBlueEndsAfterOnePass", false, "b", {C::Blue, C::Red, C::Green, C::Yellow}, {}, std::nullopt},
        HandCase{"AllOutFromYellowEndsAfterOnePass", false, "y", {C::Blue, C::Red}, {C::Green, C::Yellow}, std::nullopt},
        HandCase{"SixRedDoneServesViolet", true, "r", {C::Red}, {}, C::Violet},
        HandCase{"SixRedDoneVioletAbsentServesYellow", true, "r", {C::Red}, {C::Violet}, C::Yellow},
        HandCase{"SixThenBlue", true, "r", {C::Red, C::Yellow}, {C::Violet}, C::Blue},
        HandCase{"SixThenOrange", true, "r", {C::Red, C::Yellow, C::Blue}, {C::Violet}, C::Orange},
        HandCase{"SixThenGreen", true, "r", {C::Red, C::Yellow, C::Blue}, {C::Violet, C::Orange}, C::Green},
        HandCase{"SixOrangeServed", true, "o", {}, {}, C::Orange},
        HandCase{"SixUnknownLetter", true, "x", {}, {}, std::nullopt},
        HandCase{"SixAllOutEndsAfterOnePass", true, "v",
                 {C::Red, C::Blue, C::Yellow}, {C::Orange, C::Green, C::Violet}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The thirty pairs get -15 to 14 in score_names() order, so negative, zero and positive values all
// have to print, and a text wired to the wrong pair shows a different number.
TEST(MatchKillTally, SignedScoresPairedByNameAndFourColourRefreshLeavesTheRest) {
  Board board;
  board.open();
  board.frame(0);
  auto& st = board.state();
  int k = -15;
  for (auto& s : ludo::admob::score_names()) *st.score(s.capturer, s.captured) = k++;
  st.rbcount = -1;
  board.mgr().refreshkilldata();
  EXPECT_EQ(board.tally_text(C::Red, C::Blue).text(), "-1");
  for (auto& s : ludo::admob::score_names()) {
    // Indexes below 4 are blue, red, green and yellow. refreshkilldata() writes only pairs with
    // both colours in that set, 12 of the 30; the other 18 keep the scene's text until
    // refreshkilldata2() runs.
    bool four = static_cast<int>(s.capturer) < 4 && static_cast<int>(s.captured) < 4;
    std::string name = std::string(ludo::letter(s.capturer)) + std::string(ludo::letter(s.captured)) + "t";
    const std::string& text = board.tally_text(s.capturer, s.captured).text();
    if (four)
      EXPECT_EQ(text, std::to_string(*st.score(s.capturer, s.captured))) << name;
    else
      EXPECT_EQ(text, "scene " + name);
  }
  board.mgr().refreshkilldata2();
  for (auto& s : ludo::admob::score_names())
    EXPECT_EQ(board.tally_text(s.capturer, s.captured).text(), std::to_string(*st.score(s.capturer, s.captured)))
        << s.name;
  // Violet-orange and orange-violet are mirror images and easy to swap. By their place in
  // score_names(), vocount holds 9 and ovcount 14, so a swap shows.
  EXPECT_EQ(board.tally_text(C::Violet, C::Orange).text(), std::to_string(st.vocount));
  EXPECT_EQ(board.tally_text(C::Orange, C::Violet).text(), std::to_string(st.ovcount));
  EXPECT_NE(st.vocount, st.ovcount);
}

namespace {
struct Look {
  bool z11, z110, z12;
  bool operator==(const Look&) const = default;
};
// Reads each node's own active flag and dereferences the lookups unchecked, so the piece must
// carry all three nodes.
Look look_of(const eng::Node& p) {
  return {ludo::tree::z11(p)->active_flag(), ludo::tree::z110(p)->active_flag(), ludo::tree::z12(p)->active_flag()};
}
}  // namespace

// The looks run A, B, Cc and back to A, so the third press closes the cycle. Pieces and indicator
// have to change together on each press.
TEST(MatchLooks, ThreePressesCycleLooksAndIndicator) {
  Board board;
  board.open();
  board.frame(0);
  auto& m = board.mgr();
  eng::Node& ind = *m.token2;
  eng::Node& child = *ind.child(0);
  board.piece(C::Green, 1).set_active(false);  // a removed piece is switched too
  const Look A{true, true, false}, B{true, false, false}, Cc{false, true, true};
  struct Step {
    Look look;
    // The two flags are independent: in the Cc step the indicator's own flag is off while its
    // child's is on.
    bool ind_on, child_on;
  };
  for (Step s : {Step{B, true, false}, Step{Cc, false, true}, Step{A, true, true}}) {
    m.changeToken();
    for (Colour c : board.colour_list())
      for (int i = 0; i < 4; ++i) EXPECT_EQ(look_of(board.piece(c, i)), s.look);
    EXPECT_EQ(ind.active_flag(), s.ind_on);
    EXPECT_EQ(child.active_flag(), s.child_on);
  }
}

// Blue's first piece has z12 on, and that alone selects the step to z11 on and z12 off for all
// pieces. The odd flags on red and violet must not sway the choice: violet's z11 is switched on
// with the rest, while red's z110 stays off because this step does not write it.
TEST(MatchLooks, DecidedOnBluePieceOneAlone) {
  Board board(turnfx::plan(DiceClass::lsbdgol));
  board.open();
  board.frame(0);
  auto& m = board.mgr();
  ludo::tree::z12(board.piece(C::Blue, 0))->set_active(true);
  ludo::tree::z110(board.piece(C::Red, 2))->set_active(false);
  ludo::tree::z11(board.piece(C::Violet, 3))->set_active(false);
  m.changeToken2();
  for (Colour c : board.colour_list())
    for (int i = 0; i < 4; ++i) {
      Look l = look_of(board.piece(c, i));
      EXPECT_TRUE(l.z11);
      EXPECT_FALSE(l.z12);
      EXPECT_EQ(l.z110, !(c == C::Red && i == 2)) << "z110 is left as it was";
    }
}

// The board has orange and violet pieces, but changeToken() is the four-colour switch: its first
// press turns z110 off on yellow and leaves it on for the other two.
TEST(MatchLooks, FourColourSwitchLeavesOrangeAndViolet) {
  Board board(turnfx::plan(DiceClass::sbdgol));
  board.open();
  board.frame(0);
  board.mgr().changeToken();
  EXPECT_FALSE(look_of(board.piece(C::Yellow, 3)).z110);
  EXPECT_TRUE(look_of(board.piece(C::Orange, 0)).z110);
  EXPECT_TRUE(look_of(board.piece(C::Violet, 3)).z110);
}

TEST(MatchLifecycle, DestroyClearsTheHandleAndReadersLogOnce) {
  Board board;
  board.open();
  board.frame(0);
  board.mgr().node().destroy();
  board.frame(1);
  EXPECT_FALSE(ludomanager::ludoinstance(board.world));
  EXPECT_EQ(board.world.find("ludo manager"), nullptr);
  board.frames(5, 1);
  int dice_reports = 0;
  // The comparison gives a bool, so each error naming the dice class adds 1, and logging on every
  // frame would push the count past 1.
  for (auto& e : board.world.errors()) dice_reports += e.find("(sbd2n)") != std::string::npos;
  EXPECT_EQ(dice_reports, 1) << "the dice finds no match manager and says so once";
}

// The manager still registers itself without the persistent state. The one error is logged by the
// end of the first frame; refreshkilldata() meets the same gap and must return without adding a
// second.
TEST(MatchLifecycle, NoPersistentObjectIsAReportedSceneError) {
  Board board(turnfx::plan(DiceClass::sbd2n).no_admob());
  board.open();
  board.frame(0);
  EXPECT_EQ(ludomanager::ludoinstance(board.world).get(), &board.mgr());
  ASSERT_EQ(board.world.errors().size(), 1u);
  board.mgr().refreshkilldata();
  EXPECT_EQ(board.world.errors().size(), 1u);
}

// Each world holds its own instances: a second world's persistent object and match manager
// take nothing from the first, and the first's finders see only their own world.
TEST(MatchLifecycle, InstancesBelongToTheirWorld) {
  Board one;
  one.open();
  one.frame(0);
  Board two;
  two.open();
  two.frame(0);
  EXPECT_EQ(ludomanager::ludoinstance(one.world).get(), &one.mgr());
  EXPECT_EQ(ludomanager::ludoinstance(two.world).get(), &two.mgr());
  EXPECT_EQ(ludo::admob::adinstance(one.world).get(), &one.state());
  EXPECT_EQ(ludo::admob::adinstance(two.world).get(), &two.state());
  EXPECT_NE(two.world.find("persistent"), nullptr) << "the second world's state is no duplicate";

  // A world without a board finds no match manager, whatever another world holds.
  eng::HeadlessBackend backend;
  eng::World bare(backend);
  ludo::MissingRefs refs;
  EXPECT_EQ(ludomanager::find(bare, refs, "test"), nullptr);
  EXPECT_EQ(bare.errors().size(), 1u);
  one.mgr().node().destroy();
  one.frame(1);
  EXPECT_FALSE(ludomanager::ludoinstance(one.world));
  EXPECT_EQ(ludomanager::ludoinstance(two.world).get(), &two.mgr());
}
