// A whole autoplayed four-player match on "ludo", headless: simulated seconds per wall second.
#include "bench/match_run.hpp"

namespace {

using benchfx::MatchRun;
using benchfx::play_match;
constexpr double kCap = 3600;

void BM_AutoplayedMatchLudo4(benchmark::State& state) { benchfx::time_matches(state, ludo::scene::kBoard2, 4, kCap); }
BENCHMARK(BM_AutoplayedMatchLudo4)->Unit(benchmark::kMillisecond)->Iterations(5);

// Many more matches than the test suite plays: every four-colour board, player
// counts 2 to 5, both modes, several seeds; counts the matches that reach the end.
void BM_MatchSweep(benchmark::State& state) {
  const char* boards[] = {ludo::scene::kBoard2, ludo::scene::kBoard2n, ludo::scene::kBoard2s, ludo::scene::kBoard2sh,
                          ludo::scene::kBoard2gol};
  double matches = 0, finished = 0, sim = 0, wall = 0;
  for (auto _ : state)
    for (const char* b : boards)
      for (int players = 2; players <= 5; ++players)
        for (bool vs : {false, true})
          for (std::uint64_t seed = 100; seed < 100 + static_cast<std::uint64_t>(state.range(0)); ++seed) {
            MatchRun r = play_match(seed, b, players, vs, kCap);
            matches += 1;
            finished += r.finished;
            sim += r.sim;
            wall += r.wall;
          }
  state.counters["matches"] = matches;
  state.counters["finished"] = finished;
  state.counters["sim_s_per_wall_s"] = wall > 0 ? sim / wall : 0;
}
BENCHMARK(BM_MatchSweep)->Arg(5)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
