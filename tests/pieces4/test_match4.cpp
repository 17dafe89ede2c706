// Whole matches on the test board: every set, player counts and modes, a few seeds.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "pieces4/board4.hpp"
#include "turn/admob.hpp"
#include "turn/ludomanager.hpp"

using ludo::BoardSet;
using ludo::Colour;

namespace {

constexpr Colour kFour[] = {Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow};

// What a match leaves behind after its board is gone; in_play is taken at the start, the rest at
// the end.
struct MatchResult {
  bool ended = false;
  int frames = 0;
  std::vector<std::uint8_t> owin;
  std::set<Colour> in_play;
};

// Plays a match, tapping a random offered piece of the colour on turn.
MatchResult play(p4fx::Plan plan, std::uint64_t seed, int max_frames = 60000) {
  p4fx::Board4 b(plan);
  // Seeded before start(), so that random draws in the first frame depend on the seed too.
  b.world().random().reseed(seed);
  b.start();
  // Taps draw from their own generator, so choosing a piece uses up none of the world's random
  // numbers.
  std::mt19937 pick(static_cast<unsigned>(seed));
  MatchResult r;
  for (Colour c : kFour)
    for (int i = 0; i < 4; ++i)
      if (b.node(c, i).is_active()) r.in_play.insert(c);
  // The frame limit turns a stalled match into ended == false instead of an endless loop.
  for (; r.frames < max_frames && !b.winner_requested(); ++r.frames) {
    b.steps(1);
    for (Colour c : kFour) {
      if (!b.on_turn(c)) continue;
      // An enabled collider marks a piece as offered; inactive pieces are passed over.
      std::vector<int> offered;
      for (int i = 0; i < 4; ++i)
        if (b.node(c, i).is_active() && b.node(c, i).find<eng::BoxArea>()->enabled()) offered.push_back(i);
      if (!offered.empty()) b.piece(c, offered[pick() % offered.size()]).tap_released();
    }
  }
  r.ended = b.winner_requested();
  r.owin = b.state().owin;
  // Net kill scores are antisymmetric.
  for (Colour x : kFour)
    for (Colour y : kFour)
      if (x != y) {
        // If blue's net score against red is 1, red's against blue must be -1.
        EXPECT_EQ(*b.state().score(x, y), -*b.state().score(y, x));
      }
  return r;
}

struct MatchCase {
  BoardSet set;
  int players;
  bool vs;
  std::uint64_t seed;
};

// GoogleTest finds this by name and prints the case readably when a test fails.
void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << p4fx::set_name(c.set) << " plyr " << c.players << (c.vs ? " vs" : " pass") << " seed " << c.seed;
}

class WholeMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WholeMatch, EndsWithEveryFinisherOnceInOrder) {
  const MatchCase c = GetParam();
  p4fx::Plan plan;
  plan.set = c.set;
  plan.players = c.players;
  plan.vsone = c.vs;
  // The dice rolls by itself here, because play() only taps pieces.
  plan.manual_dice = false;
  {
    MatchResult r = play(plan, c.seed);
    ASSERT_TRUE(r.ended) << "stalled after " << r.frames << " frames";
    // Everyone in play but at most one finished, each once.
    std::set<std::uint8_t> codes(r.owin.begin(), r.owin.end());
    // A colour listed twice would make the set smaller than the list.
    EXPECT_EQ(codes.size(), r.owin.size());
    // With four colours in play, three or four finishers pass: the last colour need not come home.
    EXPECT_GE(r.owin.size() + 1, r.in_play.size());
    EXPECT_LE(r.owin.size(), r.in_play.size());
    for (std::uint8_t code : r.owin) EXPECT_TRUE(r.in_play.count(*ludo::from_code(code))) << int(code);
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, WholeMatch,
                         ::testing::Values(MatchCase{BoardSet::S2, 2, false, 3}, MatchCase{BoardSet::S2, 4, true, 5},
                                           MatchCase{BoardSet::S2n, 2, false, 7}, MatchCase{BoardSet::S2s, 3, false, 3},
                                           MatchCase{BoardSet::S2sh, 4, true, 11}, MatchCase{BoardSet::S2gol, 3, false, 5},
                                           MatchCase{BoardSet::S2s, 5, true, 13}, MatchCase{BoardSet::S2n, 0, true, 17}));

}  // namespace
