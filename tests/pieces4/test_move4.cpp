// Moves: leaving the yard, hops and their sounds, landings on safe and katta
// squares, the remaining-steps labels, the highlight and resting on squares.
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

// Scale of a piece after hopping onto a square; sets 2, 2sh and 2gol share the default.
float land_scale(BoardSet s) {
  switch (s) {
    case BoardSet::S2n: return 0.85f;
    case BoardSet::S2s: return 1.f;
    default: return 0.3f;
  }
}

TEST(PieceMove, HopsPlayOneStepSoundPerSquareAndLandInTheArrivalStep) {
  for (BoardSet s : p4fx::kFourSets) {
    SCOPED_TRACE(p4fx::set_name(s));
    Board4 b(p4fx::on(s));
    b.start();
    b.rest(Colour::Blue, 0, 10);
    b.choose(Colour::Blue, 0, 4);
    auto& p = b.piece(Colour::Blue, 0);
    std::vector<int> heading;
    // Starts true and is only ever and-ed, so one frame on the target square with the move still
    // running makes it false for good.
    bool landed_on_arrival = true;
    // amichose stays true while the chosen piece is moving; the frame cap keeps a move that never
    // ends from hanging the test.
    for (int f = 0; f < 400 && p.amichose; ++f) {
      b.steps(1);
      // Only changes of the heading index are kept, so the many frames spent on one hop give a
      // single entry: from 10 with a four, 11 to 14.
      if (heading.empty() || heading.back() != p.cwaypt) heading.push_back(p.cwaypt);
      // The step that reaches the target is the step that lands.
      if (ludo::same_position(b.node(Colour::Blue, 0).position(), b.square(Colour::Blue, 14).position()))
        landed_on_arrival &= !p.amichose;
    }
    EXPECT_EQ(heading, (std::vector<int>{11, 12, 13, 14}));
    EXPECT_TRUE(landed_on_arrival);
    // One "forward" per hop, the landing hop included.
    EXPECT_EQ(b.sounds("aud", K::PlayOnce, "forward"), 4);
    EXPECT_EQ(b.node(Colour::Blue, 0).local_scale(), eng::Vec3(land_scale(s)));
    // Whether index 14 is a katta square depends on the set, so the expectation is read from the
    // piece's own rules.
    const bool katta = p.rules().is_katta(14);
    EXPECT_EQ(b.sounds("aud", K::PlayOnce, "katta"), katta ? 1 : 0);
    EXPECT_EQ(p.target(), 14);
    // A four: the settle of that frame passes the turn (nobody to capture on 14).
    EXPECT_FALSE(p.settle_pending());
    EXPECT_TRUE(b.on_turn(Colour::Green));
  }
}

TEST(PieceMove, LeavingTheYardGoesThroughTheExitPointSilentlyAndRollsAgain) {
  for (BoardSet s : p4fx::kFourSets) {
    SCOPED_TRACE(p4fx::set_name(s));
    Board4 b(p4fx::on(s));
    b.start();
    // An opponent on blue's start square stays there.
    const int red_on_start = b.index_on(Colour::Red, Colour::Blue, 1);
    const int yellow_on_start = b.index_on(Colour::Yellow, Colour::Blue, 1);
    const Colour victim = red_on_start > 0 ? Colour::Red : Colour::Yellow;
    b.rest(victim, 0, red_on_start > 0 ? red_on_start : yellow_on_start);
    // Taken before the move, because leaving the yard must keep the scale, unlike a hop, which
    // ends at land_scale().
    const eng::Vec3 scale = b.node(Colour::Blue, 2).local_scale();
    b.choose(Colour::Blue, 2, 6);
    auto& p = b.piece(Colour::Blue, 2);
    // The exit point is only passed on the way to index 1, so it has to be caught by looking after
    // every step.
    bool passed_exit = false;
    for (int f = 0; f < 400 && p.amichose; ++f) {
      b.steps(1);
      passed_exit |= ludo::same_position(b.node(Colour::Blue, 2).position(), b.square(Colour::Blue, 0).position());
    }
    EXPECT_TRUE(passed_exit);
    EXPECT_EQ(p.cwaypt, 1);
    EXPECT_TRUE(p.left_yard());
    EXPECT_TRUE(ludo::same_position(b.node(Colour::Blue, 2).position(), b.square(Colour::Blue, 1).position()));
    EXPECT_EQ(b.node(Colour::Blue, 2).local_scale(), scale);
    EXPECT_EQ(b.sounds("aud", K::PlayOnce, "forward") + b.sounds("aud", K::PlayOnce, "katta"), 0);
    EXPECT_EQ(b.mgr().walks, 0) << "nothing captured";
    // Index 0 would mean the opponent had been sent back to its yard.
    EXPECT_NE(b.piece(victim, 0).cwaypt, 0);
    // The extra roll: the dice is blue's again, waiting for a roll.
    EXPECT_TRUE(b.on_turn(Colour::Blue));
    EXPECT_FALSE(b.mgr().sbgo);
    // Blue's dice collider is on again, so the dice can be tapped for the extra roll.
    EXPECT_TRUE(b.mgr().bdcol->enabled());
  }
}

TEST(PieceMove, AYardPieceAlreadyOnItsStartSquareFinishesLeavingAtOnce) {
  Board4 b(p4fx::on(BoardSet::S2sh));
  b.start();
  // Only the position changes here; the piece has not left the yard as far as its own state goes,
  // and still needs the six below.
  b.node(Colour::Blue, 1).set_position(b.square(Colour::Blue, 1).position());
  b.choose(Colour::Blue, 1, 6);
  // One step is enough: with no distance to cover, the piece does not travel by way of the exit
  // point.
  b.steps(1);
  auto& p = b.piece(Colour::Blue, 1);
  EXPECT_FALSE(p.amichose);
  EXPECT_TRUE(p.left_yard());
  EXPECT_EQ(p.cwaypt, 1);
  EXPECT_EQ(p.target(), 1);
  EXPECT_TRUE(b.mgr().bdcol->enabled()) << "the extra roll";
}

// One landing of blue's with a six: whether the katta sound plays and whether the opponent on the
// square is captured. The two are independent: on 2sh index 9 does both, on set 2 index 9 only
// sounds and index 10 only captures.
struct LandCase {
  BoardSet set;
  int at;  // blue's landing index
  bool katta, captures;
};

void PrintTo(const LandCase& c, std::ostream* os) { *os << p4fx::set_name(c.set) << " at " << c.at; }

class PieceLanding : public ::testing::TestWithParam<LandCase> {};

TEST_P(PieceLanding, KattaAndSafeSquaresWithASix) {
  const LandCase c = GetParam();
  Board4 b(p4fx::on(c.set));
  b.start();
  const int E = b.home();
  // An opponent on the landing square: on the common ring, or at home.
  Colour victim = Colour::Yellow;
  // Home lies off the shared ring, where index_on finds nothing, so for a home landing yellow is
  // put at its own home index directly.
  int vk = c.at == E ? E : -1;
  // The first opponent whose path crosses the landing square is used; once vk is set the other
  // colours are skipped.
  for (Colour o : {Colour::Red, Colour::Green, Colour::Yellow})
    if (vk < 0 && b.index_on(o, Colour::Blue, c.at) > 0) {
      victim = o;
      vk = b.index_on(o, Colour::Blue, c.at);
    }
  // Without an opponent on the square the case would prove nothing about captures, so it stops
  // here.
  ASSERT_GT(vk, 0);
  b.rest(victim, 1, vk);
  // Six squares short of the landing, so every index in the table must be above 6.
  b.rest(Colour::Blue, 0, c.at - 6);
  ASSERT_TRUE(b.move(Colour::Blue, 0, 6));
  EXPECT_EQ(b.piece(Colour::Blue, 0).cwaypt, c.at);
  EXPECT_EQ(b.sounds("aud", K::PlayOnce, "katta"), c.katta ? 1 : 0);
  // A capture starts one walk back and scores one for blue against the victim; otherwise both stay
  // 0.
  EXPECT_EQ(b.mgr().walks, c.captures ? 1 : 0);
  EXPECT_EQ(*b.state().score(Colour::Blue, victim), c.captures ? 1 : 0);
  EXPECT_TRUE(b.on_turn(Colour::Blue)) << "a six rolls again";
}

INSTANTIATE_TEST_SUITE_P(Sets, PieceLanding,
                         ::testing::Values(LandCase{BoardSet::S2, 9, true, false}, LandCase{BoardSet::S2, 10, false, true},
                                           LandCase{BoardSet::S2, 57, false, false},
                                           LandCase{BoardSet::S2n, 49, true, false}, LandCase{BoardSet::S2n, 7, true, false},
                                           LandCase{BoardSet::S2n, 8, false, true}, LandCase{BoardSet::S2s, 9, true, false},
                                           LandCase{BoardSet::S2s, 7, false, true}, LandCase{BoardSet::S2s, 25, false, false},
                                           LandCase{BoardSet::S2sh, 9, true, true}, LandCase{BoardSet::S2sh, 15, false, false},
                                           LandCase{BoardSet::S2sh, 56, false, false}, LandCase{BoardSet::S2gol, 10, false, false},
                                           LandCase{BoardSet::S2gol, 9, true, true}, LandCase{BoardSet::S2gol, 42, false, false}));

// The label's text with the piece at index at, first on its colour's turn and then on the next
// colour's turn.
struct LabelCase {
  BoardSet set;
  Colour colour;
  int at;
  const char* on_turn;
  const char* off_turn;
};

TEST(PieceLabel, RemainingStepsOrBlankOnOtherTurns) {
  // On turn the text is home index minus position: on 2n 49 - 10 = 39, on 2s 25 - 6 = 19. Off turn
  // some squares keep the number and others go blank, which varies by colour and set.
  const LabelCase cases[] = {
      {BoardSet::S2n, Colour::Blue, 10, "39", "39"},   {BoardSet::S2n, Colour::Blue, 13, "36", ""},
      {BoardSet::S2n, Colour::Blue, 0, "49", ""},      {BoardSet::S2n, Colour::Yellow, 0, "49", "49"},
      {BoardSet::S2n, Colour::Yellow, 13, "36", ""},   {BoardSet::S2n, Colour::Green, 49, "0", "0"},
      {BoardSet::S2s, Colour::Red, 25, "0", ""},       {BoardSet::S2s, Colour::Red, 0, "25", ""},
      {BoardSet::S2s, Colour::Green, 6, "19", "19"},
  };
  for (const LabelCase& c : cases) {
    Board4 b(p4fx::on(c.set));
    b.start();
    SCOPED_TRACE(std::string(p4fx::set_name(c.set)) + " " + std::string(ludo::colour_name(c.colour)) + " at " +
                 std::to_string(c.at));
    b.rest(c.colour, 2, c.at);
    auto& label = *ludo::tree::steps_label(b.node(c.colour, 2))->find<eng::UiLabel>();
    b.give_dice(c.colour);
    b.steps(1);
    EXPECT_EQ(label.text(), c.on_turn);
    // The same board goes on to the next colour's turn, so a blank text shows that the label was
    // cleared and not merely never written.
    b.give_dice(ludo::next4(c.colour));
    b.steps(1);
    EXPECT_EQ(label.text(), c.off_turn);
  }
}

// Offers piece i of c as the roll evaluation does: collider on, ring shown, dice collider off.
void offer(Board4& b, Colour c, int i) {
  // The dice goes to the colour first, since the highlight belongs to the colour on turn.
  b.give_dice(c);
  b.mgr().bdcol->set_enabled(false);
  b.node(c, i).find<eng::BoxArea>()->set_enabled(true);
  ludo::tree::ring(b.node(c, i))->set_active(true);
}

int order(eng::Node* n) { return n->find<eng::SpriteView>()->order(); }

TEST(PieceHighlight, SpiralBoardsFixedScaleAndOrders) {
  Board4 b(p4fx::on(BoardSet::S2n));
  b.start();
  b.rest(Colour::Red, 2, 5);
  offer(b, Colour::Red, 2);
  auto& n = b.node(Colour::Red, 2);
  b.steps(1);
  eng::Node* ring = ludo::tree::ring(n);
  // Kept after the first step so that the turn made by the second step alone can be measured.
  const eng::Quat after_one = ring->local_rotation();
  b.steps(1);
  EXPECT_EQ(ludo::tree::sprite_root(n)->local_scale(), eng::Vec3(0.85f));
  EXPECT_EQ(ring->local_scale(), eng::Vec3(1.14f));
  // The inverse times the new rotation leaves just the difference between the two, which is two
  // degrees a step.
  EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(after_one) * ring->local_rotation())), 2.f, 1e-3f);
  EXPECT_EQ(order(ring), 0);
  EXPECT_EQ(order(ludo::tree::sprite_root(n)), 1);
  EXPECT_EQ(order(ludo::tree::z1(n)), 2);
  EXPECT_EQ(order(ludo::tree::z11(n)), 3);
  EXPECT_EQ(order(ludo::tree::z110(n)), 4);
}

TEST(PieceHighlight, SetTwoPulsesOrdersByNameAndNudges) {
  Board4 b(p4fx::on(BoardSet::S2));
  b.start();
  b.rest(Colour::Green, 2, 5);
  auto& n = b.node(Colour::Green, 2);
  // The sprite root is moved to a spot that triggers the nudge before the piece is offered, so the
  // first highlighted frame already meets it.
  ludo::tree::sprite_root(n)->set_local_position({-0.15f, 0.1f, 0.f});
  offer(b, Colour::Green, 2);
  // Both start outside the expected 1.4 to 1.6 range, so the first sample replaces them.
  float lo = 2.f, hi = 0.f;
  for (int f = 0; f < 30; ++f) {
    b.steps(1);
    float s = ludo::tree::sprite_root(n)->local_scale().x;
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  EXPECT_GE(lo, 1.4f);
  // The small margin allows for float rounding at the top of the pulse.
  EXPECT_LE(hi, 1.6f + 1e-6f);
  EXPECT_GT(hi - lo, 0.1f) << "it pulses";
  // All orders are negative on this set, with the ring at the back; z11 and z12 share one order
  // and z110 is drawn in front of them.
  EXPECT_EQ(order(ludo::tree::ring(n)), -15);
  EXPECT_EQ(order(ludo::tree::sprite_root(n)), -9);
  EXPECT_EQ(order(ludo::tree::z1(n)), -8);
  EXPECT_EQ(order(ludo::tree::z11(n)), -7);
  EXPECT_EQ(order(ludo::tree::z12(n)), -7);
  EXPECT_EQ(order(ludo::tree::z110(n)), -6);
  EXPECT_EQ(ludo::tree::sprite_root(n)->local_position(), eng::Vec3(-0.25f, -0.35f, 0.f));
  // The tap ends the offer; nothing is restored.
  b.piece(Colour::Green, 2).tap_released();
  // Read after the tap and compared one frame later: a pulse that was still running would have
  // changed it.
  const eng::Vec3 kept = ludo::tree::sprite_root(n)->local_scale();
  b.fx.frame(0);
  EXPECT_EQ(ludo::tree::sprite_root(n)->local_scale(), kept);
  EXPECT_EQ(order(ludo::tree::ring(n)), -15);
}

TEST(PieceHighlight, NoneAtTheWorldOrigin) {
  Board4 b(p4fx::on(BoardSet::S2sh));
  b.start();
  auto& n = b.node(Colour::Blue, 0);
  // Everything else about the offer is in order, so the position alone has to be what holds the
  // highlight back.
  n.set_position(eng::Vec3(0.f));
  offer(b, Colour::Blue, 0);
  const eng::Vec3 before = ludo::tree::sprite_root(n)->local_scale();
  b.steps(3);
  EXPECT_EQ(ludo::tree::sprite_root(n)->local_scale(), before);
  // A highlighted ring would have been rescaled, as on 2n where it becomes 1.14.
  EXPECT_EQ(ludo::tree::ring(n)->local_scale(), eng::Vec3(1.f));
}

TEST(PieceRest, JoinsItsSquareWhileOthersPlay) {
  // Set 2n: a piece on the exit point joins it; the search is first armed by its own turn.
  Board4 n(p4fx::on(BoardSet::S2n));
  n.start();
  // Piece 0 is placed on the exit point by position alone, while piece 1 is put on square 5
  // through rest().
  n.node(Colour::Blue, 0).set_position(n.square(Colour::Blue, 0).position());
  n.rest(Colour::Blue, 1, 5);
  n.give_dice(Colour::Red);
  n.steps(1);
  EXPECT_EQ(n.node(Colour::Blue, 1).parent(), nullptr) << "not before blue's first turn";
  // Blue's own turn arms the search; the pieces only join on the step after the dice has gone to
  // red again.
  n.give_dice(Colour::Blue);
  n.steps(1);
  n.give_dice(Colour::Red);
  n.steps(1);
  EXPECT_EQ(n.node(Colour::Blue, 0).parent(), &n.square(Colour::Blue, 0));
  EXPECT_EQ(n.node(Colour::Blue, 1).parent(), &n.square(Colour::Blue, 5));
  n.give_dice(Colour::Blue);
  n.steps(1);
  EXPECT_EQ(n.node(Colour::Blue, 1).parent(), nullptr) << "detached on its own turn";

  // Set 2sh: armed from the start; a yard piece joins nothing; the higher of two
  // entries at one place wins.
  Board4 sh(p4fx::on(BoardSet::S2sh));
  sh.start();
  sh.rest(Colour::Blue, 1, 5);
  // Path entries 5 and 7 now share one place, so a piece resting at 5 matches both and must end up
  // under 7.
  sh.square(Colour::Blue, 7).set_position(sh.square(Colour::Blue, 5).position());
  sh.give_dice(Colour::Red);
  sh.steps(1);
  // Piece 0 is still in the yard, away from every square, so it keeps no parent.
  EXPECT_EQ(sh.node(Colour::Blue, 0).parent(), nullptr);
  EXPECT_EQ(sh.node(Colour::Blue, 1).parent(), &sh.square(Colour::Blue, 7));
}

}  // namespace
