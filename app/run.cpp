/*
 * Carries one run from parsed options to its exit status. run_session checks the scene names and
 * the script before it stores any setting, then seeds the random numbers, opens the first scene
 * and hands over to run_loop, which runs frames until a stop condition holds. After shutdown it
 * counts settings that were not saved as a failure and, with --json, prints the summary from
 * make_report.
 */
#include "app/run.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <vector>

#include "common/types.hpp"
#include "eng/stop_signals.hpp"

namespace ludo::app {

namespace {
constexpr double kFrame = 1.0 / 60.0;
// Sixtieths added up in binary can fall just short of a whole number of seconds; without this
// slack a time limit could cost one frame too many.
constexpr double kTimeEpsilon = 1e-9;

std::string quoted(const std::string& s) { return "\"" + s + "\""; }
}  // namespace

// The stop conditions are tested before each frame, so --frames 0 runs none. When several hold at
// once their order decides the reason: signal, requested scene, quit, script, frames, then time.
RunResult run_loop(eng::World& w, GameHooks& hooks, const Options& o, const Script* script, bool paced,
                   std::ostream& err) {
  RunResult res;
  std::optional<ScriptRunner> runner;
  if (script) runner.emplace(*script, hooks);

  std::optional<double> cap = o.max_seconds;
  bool default_cap = false;
  // Either limit lifts the default cap, whatever its size: --frames 60000 runs for 1000 simulated
  // seconds.
  if (!cap && !o.frames && !paced) {
    cap = kDefaultCapSeconds;
    default_cap = true;
  }

  bool mode_pending = o.mode_vs.has_value();
  if (mode_pending && !hooks.set_mode) {
    err << "ludo: --mode: this game has no mode to set\n";
    mode_pending = false;
  }

  // Keeps its place between calls, so a request is compared once; this relies on scene_requests
  // only growing. The lambda reads until_scene without a test, so call it only when that is set.
  std::size_t seen = 0;
  auto until_requested = [&] {
    const auto& req = w.scene_requests();
    bool hit = false;
    for (; seen < req.size(); ++seen) hit = hit || req[seen] == *o.until_scene;
    return hit;
  };
  // A limit ran out: fine, unless something the run waits for has not happened.
  auto ran_out = [&](const std::string& limit) {
    int code = exit_status::kOk;
    if (runner && runner->state() == ScriptRunner::State::Running) {
      err << "ludo: the script stopped at " << runner->position() << ": " << limit << " ran out\n";
      code = exit_status::kNotReached;
    }
    // No test of the request itself is needed, because the loop would have stopped on it before
    // reaching a limit. Both messages appear when the script is unfinished too.
    if (o.until_scene) {
      err << "ludo: scene " << quoted(*o.until_scene) << " was not requested before " << limit << " ran out\n";
      code = exit_status::kNotReached;
    }
    return code;
  };

  for (;;) {
    if (int sig = eng::stop_signal()) {
      res.reason = reason::kSignal;
      // SIGINT is signal 2, so it gives 130.
      res.exit_code = exit_status::kSignalBase + sig;
      break;
    }
    if (o.until_scene && until_requested()) {
      res.reason = reason::kUntilScene;
      break;
    }
    if (w.device().quit_requested()) {
      res.reason = reason::kQuit;
      break;
    }
    if (runner) {
      // The script moves before the limits are tested, so one that finishes just as a limit is
      // reached ends with status 0.
      auto st = runner->tick(w, res.sim_seconds);
      if (st == ScriptRunner::State::Done) {
        res.reason = reason::kScriptEnd;
        break;
      }
      if (st == ScriptRunner::State::Failed) {
        err << "ludo: " << runner->message() << "\n";
        res.exit_code = runner->exit_code();
        // A failed script has the same reason as a finished one; the exit code tells them apart.
        res.reason = reason::kScriptEnd;
        break;
      }
    }
    if (o.frames && res.frames >= *o.frames) {
      res.exit_code = ran_out("--frames");
      res.reason = reason::kFrames;
      break;
    }
    if (cap && res.sim_seconds + kTimeEpsilon >= *cap) {
      res.exit_code = ran_out(default_cap ? "the default limit of 600 simulated seconds" : "--max-seconds");
      res.reason = reason::kMaxSeconds;
      break;
    }

    double dt = paced ? w.backend().next_frame() : kFrame;
    // The negated test also catches NaN, which would otherwise stay in sim_seconds and keep the
    // time cap from ever being reached.
    if (!(dt >= 0)) dt = 0;
    w.backend().poll(w);
    w.run_frame(dt);
    ++res.frames;
    res.sim_seconds += dt;

    // The mode flag lives in the game's state, which some scene creates; keep
    // trying until it takes, but not past the first load after the opening one.
    if (mode_pending) {
      if (hooks.set_mode(*o.mode_vs)) {
        mode_pending = false;
      } else if (w.scenes_loaded().size() > 1) {
        err << "ludo: --mode was not applied: the game's state did not exist before scene "
            << quoted(w.scene_name()) << " loaded\n";
        mode_pending = false;
      }
    }
  }
  // Like the other --mode messages, this leaves the exit status as it is.
  if (mode_pending) err << "ludo: --mode was not applied: the game's state never appeared\n";
  return res;
}

Report make_report(eng::World& w, const GameHooks& hooks, const RunResult& r, std::uint64_t seed) {
  Report rep;
  rep.frames = r.frames;
  rep.sim_seconds = r.sim_seconds;
  rep.scenes = w.scenes_loaded();
  rep.final_scene = w.scene_name();
  rep.reason = r.reason;
  rep.errors = w.error_count();
  const auto& errors = w.errors();
  // The minimum keeps the end iterator inside a short list: 2 messages are copied whole, and of 9
  // the first five.
  rep.first_errors.assign(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(std::min(errors.size(), kFirstErrors)));
  const auto& all = w.settings().all();
  rep.settings.insert(all.begin(), all.end());
  rep.settings_saved = w.settings().saved();
  if (!rep.settings_saved) rep.unsaved_keys = w.settings().unsaved();
  rep.seed = seed;
  if (hooks.persistent_json) rep.persistent = hooks.persistent_json();
  return rep;
}

// Clock values of runs started close together differ little, so the mixing spreads the difference
// over the bits. The result lies between 0 and 2147483647.
std::uint64_t clock_seed() {
  auto t = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  // splitmix64, kept to 31 bits so the seed reads back exactly anywhere.
  t += 0x9E3779B97F4A7C15ull;
  t = (t ^ (t >> 30)) * 0xBF58476D1CE4E5B9ull;
  t = (t ^ (t >> 27)) * 0x94D049BB133111EBull;
  t ^= t >> 31;
  return t & 0x7FFFFFFFull;
}

int run_session(const Options& o, eng::World& w, GameHooks& hooks, const SessionEnv& env, std::ostream& out,
                std::ostream& err) {
  if (o.verbose) w.log().set_echo(true);
  auto usage_error = [&](const std::string& message) {
    err << "ludo: " << message << "\n";
    if (o.json) out << failure_json(reason::kUsage, message) << "\n" << std::flush;
    return exit_status::kUsage;
  };
  std::string first = o.scene.value_or(env.default_scene);
  if (!w.has_scene(first)) return usage_error("--scene: no scene named " + quoted_excerpt(first));
  if (o.until_scene && !w.has_scene(*o.until_scene))
    return usage_error("--until-scene: no scene named " + quoted_excerpt(*o.until_scene));
  // Loaded and checked before anything is seeded, stored or opened, so a bad script ends the run
  // with the settings untouched.
  std::optional<Script> script;
  if (o.script) {
    ScriptParse p = load_script(*o.script);
    if (!p.ok()) return usage_error(p.error);
    if (std::string e = check_script(p.script, w, env.can_capture); !e.empty()) return usage_error(e);
    script = std::move(p.script);
  }

  std::uint64_t seed = o.seed ? *o.seed : clock_seed();
  // Printed so that the run can be repeated with --seed, and on err so that out carries only the
  // JSON.
  if (!o.seed) err << "seed: " << seed << "\n";
  w.random().reseed(seed);

  if (o.autoplay) {
    // Refused before the settings are stored below.
    if (!hooks.set_autoplay) return usage_error("--autoplay: this game has no built-in player");
    hooks.set_autoplay(true);
  }

  // The run's settings in one change: later ones win, --players over a --set of its key.
  std::vector<eng::Settings::Entry> stored(o.sets.begin(), o.sets.end());
  // Goes last on purpose: --set plyr=3 with --players 4 puts 3 and then 4 in the list, and the 4
  // counts.
  if (o.players) stored.emplace_back(key::kPlayers, *o.players);
  if (!stored.empty()) w.settings().set_all(stored);

  if (!w.open_scene(first)) return usage_error("could not open scene " + quoted_excerpt(first));
  RunResult r = run_loop(w, hooks, o, script ? &*script : nullptr, env.paced, err);
  // Must come before the saved test and the report, so that both take in what happens while the
  // game quits.
  w.shutdown();
  // A change that could not be stored is a failure, told once more at the end.
  if (!w.settings().saved()) {
    const std::vector<std::string> keys = w.settings().unsaved();
    constexpr std::size_t kNamed = 5;
    std::string named;
    for (std::size_t i = 0; i < keys.size() && i < kNamed; ++i) named += (i ? ", " : "") + quoted_excerpt(keys[i]);
    // Seven keys give five names and "and 2 more".
    if (keys.size() > kNamed) named += " and " + std::to_string(keys.size() - kNamed) + " more";
    err << "ludo: the settings were not saved" << (named.empty() ? "" : ": " + named) << "\n";
    // Only success is replaced; a run that already ended with 3 or 130 keeps that status.
    if (r.exit_code == 0) r.exit_code = 1;
  }
  if (o.json) out << to_json(make_report(w, hooks, r, seed)) << "\n" << std::flush;
  return r.exit_code;
}

}  // namespace ludo::app
