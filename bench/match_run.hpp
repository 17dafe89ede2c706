#pragma once
// One whole autoplayed match, headless, and the counters a match benchmark reports.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "common/types.hpp"
#include "eng/world.hpp"
#include "scenes/catalogue.hpp"

namespace benchfx {

struct MatchRun {
  double sim = 0, wall = 0;
  std::uint64_t frames = 0;
  bool finished = false;
};

// Plays `scene` with `players` until the winner screen is asked for, or `cap` simulated seconds.
inline MatchRun play_match(std::uint64_t seed, const char* scene, int players, bool vs, double cap) {
  eng::HeadlessBackend backend;
  eng::World w(backend);
  w.keep_sounds(false);
  ludo::GameHooks hooks;
  ludo::register_scenes(w, hooks);
  w.random().reseed(seed);
  w.settings().set(ludo::key::kPlayers, players);
  hooks.set_autoplay(true);
  w.open_scene(scene);
  MatchRun r;
  auto t0 = std::chrono::steady_clock::now();
  constexpr double kFrame = 1.0 / 60.0;
  std::size_t seen = 0;
  while (r.sim < cap && !r.finished) {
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

// One pass-and-play match per iteration, seeds from 7 up; reports simulated seconds per wall second.
inline void time_matches(benchmark::State& state, const char* scene, int players, double cap) {
  std::uint64_t seed = 7;
  double sim = 0, wall = 0, frames = 0, finished = 0, matches = 0;
  for (auto _ : state) {
    MatchRun r = play_match(seed++, scene, players, false, cap);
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

}  // namespace benchfx
