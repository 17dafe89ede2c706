// Captures, the settle after a roll other than six, and the send-home walks.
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

// A blue landing index on the common ring where red and green can stand too and
// that is safe for no one; with the victims' indices.
struct Meeting {
  // One ring square, given as the path index each colour has for it; all three are -1 when the
  // search finds none.
  int blue, red, green;
};
Meeting meeting(const Board4& b) {
  // Starting at 8 keeps the squares three and six before the landing on blue's ring part, where
  // the tests place the moving piece. With home 57, k = 8 is red's 34 and green's 47.
  for (int k = 8; k < b.home() - 6; ++k) {
    int r = b.index_on(Colour::Red, Colour::Blue, k), g = b.index_on(Colour::Green, Colour::Blue, k);
    if (r > 0 && g > 0 && !b.piece(Colour::Blue, 0).rules().is_safe(static_cast<std::uint8_t>(k)))
      return {k, r, g};
  }
  return {-1, -1, -1};
}

// Asks for both the count and the flag, so a wait on it does not end while either still reports a
// walk.
bool walks_done(Board4& b) { return b.mgr().walks == 0 && !b.mgr().goback; }

TEST(PieceCapture, ASixCapturesEveryOpponentOnTheSquareThenRollsAfterTheWalks) {
  for (BoardSet s : p4fx::kFourSets) {
    SCOPED_TRACE(p4fx::set_name(s));
    Board4 b(p4fx::on(s));
    b.start();
    const Meeting m = meeting(b);
    ASSERT_GT(m.blue, 0);
    // The victims are placed by their own path indexes, which differ from blue's although the
    // square is the same.
    b.rest(Colour::Red, 0, m.red);
    b.rest(Colour::Green, 1, m.green);
    b.rest(Colour::Blue, 2, m.blue);  // blue's own piece stays
    // A layout may have moved the victims' sprite roots; the piece objects count.
    ludo::tree::sprite_root(b.node(Colour::Red, 0))->set_local_position({0.2f, -0.2f, 0.f});
    b.rest(Colour::Blue, 0, m.blue - 6);
    // start() switched automatic rolling off; blue needs it back on for the extra roll to begin by
    // itself at the end of the test.
    b.dice().auto_roll(Colour::Blue) = true;
    ASSERT_TRUE(b.move(Colour::Blue, 0, 6));
    auto& st = b.state();
    // Each capture is tallied twice, plus one for the capturing colour and minus one for the
    // victim's.
    EXPECT_EQ(st.brcount, 1);
    EXPECT_EQ(st.rbcount, -1);
    EXPECT_EQ(st.bgcount, 1);
    EXPECT_EQ(st.gbcount, -1);
    EXPECT_EQ(b.fx.tally_text(Colour::Blue, Colour::Red).text(), "1");
    EXPECT_EQ(b.fx.tally_text(Colour::Green, Colour::Blue).text(), "-1");
    EXPECT_EQ(b.mgr().walks, 2);
    EXPECT_TRUE(b.mgr().goback);
    EXPECT_EQ(b.sounds("aud2", K::PlayOnce, "backward"), 2);
    EXPECT_EQ(b.piece(Colour::Blue, 2).cwaypt, m.blue);
    // The extra roll is blue's, but no roll starts while a captured piece walks.
    EXPECT_TRUE(b.on_turn(Colour::Blue));
    // The flag is gathered inside the wait, because a roll that began and ended during the walks
    // would not show afterwards.
    bool rolled_while_walking = false;
    ASSERT_TRUE(b.run_until([&] {
      rolled_while_walking |= !walks_done(b) && b.mgr().sbgo;
      return walks_done(b);
    }));
    EXPECT_FALSE(rolled_while_walking);
    EXPECT_EQ(b.piece(Colour::Red, 0).cwaypt, 0);
    EXPECT_EQ(b.piece(Colour::Green, 1).cwaypt, 0);
    EXPECT_FALSE(b.piece(Colour::Red, 0).left_yard());
    // The roll is expected one frame after the walks end, not in the frame that ends them.
    b.steps(1);
    EXPECT_TRUE(b.mgr().sbgo) << "blue rolls once the walks are over";
  }
}

TEST(PieceCapture, RemovedPiecesAreNeverCaptured) {
  p4fx::Plan plan = p4fx::on(BoardSet::S2n);
  plan.vsone = true;
  Board4 b(plan);
  b.start();
  const Meeting m = meeting(b);
  // With vsone set, red's piece is inactive and its index stands at home.
  ASSERT_FALSE(b.node(Colour::Red, 0).active_flag());
  // Moves the node without rest(), so the piece lies on the landing square while its index stays
  // at home, as the last check confirms.
  b.node(Colour::Red, 0).set_position(b.square(Colour::Blue, m.blue).position());
  b.rest(Colour::Blue, 0, m.blue - 6);
  ASSERT_TRUE(b.move(Colour::Blue, 0, 6));
  EXPECT_EQ(b.mgr().walks, 0);
  EXPECT_EQ(b.state().brcount, 0);
  EXPECT_EQ(b.piece(Colour::Red, 0).cwaypt, b.home());
}

TEST(PieceSettle, WithoutASixCaptureRollsAgainOncePassOtherwise) {
  for (BoardSet s : p4fx::kFourSets) {
    SCOPED_TRACE(p4fx::set_name(s));
    // Three victims of two colours: one extra roll.
    Board4 b(p4fx::on(s));
    b.start();
    const Meeting m = meeting(b);
    b.rest(Colour::Red, 0, m.red);
    b.rest(Colour::Red, 3, m.red);
    b.rest(Colour::Green, 2, m.green);
    b.rest(Colour::Blue, 0, m.blue - 3);
    ASSERT_TRUE(b.move(Colour::Blue, 0, 3));
    // Three walks but a single extra roll: the dice stays on blue's corner with its collider
    // enabled, and sbgo stays false because automatic rolling is off.
    EXPECT_EQ(b.mgr().walks, 3);
    EXPECT_EQ(b.state().brcount, 2);
    EXPECT_EQ(b.state().bgcount, 1);
    EXPECT_TRUE(b.on_turn(Colour::Blue));
    EXPECT_FALSE(b.mgr().sbgo);
    EXPECT_TRUE(b.mgr().bdcol->enabled());
    EXPECT_FALSE(b.piece(Colour::Blue, 0).settle_pending());

    // Nobody there: the turn passes.
    Board4 e(p4fx::on(s));
    e.start();
    e.rest(Colour::Blue, 0, m.blue - 3);
    ASSERT_TRUE(e.move(Colour::Blue, 0, 3));
    EXPECT_TRUE(e.on_turn(Colour::Green));
  }
}

TEST(PieceSettle, ASafeSquarePassesWhoeverStandsThere) {
  Board4 b(p4fx::on(BoardSet::S2n));
  b.start();
  // Yellow's index for the square blue reaches with 10 + 3 = 13. With home 57 that is ring square
  // 12, index 26 for yellow.
  const int yk = b.index_on(Colour::Yellow, Colour::Blue, 13);
  ASSERT_GT(yk, 0);
  b.rest(Colour::Yellow, 0, yk);
  b.rest(Colour::Blue, 0, 10);
  ASSERT_TRUE(b.move(Colour::Blue, 0, 3));
  EXPECT_EQ(b.mgr().walks, 0);
  EXPECT_EQ(b.piece(Colour::Yellow, 0).cwaypt, yk);
  EXPECT_TRUE(b.on_turn(Colour::Green));
}

// Red lands home with a five (not its last piece) while red is marked finished:
// the red form rolls again on the spot; set 2's red hands over, and the hand-over skips red.
TEST(PieceSettle, RedsOwnExtraRollOnTheSetsThatHaveIt) {
  for (BoardSet s : p4fx::kFourSets) {
    SCOPED_TRACE(p4fx::set_name(s));
    Board4 b(p4fx::on(s));
    b.start();
    // home - 5 is the first column square, so a five lands exactly on the centre.
    b.rest(Colour::Red, 1, b.home() - 5);
    ASSERT_TRUE(b.move(Colour::Red, 1, 5));
    EXPECT_TRUE(b.on_turn(Colour::Red)) << "home: an extra roll";
    EXPECT_FALSE(b.mgr().srgo);
    EXPECT_TRUE(b.mgr().bdcol->enabled());

    Board4 f(p4fx::on(s));
    f.start();
    f.rest(Colour::Red, 1, f.home() - 5);
    f.choose(Colour::Red, 1, 5);
    // Set by hand after the choice but before any frame runs, so the flag is already up when the
    // move settles.
    f.mgr().myr = true;
    ASSERT_TRUE(f.run_until([&] { return !f.piece(Colour::Red, 1).amichose; }));
    // Exactly one of the next two checks expects true: set 2 passes the dice to yellow, the other
    // sets keep it with red.
    const bool own_form = s != BoardSet::S2;
    EXPECT_EQ(f.on_turn(Colour::Red), own_form);
    EXPECT_EQ(f.on_turn(Colour::Yellow), !own_form);
  }
}

// Runs a walk as a capture starts it, on another piece's component.
void start_walk(Board4& b, Colour c, int i, int from) {
  b.rest(c, i, from);
  // Each run needs its own walk_started, because walks_done waits on the manager's count and flag
  // rather than on the pieces.
  b.mgr().walk_started();
  b.piece(Colour::Blue, 3).run(b.piece(c, i).gobackbaba(), b.node(c, i));
}

std::vector<int> walk_route(Board4& b, Colour c, int i) {
  std::vector<int> route;
  // The callback runs before the first frame and again after the last, so the route holds both the
  // starting index and the final 0. An index is added only when it changes, so frames spent
  // between squares leave no duplicates.
  b.run_until([&] {
    if (route.empty() || route.back() != b.piece(c, i).cwaypt) route.push_back(b.piece(c, i).cwaypt);
    return walks_done(b);
  });
  return route;
}

TEST(PieceWalk, SetTwoTakesTheShortcuts) {
  Board4 b(p4fx::on(BoardSet::S2));
  b.start();
  start_walk(b, Colour::Red, 0, 40);
  std::vector<int> route = walk_route(b, Colour::Red, 0);
  // Fourteen steps instead of forty: the walk drops by one, two, four or five indexes at a time,
  // and each stop must appear in this order.
  EXPECT_EQ(route, (std::vector<int>{40, 39, 37, 32, 31, 26, 24, 19, 18, 13, 11, 6, 5, 1, 0}));

  Board4 c(p4fx::on(BoardSet::S2));
  c.start();
  start_walk(c, Colour::Green, 1, 51);
  EXPECT_EQ(walk_route(c, Colour::Green, 1).size(), 18u) << "17 steps from 51";
}

TEST(PieceWalk, OtherSetsStepOneSquareAtATime) {
  for (BoardSet s : {BoardSet::S2n, BoardSet::S2s, BoardSet::S2sh, BoardSet::S2gol}) {
    Board4 b(p4fx::on(s));
    b.start();
    start_walk(b, Colour::Yellow, 2, 12);
    std::vector<int> want;
    // Thirteen entries, 12 down to 0, so a skipped square or a missing end fails the comparison.
    for (int k = 12; k >= 0; --k) want.push_back(k);
    EXPECT_EQ(walk_route(b, Colour::Yellow, 2), want) << p4fx::set_name(s);
  }
}

// What one finished walk should leave behind. In the cases below, sets 2n and 2s end on square 0
// and the others in the yard; the scale returns to 1.5 for blue in the yard sets alone.
struct WalkEnd {
  BoardSet set;
  Colour colour;
  bool in_yard;      // else on square 0
  bool blue_scale;   // the sprite root back to 1.5
  int backward_plays;  // plain plays of `backward` on aud2
};

TEST(PieceWalk, EndsPerSetAndClass) {
  const WalkEnd cases[] = {
      {BoardSet::S2, Colour::Blue, true, true, 0},     {BoardSet::S2, Colour::Red, true, false, 0},
      {BoardSet::S2n, Colour::Blue, false, false, 0},  {BoardSet::S2n, Colour::Red, false, false, 1},
      {BoardSet::S2s, Colour::Green, false, false, 0}, {BoardSet::S2sh, Colour::Blue, true, true, 0},
      {BoardSet::S2sh, Colour::Yellow, true, false, 0}, {BoardSet::S2gol, Colour::Blue, true, true, 0},
      {BoardSet::S2gol, Colour::Green, true, false, 0}, {BoardSet::S2gol, Colour::Red, true, false, 0},
  };
  for (const WalkEnd& c : cases) {
    SCOPED_TRACE(std::string(p4fx::set_name(c.set)) + " " + std::string(ludo::colour_name(c.colour)));
    Board4 b(p4fx::on(c.set));
    b.start();
    auto& n = b.node(c.colour, 1);
    // Read before rest() moves the piece, since the yard sets must bring it back to this very
    // spot.
    const eng::Vec3 yard = n.position();
    // The sprite is shrunk and shifted first, so the checks can tell a walk that resets scale or
    // position from one that leaves them alone.
    ludo::tree::sprite_root(n)->set_local_scale(0.6f);
    ludo::tree::sprite_root(n)->set_local_position({0.1f, 0.1f, 0.f});
    // The dice goes to another colour, so the walking piece is not the one on turn.
    b.give_dice(Colour::Blue == c.colour ? Colour::Red : Colour::Blue);
    b.rest(c.colour, 1, 4);
    b.steps(1);
    // Enabled by hand, so that finding it disabled at the end shows the walk's own effect.
    n.find<eng::BoxArea>()->set_enabled(true);
    start_walk(b, c.colour, 1, 4);
    EXPECT_TRUE(b.piece(c.colour, 1).goback) << "its own flag is up while it walks";
    ASSERT_TRUE(b.run_until([&] { return walks_done(b); }));
    auto& p = b.piece(c.colour, 1);
    EXPECT_TRUE(ludo::same_position(n.position(), c.in_yard ? yard : b.square(c.colour, 0).position()));
    EXPECT_EQ(ludo::tree::sprite_root(n)->local_scale(), eng::Vec3(c.blue_scale ? 1.5f : 0.6f));
    EXPECT_EQ(ludo::tree::sprite_root(n)->local_position(), eng::Vec3(0.f));
    EXPECT_EQ(b.sounds("aud2", K::Play, "backward"), c.backward_plays);
    // Every case expects one PlayOnce of the clip; the plain Play counted above comes on top of it
    // for red in set 2n.
    EXPECT_EQ(b.sounds("aud2", K::PlayOnce, "backward"), 1);
    EXPECT_TRUE(ludo::tree::trail(n)->find<eng::TrailView>()->enabled());
    EXPECT_FALSE(n.find<eng::BoxArea>()->enabled());
    EXPECT_EQ(n.parent(), nullptr);
    EXPECT_FALSE(p.goback);
    EXPECT_EQ(p.cwaypt, 0);
    EXPECT_EQ(p.target(), 0);
    EXPECT_FALSE(p.left_yard());
  }
}

TEST(PieceWalk, AlreadyOnSquareZeroEndsAtTheEndOfTheFrame) {
  Board4 b(p4fx::on(BoardSet::S2n));
  b.start();
  start_walk(b, Colour::Red, 0, 0);
  b.node(Colour::Red, 0).set_position(b.square(Colour::Red, 0).position());
  EXPECT_TRUE(b.mgr().goback);
  // A single frame without a physics step has to finish the walk, as there is no square left to
  // step to.
  b.fx.frame(0);
  EXPECT_TRUE(walks_done(b));
  for (auto& t : b.world().tweens().started()) EXPECT_NE(t.node, &b.node(Colour::Red, 0)) << "no move";
}

TEST(PieceWalk, TheFlagStaysUpUntilTheLastWalkEnds) {
  Board4 b(p4fx::on(BoardSet::S2sh));
  b.start();
  start_walk(b, Colour::Red, 0, 3);
  start_walk(b, Colour::Green, 0, 20);
  // Red has 3 squares to go and green 20, so red's own flag drops first while the manager's flag
  // must stay up for green.
  ASSERT_TRUE(b.run_until([&] { return b.piece(Colour::Red, 0).cwaypt == 0 && !b.piece(Colour::Red, 0).goback; }));
  EXPECT_TRUE(b.mgr().goback) << "the longer walk still runs";
  EXPECT_EQ(b.mgr().walks, 1);
  ASSERT_TRUE(b.run_until([&] { return walks_done(b); }));
  EXPECT_EQ(b.piece(Colour::Green, 0).cwaypt, 0);
}

TEST(PieceWalk, AlwaysEndsEvenWhenItsStepsFallShort) {
  Board4 b(p4fx::on(BoardSet::S2n));
  b.start();
  start_walk(b, Colour::Red, 0, 2);
  auto& zero = b.square(Colour::Red, 0);
  int frames = 0;
  // Square 0 keeps moving, so no tween ever lands on it.
  bool ended = b.run_until([&] {
    // Counts calls of the condition, one before each frame, and the square shifts by 0.01 in each
    // call. The walk must therefore end without its piece ever matching the square's position,
    // well inside the 60 frames allowed.
    ++frames;
    zero.set_position(zero.position() + eng::Vec3(0.01f, 0.f, 0.f));
    return walks_done(b);
  }, 60);
  ASSERT_TRUE(ended);
  EXPECT_LT(frames, 20);
  EXPECT_EQ(b.piece(Colour::Red, 0).cwaypt, 0);
}

}  // namespace
