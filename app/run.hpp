#pragma once
// The run loop: frames, stop conditions, the script, and the summary at the end.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/json.hpp"
#include "app/options.hpp"
#include "app/script.hpp"
#include "eng/world.hpp"
#include "scenes/catalogue.hpp"

namespace ludo::app {

// A run that is not paced and has neither --frames nor --max-seconds stops here.
inline constexpr double kDefaultCapSeconds = 600;

namespace reason {
inline constexpr const char* kFrames = "frames";
inline constexpr const char* kMaxSeconds = "max-seconds";
inline constexpr const char* kUntilScene = "until-scene";
inline constexpr const char* kScriptEnd = "script-end";
inline constexpr const char* kQuit = "quit";
inline constexpr const char* kSignal = "signal";  // SIGINT or SIGTERM
inline constexpr const char* kUsage = "usage";    // exit status 2 before the first frame
inline constexpr const char* kError = "error";    // the program could not run (exit status 1)
}  // namespace reason

struct RunResult {
  int exit_code = exit_status::kOk;
  std::string reason;
  std::uint64_t frames = 0;
  double sim_seconds = 0;
};

// Runs frames on a world whose first scene is open until a stop condition holds.
// paced: the backend says how long each frame is (a window); else fixed 1/60 s frames.
RunResult run_loop(eng::World& w, GameHooks& hooks, const Options& o, const Script* script, bool paced,
                   std::ostream& err);

struct SessionEnv {
  bool can_capture = false;  // frames are drawn, so screenshots work
  bool paced = false;
  std::string default_scene;
};

// Everything once the world and its catalogue exist: checks, settings, seed, the
// first scene, the loop, the quit notices and the summary. Returns the exit status;
// SIGINT and SIGTERM (eng::catch_stop_signals) end the run at the next frame
// boundary with 128 + the signal's number, and a run that ended as asked but could
// not store a settings change gives 1.
// With --json every return prints one JSON object on out, a usage error too.
int run_session(const Options& o, eng::World& w, GameHooks& hooks, const SessionEnv& env, std::ostream& out,
                std::ostream& err);

Report make_report(eng::World& w, const GameHooks& hooks, const RunResult& r, std::uint64_t seed);
std::uint64_t clock_seed();

}  // namespace ludo::app
