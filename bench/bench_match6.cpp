// A whole autoplayed six-player match on each six-colour board, headless:
// simulated seconds per wall second.
#include "bench/match_run.hpp"

namespace {

void run(benchmark::State& state, const char* scene) { benchfx::time_matches(state, scene, 6, 7200); }

void BM_AutoplayedMatchLudogol6(benchmark::State& state) { run(state, ludo::scene::kBoardGol6); }
void BM_AutoplayedMatchSnk6(benchmark::State& state) { run(state, ludo::scene::kBoardSnake); }
BENCHMARK(BM_AutoplayedMatchLudogol6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoplayedMatchSnk6)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
