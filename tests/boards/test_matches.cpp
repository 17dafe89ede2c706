// Whole matches, autoplayed headless to the winner screen, on every four-colour
// board, for each player count the boards take and both modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "boards/harness.hpp"
#include "turn/admob.hpp"

namespace {

using ludo::BoardSet;
using ludo::Colour;

struct MatchCase {
  const char* scene;
  BoardSet set;
  int players;
  bool vs;
  std::uint64_t seed;
};

// The colours that play: green joins at three players on sets 2 and 2gol, at four elsewhere.
std::vector<Colour> in_play(BoardSet s, int players) {
  std::vector<Colour> out{Colour::Blue, Colour::Red};
  bool green_at_three = s == BoardSet::S2 || s == BoardSet::S2gol;
  if (players >= 4 || (players == 3 && green_at_three)) out.push_back(Colour::Green);
  if (players >= 4) out.push_back(Colour::Yellow);
  return out;
}

std::vector<MatchCase> all_cases() {
  const std::pair<const char*, BoardSet> boards[] = {{"ludo", BoardSet::S2},
                                                     {"ludon", BoardSet::S2n},
                                                     {"ludos", BoardSet::S2s},
                                                     {"ludosh", BoardSet::S2sh},
                                                     {"ludogol2", BoardSet::S2gol}};
  // One seed a case, a different one for each, to keep the suite short; bench/ plays more.
  std::vector<MatchCase> out;
  std::uint64_t seed = 3;
  for (auto [scene, set] : boards)
    for (int players = 2; players <= 5; ++players)
      for (bool vs : {false, true}) out.push_back({scene, set, players, vs, seed += 4});
  return out;
}

class BoardMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(BoardMatch, ReachesTheWinnerScreenWithAConsistentRecord) {
  const MatchCase& mc = GetParam();
  const auto playing = in_play(mc.set, mc.players);
  {
    SCOPED_TRACE("seed " + std::to_string(mc.seed));
    boardfx::Game g(mc.seed);
    g.open(mc.scene, mc.players, mc.vs);
    g.hooks.set_autoplay(true);
    std::vector<std::uint8_t> seen_finishing;  // the order the finished flags went up
    bool over = false;
    const int cap = 60 * 3000;  // simulated seconds, far above any match
    for (int f = 0; f < cap && !over; ++f) {
      g.frame();
      over = std::count(g.world.scene_requests().begin(), g.world.scene_requests().end(), ludo::scene::kWinner) > 0;
      if (over || !ludo::ludomanager::ludoinstance(g.world).get()) continue;
      for (Colour c : playing)
        if (g.mgr().finished(c) &&
            std::find(seen_finishing.begin(), seen_finishing.end(), ludo::code(c)) == seen_finishing.end())
          seen_finishing.push_back(ludo::code(c));
    }
    ASSERT_TRUE(over) << "the match stalled on " << mc.scene;
    ASSERT_EQ(g.world.errors(), std::vector<std::string>{});
    ludo::admob* a = ludo::admob::adinstance(g.world).get();
    ASSERT_NE(a, nullptr);

    // Every colour in play but at most one finishes, each once, in finishing order.
    const std::vector<std::uint8_t>& owin = a->owin;
    std::set<std::uint8_t> codes(owin.begin(), owin.end());
    EXPECT_EQ(codes.size(), owin.size()) << "a colour finished twice";
    EXPECT_GE(owin.size() + 1, playing.size());
    EXPECT_LE(owin.size(), playing.size());
    for (std::uint8_t c : owin) {
      auto col = ludo::from_code(c);
      ASSERT_TRUE(col.has_value());
      EXPECT_NE(std::find(playing.begin(), playing.end(), *col), playing.end()) << "an absent colour finished";
    }
    ASSERT_LE(seen_finishing.size(), owin.size());
    EXPECT_TRUE(std::equal(seen_finishing.begin(), seen_finishing.end(), owin.begin()));

    // Net kill scores are antisymmetric; absent colours neither capture nor are captured.
    for (const auto& s : ludo::admob::score_names()) {
      EXPECT_EQ(*a->score(s.capturer, s.captured), -*a->score(s.captured, s.capturer)) << s.name;
      bool both_play = std::find(playing.begin(), playing.end(), s.capturer) != playing.end() &&
                       std::find(playing.begin(), playing.end(), s.captured) != playing.end();
      if (!both_play) {
        EXPECT_EQ(*a->score(s.capturer, s.captured), 0) << s.name;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardMatch, ::testing::ValuesIn(all_cases()), [](const auto& info) {
  return std::string(info.param.scene) + "_" + std::to_string(info.param.players) + (info.param.vs ? "_vs" : "_pass");
});

}  // namespace

namespace {

// With green and yellow absent and red home, blue plays on alone: its sixes are no longer
// capped, or a piece left in its yard could never come out and the match would never end.
TEST(MatchEndgame, ALoneColourStillRollsSixes) {
  for (bool red_home : {false, true}) {
    boardfx::Game g;
    g.open("ludos", 3);
    g.start();
    g.mgr().myr = red_home;
    g.dice().ptb = 2;  // two sixes already
    g.world.random().script_ints({6, 3});
    int before = g.dice().evaluations();
    for (int i = 0; i < 120 && g.dice().evaluations() == before; ++i) g.frame();
    ASSERT_GT(g.dice().evaluations(), before);
    EXPECT_EQ(g.dice().pt, red_home ? 6 : 3) << (red_home ? "alone" : "with red");
  }
}

}  // namespace
