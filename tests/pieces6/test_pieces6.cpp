// The six-colour pieces on the shipped boards: colour rules, safe and katta
// squares, the three walk rules, the early exit, the debug lines, the
// quick-mode record, playerKitnehai, the release-over tap and the highlight.
#include <gtest/gtest.h>

#include <set>

#include "pieces6/board6.hpp"

using ludo::Colour;
using p6fx::Board6;
using p6fx::Plan;

namespace {

constexpr Colour kSix[] = {Colour::Blue, Colour::Orange, Colour::Green, Colour::Red, Colour::Violet, Colour::Yellow};

Plan plan(const std::string& scene, int players = 6, bool vs = false, int qm = 0) {
  Plan p;
  p.scene = scene;
  p.players = players;
  p.vsone = vs;
  p.qm = qm;
  return p;
}

// Lists each index a walk visits after `from`, the final 0 included, because k is assigned inside
// the push. A start of 0 gives an empty list. The loop ends only if the rule keeps lowering the
// index.
std::vector<int> walk(const ludo::WalkRule& r, int from) {
  std::vector<int> out;
  for (auto k = static_cast<std::uint8_t>(from); k > 0;) out.push_back(k = r.next(k));
  return out;
}

}  // namespace

// ---------------------------------------------------------------- colour rules

struct CountCase {
  // The value stored under "plyr"; 0 leaves the key unset, and then all six colours play.
  int players;
  std::set<Colour> playing;
};

class SixColours : public ::testing::TestWithParam<std::string> {};

TEST_P(SixColours, InPlayByPlayerCount) {
  using C = Colour;
  // Colours join in a fixed order as the count grows: blue and red, then green, yellow, orange and
  // violet. The order differs from that of the arms around the board.
  const std::vector<CountCase> cases{
      {0, {C::Blue, C::Red, C::Green, C::Yellow, C::Orange, C::Violet}},
      {2, {C::Blue, C::Red}},
      {3, {C::Blue, C::Red, C::Green}},
      {4, {C::Blue, C::Red, C::Green, C::Yellow}},
      {5, {C::Blue, C::Red, C::Green, C::Yellow, C::Orange}},
      {6, {C::Blue, C::Red, C::Green, C::Yellow, C::Orange, C::Violet}},
  };
  for (const auto& k : cases) {
    Board6 b(plan(GetParam(), k.players));
    b.start();
    for (Colour c : kSix) {
      const bool plays = k.playing.count(c) != 0;
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.node(c, i).is_active(), plays) << "plyr " << k.players << " " << ludo::letter(c) << i + 1;
        // A piece that takes no part is given the home index instead of 0, so its colour does not
        // look as if it still had pieces to bring in.
        EXPECT_EQ(b.piece(c, i).cwaypt, plays ? 0 : b.home());
      }
      EXPECT_EQ(b.mgr().absent(c), !plays) << "plyr " << k.players << " " << ludo::letter(c);
    }
  }
}

// With three players blue keeps all four pieces, while red and green keep the piece at index 3,
// which is the fourth. Yellow is outside the count and has none.
TEST_P(SixColours, VersusComputerKeepsPieceFourOfEachComputerColour) {
  Board6 b(plan(GetParam(), 3, true));
  b.start();
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(b.node(Colour::Blue, i).is_active());
    EXPECT_EQ(b.node(Colour::Red, i).is_active(), i == 3);
    EXPECT_EQ(b.node(Colour::Green, i).is_active(), i == 3);
    EXPECT_FALSE(b.node(Colour::Yellow, i).is_active());
  }
  // The removed pieces of a computer colour hold the home index, just as those of an absent colour
  // do.
  EXPECT_EQ(b.piece(Colour::Red, 0).cwaypt, b.home());
}

// ---------------------------------------------------------------- landings

struct LandingCase {
  const char* scene;
  int index;  // the mover's landing index
  // katta expects the sound of that name exactly once. captures expects the kill score to move by
  // one in both directions, up for blue and down for orange.
  bool katta, captures;
};

void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.scene << " " << c.index; }

class SixLanding : public ::testing::TestWithParam<LandingCase> {};

// Blue lands with a six on `index`; an orange piece waits on that square.
TEST_P(SixLanding, KattaAndSafeSquares) {
  const LandingCase c = GetParam();
  Board6 b(plan(c.scene));
  b.start();
  // Orange's index of the same square: the shared track, or 13 behind blue's on the ring.
  const bool ls = b.lsgol();
  // On ludogol blue's 53 is orange's 40 and blue's 54 is orange's 41. Home is 83 for both, so it
  // is not shifted.
  const int victim = !ls ? c.index : c.index == 83 ? 83 : c.index - 13;
  b.rest(Colour::Orange, 0, victim);
  // Guards the index arithmetic above: if the two indices named different squares, the cases
  // without a capture would pass for the wrong reason.
  ASSERT_TRUE(ludo::same_position(b.square(Colour::Orange, victim).position(), b.square(Colour::Blue, c.index).position()));
  b.rest(Colour::Blue, 0, c.index - 6);
  b.choose(Colour::Blue, 0, 6);
  // The flag drops when the chosen piece's move is over, so it serves as the signal that the
  // landing has been handled.
  ASSERT_TRUE(b.run_until([&] { return !b.piece(Colour::Blue, 0).amichose; }));
  EXPECT_EQ(b.piece(Colour::Blue, 0).cwaypt, c.index);
  EXPECT_EQ(b.sounds("aud", eng::SoundEvent::PlayOnce, "katta"), c.katta ? 1 : 0);
  EXPECT_EQ(*b.state().score(Colour::Blue, Colour::Orange), c.captures ? 1 : 0);
  EXPECT_EQ(*b.state().score(Colour::Orange, Colour::Blue), c.captures ? -1 : 0);
  EXPECT_TRUE(b.on_turn(Colour::Blue)) << "a six rolls again";
}

// The same index can differ by board: 83 is a katta square on snk but home on ludogol, where
// sharing it neither sounds nor captures. On ludogol 53 is 1 + 13 * 4 and therefore safe, while
// its neighbour 54 captures.
INSTANTIATE_TEST_SUITE_P(Sets, SixLanding,
                         ::testing::Values(LandingCase{"snk", 83, true, false}, LandingCase{"snk", 100, false, false},
                                           LandingCase{"snk", 84, false, true}, LandingCase{"snk", 11, true, false},
                                           LandingCase{"ludogol", 83, false, false},
                                           LandingCase{"ludogol", 53, true, false},
                                           LandingCase{"ludogol", 54, false, true}));

// ---------------------------------------------------------------- walks

TEST(SixWalkRules, TablesAndSteps) {
  using ludo::walk_rules::double_b;
  using ludo::walk_rules::single_a;
  // The stops repeat every 13 indices: 39, 37, 32 and 31 come back as 26, 24, 19 and 18, then as
  // 13, 11, 6 and 5. The end is different, going 5, 1, 0.
  EXPECT_EQ(walk(single_a, 40), (std::vector<int>{39, 37, 32, 31, 26, 24, 19, 18, 13, 11, 6, 5, 1, 0}));
  // Mostly steps of two, with a step of three every 13 indices: 40 to 37, 27 to 24 and 14 to 11.
  // Starting from 10 the walk keeps to even numbers and then drops from 6 to 1.
  EXPECT_EQ(walk(double_b, 40),
            (std::vector<int>{37, 35, 33, 31, 29, 27, 24, 22, 20, 18, 16, 14, 11, 9, 7, 5, 3, 1, 0}));
  EXPECT_EQ(walk(double_b, 10), (std::vector<int>{8, 6, 1, 0}));
  // The sizes count hops: from 82 the way back takes 30 hops by one rule and 39 by the other,
  // where single steps would need 82.
  EXPECT_EQ(walk(single_a, 82).size(), 30u);
  EXPECT_EQ(walk(double_b, 82).size(), 39u);
  // Indices are unsigned bytes, so stepping two back from 1 would wrap to 255. Both 1 and 2 must
  // land exactly on 0.
  EXPECT_EQ(walk(double_b, 1), (std::vector<int>{0}));
  EXPECT_EQ(walk(double_b, 2), (std::vector<int>{0}));
  EXPECT_EQ(walk(ludo::walk_rules::single, 5), (std::vector<int>{4, 3, 2, 1, 0}));
}

struct WalkCase {
  const char* scene;
  Colour colour;
  int from;
  std::vector<int> indices;  // cwaypt after each step
  // True when the piece must end at scale 1.5, false when it must keep the scale it had as the
  // walk began.
  bool blue_scale;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.scene << " " << ludo::letter(c.colour) << " " << c.from; }

class SixWalk : public ::testing::TestWithParam<WalkCase> {};

// A captured piece walks home by its class's rule in 0.001 s steps and ends in its yard.
TEST_P(SixWalk, ByClass) {
  const WalkCase c = GetParam();
  Board6 b(plan(c.scene));
  b.start();
  auto& victim = b.piece(c.colour, 1);
  eng::Node& vn = b.node(c.colour, 1);
  // Taken before the piece is moved out, to compare with the place where the walk ends.
  const eng::Vec3 yard = victim.yard_position();
  b.rest(c.colour, 1, c.from);
  // A capturer of another colour lands on the victim's square without a six.
  const Colour x = c.colour == Colour::Red ? Colour::Blue : Colour::Red;
  int k = 0;
  auto& xp = b.lsgol() ? b.mgr().path(x) : b.mgr().ggb;
  // Finds the capturer's own index for the victim's square by comparing positions, since on
  // ludogol each colour counts from its own start. Home is left out because nothing is captured
  // there.
  for (int i = 1; i < b.home(); ++i)
    if (ludo::same_position(xp[static_cast<std::size_t>(i)]->position(), vn.position())) k = i;
  // The capturer starts two squares behind, so k must be at least 3 for it to start on the track
  // and not at index 0.
  ASSERT_GT(k, 2);
  b.rest(x, 0, k - 2);
  b.choose(x, 0, 2);
  std::vector<int> seen;
  // A negative value means not sampled yet; a real scale is not negative.
  float scale_before = -1.f;
  // Forgets the tweens started so far, so that the check of durations below sees just this move
  // and the walk.
  b.world.tweens().clear_started();
  ASSERT_TRUE(b.run_until(
      [&] {
        // The scale is sampled once, in the first frame that finds the victim walking back, before
        // its end can change it.
        if (victim.goback && scale_before < 0) scale_before = ludo::tree::sprite_root(vn)->local_scale().x;
        // Several frames may pass on one index, so an index is recorded only when it differs from
        // the last one. The starting index is skipped because the walk has not stepped yet.
        if (victim.goback && (seen.empty() || seen.back() != victim.cwaypt) && victim.cwaypt != c.from)
          seen.push_back(victim.cwaypt);
        // The manager's goback is also false before the capture happens, so the wait needs at
        // least one recorded step as well as index 0.
        return b.mgr().goback == false && victim.cwaypt == 0 && !seen.empty();
      },
      6000));
  EXPECT_EQ(seen, c.indices);
  EXPECT_TRUE(ludo::same_position(vn.position(), yard));
  // Looks at the victim's tweens alone, since the capturer's own hops may take a different time.
  bool all_short = true;
  for (auto& t : b.world.tweens().started())
    if (t.node == &vn) all_short = all_short && t.seconds == 0.001f;
  EXPECT_TRUE(all_short);
  EXPECT_FLOAT_EQ(ludo::tree::sprite_root(vn)->local_scale().x, c.blue_scale ? 1.5f : scale_before);
}

// The rule depends on board and colour together. Green on snk and blue and red on ludogol follow
// single_a, violet on ludogol follows double_b, and orange and blue on snk go back square by
// square. Violet from 16 goes to 14 and then takes the three-step to 11.
INSTANTIATE_TEST_SUITE_P(
    Classes, SixWalk,
    ::testing::Values(WalkCase{"snk", Colour::Green, 14, {13, 11, 6, 5, 1, 0}, false},
                      WalkCase{"snk", Colour::Orange, 14, {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, false},
                      WalkCase{"snk", Colour::Blue, 7, {6, 5, 4, 3, 2, 1, 0}, true},
                      WalkCase{"ludogol", Colour::Blue, 13, {11, 6, 5, 1, 0}, true},
                      WalkCase{"ludogol", Colour::Violet, 16, {14, 11, 9, 7, 5, 3, 1, 0}, false},
                      WalkCase{"ludogol", Colour::Red, 7, {6, 5, 1, 0}, false}));

// ---------------------------------------------------------------- early exit

// A home piece of any colour on "ludogol" stands on the shared centre and does
// nothing in its physics steps, not even leave a parent.
TEST(SixEarlyExit, HomePieceOfAnyColourKeepsStill) {
  Board6 b(plan("ludogol"));
  b.start();
  // Pieces are normally root objects. The parent given here acts as a probe: a piece whose physics
  // step ran past the home test would detach itself from it.
  auto& holder = b.world.make("holder");
  for (Colour c : {Colour::Orange, Colour::Yellow}) {
    b.rest(c, 0, 83);
    b.node(c, 0).set_parent(&holder);
  }
  // Orange is tried first on its own turn and then on red's, while yellow is off turn both times,
  // so the early exit must hold in either case.
  b.rolled(Colour::Orange, 3);
  b.steps(3);
  b.rolled(Colour::Red, 3);
  b.steps(3);
  for (Colour c : {Colour::Orange, Colour::Yellow}) EXPECT_EQ(b.node(c, 0).parent(), &holder) << ludo::letter(c);
}

// ---------------------------------------------------------------- finishing

struct FinishCase {
  const char* scene;
  Colour colour;
  std::string line;  // "" when the class logs nothing
};

void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.scene << " " << ludo::letter(c.colour); }

class SixFinish : public ::testing::TestWithParam<FinishCase> {};

TEST_P(SixFinish, DebugLineAtTheAllHomeTest) {
  const FinishCase c = GetParam();
  Board6 b(plan(c.scene));
  b.start();
  // Three pieces at home and the fourth six squares short make the roll of 6 the move that
  // completes the colour.
  for (int i = 0; i < 3; ++i) b.rest(c.colour, i, b.home());
  b.rest(c.colour, 3, b.home() - 6);
  // Drops what the start of the scene logged, so that only lines from this move are compared.
  b.world.log().clear();
  b.choose(c.colour, 3, 6);
  ASSERT_TRUE(b.run_until([&] { return b.mgr().finished(c.colour); }));
  EXPECT_EQ(b.state().owin, std::vector<std::uint8_t>{ludo::code(c.colour)});
  std::vector<std::string> lines;
  // Keeps the two forms the classes write, an exact "1" or a line beginning with "grin===", so
  // unrelated log lines cannot upset the comparison.
  for (auto& l : b.world.log().lines())
    if (l == "1" || l.rfind("grin===", 0) == 0) lines.push_back(l);
  EXPECT_EQ(lines, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
  // Five colours are still playing, so one finisher is recorded without ending the match.
  EXPECT_FALSE(b.winner_requested());
}

// Red writes its line on snk but not on ludogol, whereas green writes the same one on both.
INSTANTIATE_TEST_SUITE_P(Classes, SixFinish,
                         ::testing::Values(FinishCase{"snk", Colour::Green, "grin===1"}, FinishCase{"snk", Colour::Red, "1"},
                                           FinishCase{"snk", Colour::Blue, ""}, FinishCase{"ludogol", Colour::Green, "grin===1"},
                                           FinishCase{"ludogol", Colour::Red, ""}, FinishCase{"ludogol", Colour::Orange, ""}));

// A player count outside the tables ("plyr" never stored): all six play, and the
// landing that leaves no colour to take the dice ends the match.
TEST(SixGameOver, NoColourLeftEndsTheMatch) {
  for (const char* scene : {"ludogol", "snk"}) {
    Board6 b(plan(scene, 0));
    b.start();
    // Sends every piece home except yellow's fourth, which is left to make the last move.
    for (Colour c : kSix)
      for (int i = 0; i < 4; ++i)
        if (c != Colour::Yellow || i < 3) b.rest(c, i, b.home());
    for (Colour c : kSix)
      if (c != Colour::Yellow) {
        // The other five finishes are written by hand, both the flag and the code in the list,
        // because these colours never made a finishing move here.
        b.mgr().finished(c) = true;
        b.state().owin.push_back(ludo::code(c));
      }
    b.rest(Colour::Yellow, 3, b.home() - 4);
    b.choose(Colour::Yellow, 3, 4);
    ASSERT_TRUE(b.run_until([&] { return b.mgr().finished(Colour::Yellow); })) << scene;
    // The finished flag can be seen before the winner screen is requested, so one more frame is
    // run.
    b.steps(1);
    EXPECT_TRUE(b.winner_requested()) << scene;
    // All six codes are listed because yellow finishes too. In a match that ends with one colour
    // still playing, that colour is not in the list.
    EXPECT_EQ(b.state().owin.size(), 6u);
  }
}

// Quick mode: the 37th late frame of the colour's turn after a piece is home records the win.
TEST(SixQuickMode, RecordOfEachColour) {
  // before and after are the finishing list around the record, and owin1 is the number then
  // expected under kWinner1.
  struct Case {
    Colour colour;
    std::vector<std::uint8_t> before, after;
    int owin1;
  };
  // Violet replaces what the list held: {2} becomes {6}, not {2, 6}. Blue leaves the list as it
  // was and stores 1 in the settings instead.
  for (const auto& k : {Case{Colour::Violet, {2}, {6}, 0}, Case{Colour::Violet, {}, {6}, 0},
                        Case{Colour::Blue, {3}, {3}, 1}}) {
    for (const char* scene : {"ludogol", "snk"}) {
      Board6 b(plan(scene, 6, false, 1));
      b.start();
      b.state().owin = k.before;
      b.rest(k.colour, 0, b.home());
      b.rolled(k.colour, 3);
      // No physics steps are run, so frames alone drive the count. After 37 frames there must be
      // no request yet, and the next frame must bring it.
      b.steps(37, 0);
      EXPECT_FALSE(b.winner_requested()) << scene;
      b.steps(1, 0);
      EXPECT_TRUE(b.winner_requested()) << scene << " " << ludo::letter(k.colour);
      EXPECT_EQ(b.state().owin, k.after) << scene;
      EXPECT_EQ(b.world.settings().get(ludo::key::kWinner1), k.owin1) << scene;
      // The home look played the colour's sparkles: violet uses yellow's.
      EXPECT_EQ((k.colour == Colour::Violet ? b.mgr().yps : b.mgr().bps)->plays(), 1) << scene;
    }
  }
}

// ---------------------------------------------------------------- the blue piece of lsgol

TEST(SixPlayerKitnehai, OnlyWithTwoPlayers) {
  Board6 b(plan("ludogol"));
  b.start();
  // The method is called on the class that ludogol uses for blue. A cast to a reference throws if
  // the board built another class, which fails the test at once.
  auto& p = dynamic_cast<ludo::lsbgol&>(b.piece(Colour::Blue, 0));
  // The first four pairs move the target 26 squares on and mark the ends of two ranges, 6 to 11
  // and 45 to 50. The other four are the indices just outside them, which must stay unchanged.
  const std::pair<int, int> two[] = {{6, 32}, {11, 37}, {45, 71}, {50, 76}, {5, 5}, {12, 12}, {44, 44}, {51, 51}};
  for (auto [from, to] : two) {
    b.rest(Colour::Blue, 0, from);
    p.playerKitnehai(2);
    EXPECT_EQ(p.target(), to) << from;
    // Resting the piece again puts the target back to `from`, so a change left by the call with 2
    // cannot hide what the calls with other counts do.
    b.rest(Colour::Blue, 0, from);
    for (int n : {0, 3, 6}) p.playerKitnehai(n);
    EXPECT_EQ(p.target(), from) << from;
  }
}

// ---------------------------------------------------------------- tap and highlight

// Only a tap released over the piece's circle chooses it.
TEST(SixTap, ReleasedOverTheCollider) {
  Board6 b(plan("ludogol"));
  b.start();
  b.rest(Colour::Blue, 0, 10);
  b.rest(Colour::Blue, 1, 20);
  b.rolled(Colour::Blue, 3);
  // Does by hand what a roll does when it offers pieces, for two of them, so that the withdrawal
  // can be seen on the one not tapped too.
  for (int i : {0, 1}) {
    b.node(Colour::Blue, i).find<eng::CircleArea>()->set_enabled(true);
    ludo::tree::ring(b.node(Colour::Blue, i))->set_active(true);
  }
  // The tap goes through the world's pointer input rather than a direct call, so the hit test on
  // the circle is part of what is checked.
  auto px = b.world.screen_point_of(b.node(Colour::Blue, 0));
  ASSERT_TRUE(px);
  b.world.press(*px);
  // The press was on the piece but the release is 200 pixels away, which must leave both the
  // choice and the offer as they were.
  b.world.release(*px + eng::Vec2{0, 200});
  b.steps(1, 0);
  EXPECT_FALSE(b.piece(Colour::Blue, 0).amichose) << "released elsewhere";
  EXPECT_TRUE(ludo::tree::ring(b.node(Colour::Blue, 0))->active_flag());
  b.world.press(*px);
  b.world.release(*px);
  b.steps(1, 0);
  EXPECT_TRUE(b.piece(Colour::Blue, 0).amichose);
  // Choosing one piece withdraws the whole offer, including the ring and collider of the other
  // piece.
  for (int i : {0, 1}) {
    EXPECT_FALSE(ludo::tree::ring(b.node(Colour::Blue, i))->active_flag());
    EXPECT_FALSE(b.node(Colour::Blue, i).find<eng::CircleArea>()->enabled());
  }
}

TEST(SixHighlight, DrawingOrdersBySet) {
  // Reads the orders as ring, sprite root, z1, z11, z12, z110, the sequence in which the expected
  // lists below are written.
  auto orders = [](eng::Node& n) {
    std::vector<int> o;
    for (auto* part : {ludo::tree::ring(n), ludo::tree::sprite_root(n), ludo::tree::z1(n), ludo::tree::z11(n),
                       ludo::tree::z12(n), ludo::tree::z110(n)})
      o.push_back(part->find<eng::SpriteView>()->order());
    return o;
  };
  for (const char* scene : {"ludogol", "snk"}) {
    Board6 b(plan(scene));
    b.start();
    struct Offer {
      Colour c;
      int i;
    };
    std::vector<std::vector<int>> got;
    for (Offer o : {Offer{Colour::Orange, 2}, Offer{Colour::Violet, 2}, Offer{Colour::Blue, 1}}) {
      b.rest(o.c, o.i, 10);
      // This x is the value that the ludogol highlight looks for. On snk the same start shows that
      // the root is left where it is.
      ludo::tree::sprite_root(b.node(o.c, o.i))->set_local_position({-0.15f, 0.2f, 0});
      b.rolled(o.c, 3);
      b.node(o.c, o.i).find<eng::CircleArea>()->set_enabled(true);
      b.steps(1);
      got.push_back(orders(b.node(o.c, o.i)));
      eng::Node& root = *ludo::tree::sprite_root(b.node(o.c, o.i));
      const float s = root.local_scale().x;
      // The highlighted piece pulses, so its scale is checked against the range of the pulse and
      // not against one value.
      EXPECT_TRUE(s >= 1.4f && s <= 1.6f) << s;
      // Only the lsgol highlight nudges a sprite root standing at local x -0.15.
      const eng::Vec3 nudged = std::string(scene) == "ludogol" ? eng::Vec3{-0.25f, -0.35f, 0} : eng::Vec3{-0.15f, 0.2f, 0};
      EXPECT_EQ(root.local_position(), nudged) << scene;
    }
    if (std::string(scene) == "ludogol") {
      // Behind a ring at -15, orange and violet are drawn from -9 to -6. Blue's parts lie five
      // higher, from -4 to -1, and so in front of theirs. z11 and z12 share one order.
      EXPECT_EQ(got[0], (std::vector<int>{-15, -9, -8, -7, -7, -6}));
      EXPECT_EQ(got[1], got[0]) << "o3 and v3 alike";
      EXPECT_EQ(got[2], (std::vector<int>{-15, -4, -3, -2, -2, -1}));
    } else {
      // On snk the colour makes no difference: the ring is at 0 and the parts are stacked above it
      // from 1 to 4.
      for (auto& g : got) EXPECT_EQ(g, (std::vector<int>{0, 1, 2, 3, 3, 4}));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, SixColours, ::testing::Values("ludogol", "snk"));
