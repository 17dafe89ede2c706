// A whole autoplayed four-player match on "ludo", headless: simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "common/types.hpp"
#include "eng/world.hpp"
#include "scenes/catalogue.hpp"

namespace {

struct MatchRun {
  double sim = 0, wall = 0;
  std::uint64_t frames = 0;
  bool finished = false;
};

MatchRun play_match(std::uint64_t seed, const char* scene = ludo::scene::kBoard2, int players = 4, bool vs = false) {
  eng::HeadlessBackend backend;
  eng::World w(backend);
  ludo::GameHooks hooks;
  ludo::register_scenes(w, hooks);
  w.random().reseed(seed);
  w.settings().set(ludo::key::kPlayers, players);
  hooks.set_autoplay(true);
  w.open_scene(scene);
  MatchRun r;
  auto t0 = std::chrono::steady_clock::now();
  constexpr double kFrame = 1.0 / 60.0, kCap = 3600;
  std::size_t seen = 0;
  while (r.sim < kCap && !r.finished) {
    w.run_frame(kFrame);
    ++r.frames;
    r.sim += kFrame;
    if (r.frames == 1) hooks.set_mode(vs);
    const auto& req = w.scene_requests();
    for (; seen < req.size(); ++seen) r.finished = r.finished || req[seen] == ludo::scene::kWinner;
  }
  r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return r;
}

void BM_AutoplayedMatchLudo4(benchmark::State& state) {
  std::uint64_t seed = 7;
  double sim = 0, wall = 0, frames = 0, finished = 0, matches = 0;
  for (auto _ : state) {
    MatchRun r = play_match(seed++);
    sim += r.sim;
    wall += r.wall;
    frames += double(r.frames);
    finished += r.finished;
    matches += 1;
  }
  state.counters["sim_s_per_wall_s"] = wall > 0 ? sim / wall : 0;
  state.counters["sim_s_per_match"] = sim / matches;
  state.counters["us_per_frame"] = frames > 0 ? wall * 1e6 / frames : 0;
  state.counters["finished"] = finished / matches;
}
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
            MatchRun r = play_match(seed, b, players, vs);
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
