// A whole autoplayed six-player match on each six-colour board, headless:
// simulated seconds per wall second.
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

MatchRun play_match(const char* scene, std::uint64_t seed) {
  eng::HeadlessBackend backend;
  eng::World w(backend);
  ludo::GameHooks hooks;
  ludo::register_scenes(w, hooks);
  w.random().reseed(seed);
  w.settings().set(ludo::key::kPlayers, 6);
  hooks.set_autoplay(true);
  w.open_scene(scene);
  MatchRun r;
  auto t0 = std::chrono::steady_clock::now();
  constexpr double kFrame = 1.0 / 60.0, kCap = 7200;
  std::size_t seen = 0;
  while (r.sim < kCap && !r.finished) {
    w.run_frame(kFrame);
    ++r.frames;
    r.sim += kFrame;
    if (r.frames == 1) hooks.set_mode(false);
    const auto& req = w.scene_requests();
    for (; seen < req.size(); ++seen) r.finished = r.finished || req[seen] == ludo::scene::kWinner;
  }
  r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return r;
}

void run(benchmark::State& state, const char* scene) {
  std::uint64_t seed = 7;
  double sim = 0, wall = 0, frames = 0, finished = 0, matches = 0;
  for (auto _ : state) {
    MatchRun r = play_match(scene, seed++);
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

void BM_AutoplayedMatchLudogol6(benchmark::State& state) { run(state, ludo::scene::kBoardGol6); }
void BM_AutoplayedMatchSnk6(benchmark::State& state) { run(state, ludo::scene::kBoardSnake); }
BENCHMARK(BM_AutoplayedMatchLudogol6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoplayedMatchSnk6)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
