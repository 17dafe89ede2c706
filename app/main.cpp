// The ludo program: a window on the game, or a headless or offscreen run for
// tests and tools (see --help). Built twice: `ludo` has no desktop libraries and
// hands a window or offscreen run over to `ludo-desktop` beside it, which has them;
// a headless run so never maps SDL, cairo or their dependencies.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/options.hpp"
#include "app/run.hpp"
#include "app/storage.hpp"
#include "eng/backend.hpp"
#include "eng/share.hpp"
#include "eng/stop_signals.hpp"
#include "eng/world.hpp"
#include "scenes/catalogue.hpp"

#if defined(LUDO_HAVE_DESKTOP) && __has_include("eng/desktop/desktop_backend.hpp")
#include "eng/desktop/desktop_backend.hpp"
#define LUDO_WINDOWS 1
#endif

namespace {

std::unique_ptr<eng::Backend> make_backend(const ludo::app::Options& o) {
  if (o.headless) {
    auto h = std::make_unique<eng::HeadlessBackend>();
    if (o.size) h->screen = {static_cast<float>(o.size->first), static_cast<float>(o.size->second)};
    return h;
  }
#ifdef LUDO_WINDOWS
  eng::DesktopOptions d;
  if (o.size) std::tie(d.width, d.height) = *o.size;
  d.offscreen = o.offscreen;
  d.vsync = !o.offscreen;
  d.audio = !o.offscreen;
  return std::make_unique<eng::DesktopBackend>(d);
#else
  return nullptr;
#endif
}

#ifdef LUDO_DESKTOP_PROGRAM
// The desktop program in this program's folder.
std::string desktop_program() {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return LUDO_DESKTOP_PROGRAM;
  std::string path(self, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/') + 1) + LUDO_DESKTOP_PROGRAM;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  using namespace ludo::app;
  ParseOutcome p = parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (p.kind == ParseOutcome::Help) {
    std::cout << usage();
    return 0;
  }
  if (p.kind == ParseOutcome::Version) {
    std::cout << "ludo " LUDO_VERSION "\n";
    return 0;
  }
  const Options& o = p.options;
  // With --json every exit prints one JSON object on stdout.
  auto fail = [&](const char* reason, const std::string& message, int code) {
    std::cerr << "ludo: " << message << "\n";
    if (o.json) std::cout << failure_json(reason, message) << "\n" << std::flush;
    return code;
  };
  if (p.kind == ParseOutcome::Error) return fail(reason::kUsage, p.error, exit_status::kUsage);
#ifdef LUDO_DESKTOP_PROGRAM
  if (!o.headless) {
    // Same options, same process: the desktop program's exit status and output are this run's.
    std::string prog = desktop_program();
    execv(prog.c_str(), argv);
    return fail(reason::kError, "cannot start the desktop program " + prog + ": " + std::strerror(errno), exit_status::kFailed);
  }
#endif
  try {
    std::unique_ptr<eng::Backend> backend = make_backend(o);
    if (!backend) return fail(reason::kUsage, "this build has no window; use --headless", exit_status::kUsage);
    eng::catch_stop_signals();  // after the backend, whose libraries might set their own
    std::string folder = o.data_dir ? *o.data_dir : default_data_folder();
    eng::World world(*backend, open_settings(folder, std::cerr));
    world.keep_sounds(false);  // the backend plays them; nothing here reads them back
    world.device().set_data_folder(folder.empty() ? "." : folder);
    if (!folder.empty()) eng::ScreenGrab::remove_stale_temporaries(folder);
    world.log().set_echo(o.verbose);

    ludo::GameHooks hooks;
    ludo::register_scenes(world, hooks);
    SessionEnv env;
    env.can_capture = backend->draws();
    env.paced = !o.headless && !o.offscreen;
    env.default_scene = ludo::opening_scene();
    return run_session(o, world, hooks, env, std::cout, std::cerr);
  } catch (const std::exception& e) {
    return fail(reason::kError, e.what(), exit_status::kFailed);
  }
}
