// Whole matches on the two six-colour boards, every player count and both
// modes: each ends on the winner screen with a consistent finishing list and
// antisymmetric net kill scores.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>

#include "pieces6/board6.hpp"

using ludo::Colour;

namespace {

struct MatchCase {
  const char* scene;
  int players;
  bool vs;
  std::vector<std::uint64_t> seeds;
  bool mid = false;  // start with every piece on the last stretch before home
};

void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << c.scene << " plyr " << c.players << (c.vs ? " vs" : " pass") << (c.mid ? " from mid-match" : "");
}

// Plays one match, tapping a random offered piece of the colour on turn.
void play(const MatchCase& c, std::uint64_t seed) {
  {
    p6fx::Plan plan;
    plan.scene = c.scene;
    plan.players = c.players;
    plan.vsone = c.vs;
    p6fx::Board6 b(plan);
    b.world.random().reseed(seed);
    b.start();
    std::set<Colour> in_play;
    for (Colour c6 : ludo::kAllColours)
      if (b.node(c6, 3).is_active()) in_play.insert(c6);
    ASSERT_EQ(in_play.size(), static_cast<std::size_t>(c.players));
    std::mt19937 pick(static_cast<unsigned>(seed));
    if (c.mid)
      for (Colour c6 : in_play)
        for (int i = 0; i < 4; ++i)
          if (b.node(c6, i).is_active()) b.rest(c6, i, b.home() - 2 - static_cast<int>(pick() % 24));
    std::vector<std::uint8_t> finished;
    int frames = 0;
    // Frames of 0.1 s with five physics steps keep the suite quick.
    for (; frames < 60000 && !b.winner_requested(); ++frames) {
      b.world.run_frame(0.1, 5);
      for (Colour c6 : in_play) {
        if (!b.on_turn(c6)) continue;
        std::vector<int> offered;
        for (int i = 0; i < 4; ++i)
          if (b.node(c6, i).is_active() && b.node(c6, i).find<eng::CircleArea>()->enabled()) offered.push_back(i);
        if (!offered.empty()) b.piece(c6, offered[pick() % offered.size()]).tap_released_over();
      }
      // The list only grows, a code at a time, in finishing order.
      const auto& owin = b.state().owin;
      if (owin.size() > finished.size()) {
        ASSERT_EQ(owin.size(), finished.size() + 1);
        ASSERT_TRUE(std::equal(finished.begin(), finished.end(), owin.begin()));
        finished = owin;
        ASSERT_TRUE(b.mgr().finished(*ludo::from_code(owin.back())));
      }
    }
    ASSERT_TRUE(b.winner_requested()) << "seed " << seed << " stalled after " << frames << " frames";
    const auto& owin = b.state().owin;
    std::set<std::uint8_t> codes(owin.begin(), owin.end());
    EXPECT_EQ(codes.size(), owin.size());
    EXPECT_EQ(owin.size() + 1, in_play.size());
    for (auto k : owin) EXPECT_TRUE(in_play.count(*ludo::from_code(k)));
    int kills = 0;
    for (Colour x : ludo::kAllColours)
      for (Colour y : ludo::kAllColours)
        if (x != y) {
          EXPECT_EQ(*b.state().score(x, y), -*b.state().score(y, x));
          kills += std::abs(*b.state().score(x, y));
          EXPECT_EQ(b.mgr().tally(x, y)->get()->text(), std::to_string(*b.state().score(x, y)));
        }
    EXPECT_EQ(b.world.error_count(), 0u) << (b.world.errors().empty() ? std::string() : b.world.errors().front());
    std::fprintf(stderr, "%s plyr %d %s seed %llu: %d frames, %d kill points\n", c.scene, c.players,
                 c.vs ? "vs" : "pass", static_cast<unsigned long long>(seed), frames, kills);
  }
}

class SixMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(SixMatch, EndsWithEveryFinisherOnceInOrder) {
  for (std::uint64_t seed : GetParam().seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    play(GetParam(), seed);
  }
}

// Computer colours keep one piece, so versus-computer matches are short: every
// count, whole matches. Pass-and-play: whole matches for two and three players,
// from the last stretch of the paths for four to six.
std::vector<MatchCase> cases() {
  std::vector<MatchCase> v;
  for (const char* s : {"ludogol", "snk"}) {
    for (int n = 2; n <= 6; ++n) v.push_back({s, n, true, n <= 3 ? std::vector<std::uint64_t>{5, 23} : std::vector<std::uint64_t>{5}});
    for (int n = 2; n <= 3; ++n) v.push_back({s, n, false, {5}});
    // The shared track's end game is long with five or six colours (nearly every
    // landing captures): those two are left to the long matches below.
    const bool shared = std::string(s) == "snk";
    for (int n = 4; n <= (shared ? 4 : 6); ++n)
      v.push_back({s, n, false, shared ? std::vector<std::uint64_t>{5} : std::vector<std::uint64_t>{5, 23}, true});
  }
  return v;
}

INSTANTIATE_TEST_SUITE_P(Boards, SixMatch, ::testing::ValuesIn(cases()));

// Whole matches for every count, both modes and several seeds (about a minute of processor
// time under the sanitizers, ten seconds for the longest case).
class SixLongMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(SixLongMatch, EndsWithEveryFinisherOnceInOrder) {
  for (std::uint64_t seed : GetParam().seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    play(GetParam(), seed);
  }
}

std::vector<MatchCase> long_cases() {
  std::vector<MatchCase> v;
  for (const char* s : {"ludogol", "snk"})
    for (int n = 2; n <= 6; ++n)
      for (bool vs : {false, true}) v.push_back({s, n, vs, {1, 2, 3}});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Boards, SixLongMatch, ::testing::ValuesIn(long_cases()));

}  // namespace
