// The speed goals, each measured on whole `ludo` processes and printed beside its goal:
// start-up, the settings writes of a match start, whole autoplayed matches (simulated seconds
// per second of process CPU time), offscreen frames and memory, and the window under Xvfb on
// every scene (when Xvfb is installed). Every figure is a median; runs are not pinned.
//   ludo_goals LUDO_PROGRAM [quick]
// LUDO_BENCH_DISPLAYS=A-B makes the window runs try only X displays A to B; otherwise
// Xvfb picks a free display itself.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Run {
  bool ok = false;
  double cpu = 0;   // user + system seconds
  double wall = 0;  // seconds
  double peak_mb = 0;
  double rss_mb = 0;  // median of the samples taken while it ran (only when sampled)
  int threads = 0;    // the most seen while it ran (only when sampled)
  std::string out;    // standard output
};

std::string g_program;
std::string g_data;
bool g_failed = false;  // a run or the X server failed: the bench exits 1

double now_s() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Takes its own copy to sort. With an even count it picks the upper of the two middle values: 1,
// 2, 3, 4 gives 3. Empty input gives 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A field of /proc/PID/status ("VmRSS:", "Threads:"), 0 when it cannot be read.
double status_field(pid_t pid, const char* field) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  std::size_t n = std::strlen(field);
  while (std::getline(f, line))
    if (line.compare(0, n, field) == 0) return std::atof(line.c_str() + n);
  return 0;
}

// The environment with `extra` ("NAME=value") replacing any variable of the same name.
std::vector<std::string> environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& x) {
      auto eq = x.find('=');
      return v.compare(0, eq + 1, x, 0, eq + 1) == 0;
    });
    if (!replaced) env.push_back(v);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& v) {
  std::vector<char*> p;
  for (auto& s : v) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// Runs `argv` (the program when argv[0] is empty) with extra environment, its output in a file.
Run run_command(std::vector<std::string> all, const std::vector<std::string>& env = {}, bool sample = false) {
  Run r;
  std::string out_path = g_data + "/out.txt";
  auto argv = pointers(all);
  auto env_store = environment(env);
  auto envp = pointers(env_store);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  double t0 = now_s();
  int rc = posix_spawnp(&pid, all[0].c_str(), &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return r;
  std::vector<double> samples;
  int status = 0;
  rusage ru{};
  for (;;) {
    pid_t w = wait4(pid, &status, sample ? WNOHANG : 0, &ru);
    if (w == pid) break;
    if (w < 0) return r;
    samples.push_back(status_field(pid, "VmRSS:") / 1024.0);
    r.threads = std::max(r.threads, static_cast<int>(status_field(pid, "Threads:")));
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  r.wall = now_s() - t0;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  r.cpu = double(ru.ru_utime.tv_sec) + double(ru.ru_utime.tv_usec) * 1e-6 + double(ru.ru_stime.tv_sec) +
          double(ru.ru_stime.tv_usec) * 1e-6;
  r.peak_mb = double(ru.ru_maxrss) / 1024.0;
  std::erase(samples, 0.0);
  // The first seconds are start-up: the samples of the second half describe the run.
  if (!samples.empty()) r.rss_mb = median(std::vector<double>(samples.begin() + samples.size() / 2, samples.end()));
  std::ifstream f(out_path);
  std::stringstream ss;
  ss << f.rdbuf();
  r.out = ss.str();
  return r;
}

Run run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}, bool sample = false) {
  std::vector<std::string> all{g_program};
  all.insert(all.end(), args.begin(), args.end());
  return run_command(all, env, sample);
}

// A data folder of its own, empty, for a run that must find no settings.
std::string fresh_data(const char* name) {
  std::string dir = g_data + "/" + name;
  std::string rm = "rm -rf '" + dir + "'";
  if (std::system(rm.c_str()) != 0 || mkdir(dir.c_str(), 0700) != 0) return g_data;
  return dir;
}

// A plain text search, not a parser: the first "key": anywhere in the output wins. The 3 added to
// the key's length skips its two quotes and the colon. A value that is no number reads as 0.
std::optional<double> json_number(const std::string& json, const std::string& key) {
  auto at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return std::nullopt;
  return std::atof(json.c_str() + at + key.size() + 3);
}

void line(const std::string& what, const std::string& figure, const std::string& goal, bool met) {
  std::printf("  %-64s %-18s goal %-16s %s\n", what.c_str(), figure.c_str(), goal.c_str(), met ? "met" : "NOT MET");
  std::fflush(stdout);
}

std::string fmt(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

// Looks for an executable file in each PATH folder; empty entries are skipped.
bool on_path(const char* program) {
  const char* path = std::getenv("PATH");
  std::stringstream ss(path ? path : "");
  std::string dir;
  while (std::getline(ss, dir, ':'))
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

void startup(int runs) {
  std::printf("start-up: `ludo --headless --frames 1`, whole process\n");
  std::vector<double> ms, mb;
  for (int i = 0; i < runs; ++i) {
    Run r = run({"--headless", "--frames", "1", "--seed", "1", "--data-dir", g_data});
    if (!r.ok) {
      std::printf("  FAILED: the run failed\n");
      g_failed = true;
      return;
    }
    ms.push_back(r.wall * 1000);
    mb.push_back(r.peak_mb);
  }
  line("start to exit", fmt("%.1f ms", median(ms)), "< 5 ms", median(ms) < 5);
  line("peak memory", fmt("%.1f MB", median(mb)), "< 8 MB", median(mb) < 8);
}

struct Board { const char* scene; const char* players; };
const Board kBoards[] = {{"ludo", "4"},     {"ludon", "4"},   {"ludos", "4"}, {"ludosh", "4"},
                         {"ludogol2", "4"}, {"ludogol", "6"}, {"snk", "6"}};

std::vector<std::string> match_start(const Board& b, const std::string& data, int frames) {
  return {"--headless", "--data-dir", data,  "--scene", b.scene,  "--players",
          b.players,    "--mode",     "pass", "--seed", "1",      "--frames", std::to_string(frames)};
}

// The syncs of a whole run, counted by strace; nullopt when it could not trace.
std::optional<int> syncs_of(const std::vector<std::string>& args) {
  std::string trace = g_data + "/syncs.txt";
  std::vector<std::string> all{"strace", "-f", "-qq", "-c", "-o", trace, "-e", "trace=fsync,fdatasync,syncfs,sync",
                               g_program};
  all.insert(all.end(), args.begin(), args.end());
  if (!run_command(all).ok) return std::nullopt;
  std::ifstream f(trace);
  std::string l;
  int n = 0;
  bool table = false;
  while (std::getline(f, l)) {
    if (l.rfind("------", 0) == 0) table = true;
    std::istringstream in(l);
    std::vector<std::string> cols;
    for (std::string c; in >> c;) cols.push_back(c);
    // % time, seconds, usecs/call, calls, [errors], syscall
    if (table && cols.size() >= 5 && cols.back() != "total" && cols[0].find('%') == std::string::npos)
      n += std::atoi(cols[3].c_str());
  }
  return n;
}

// A match start: the settings it writes to the disk before play, and the cost of its
// first frame beside a later one (wall time: a sync waits on the disk).
void match_starts(int runs) {
  std::printf("match start: `ludo --headless --scene BOARD --players N`, a fresh data folder each run\n");
  if (!on_path("strace")) {
    std::printf("  syncs skipped: strace is not installed (apt-get install strace)\n");
  } else {
    int worst = -1;
    std::string worst_name;
    for (const Board& b : kBoards) {
      // The run's own --players is written before play: a first run of one frame (the game's
      // state, no board yet) stores it, so that the run traced writes only what its match start does.
      const std::string data = fresh_data("start");
      run(match_start(b, data, 1));
      auto n = syncs_of(match_start(b, data, 30));
      if (!n) {
        std::printf("  syncs skipped: strace could not trace the run\n");
        worst = -1;
        break;
      }
      std::printf("    %-20s %3d syncs\n", b.scene, *n);
      if (*n > worst) worst = *n, worst_name = b.scene;
    }
    if (worst >= 0)
      line("syncs (fsync and kin), every board (worst: " + worst_name + ")", std::to_string(worst), "<= 2",
           worst <= 2);
  }
  // The first frame of the board is the run's second: the first makes the game's state.
  auto wall_ms = [&](const Board& b, int frames) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
      Run r = run(match_start(b, fresh_data("start"), frames));
      if (r.ok) ms.push_back(r.wall * 1000);
    }
    return median(ms);
  };
  constexpr int kLater = 120;
  for (const Board& b : {Board{"ludos", "2"}, Board{"snk", "6"}}) {
    double one = wall_ms(b, 1), two = wall_ms(b, 2), many = wall_ms(b, 2 + kLater);
    double first = two - one, later = (many - two) / kLater;
    std::string what = std::string("\"") + b.scene + "\" " + b.players + " players: first frame (a later one " +
                       fmt("%.2f ms", later) + ")";
    // Whole processes time to about a millisecond on a shared machine.
    line(what, fmt("%.2f ms", first), "<= later +1 ms", first <= later + 1);
  }
}

struct Case { const char* scene; int players; };

void matches(int seeds, int runs) {
  std::printf("whole autoplayed matches (pass and play, seeds 1..%d, median of %d runs each, then the median "
              "seed): simulated s per s of process CPU time\n",
              seeds, runs);
  std::vector<Case> cases;
  for (const char* s : {"ludo", "ludon", "ludos", "ludosh", "ludogol2"})
    for (int n : {2, 4, 5}) cases.push_back({s, n});
  for (const char* s : {"ludogol", "snk"})
    for (int n : {2, 4, 6}) cases.push_back({s, n});
  double worst = 1e18, ludo4 = 0;
  std::string worst_name;
  for (const Case& c : cases) {
    std::vector<double> rates;
    for (int seed = 1; seed <= seeds; ++seed) {
      std::vector<double> cpu;
      double sim = 0;
      for (int i = 0; i < runs; ++i) {
        Run r = run({"--headless", "--data-dir", g_data, "--scene", c.scene, "--players", std::to_string(c.players),
                     "--mode", "pass", "--autoplay", "--seed", std::to_string(seed), "--until-scene", "ludowin",
                     "--max-seconds", "7200", "--json"});
        auto s = json_number(r.out, "sim_seconds");
        if (!r.ok || !s || r.cpu <= 0) continue;
        sim = *s;
        cpu.push_back(r.cpu);
      }
      if (!cpu.empty()) rates.push_back(sim / median(cpu));
    }
    double m = median(rates);
    std::string name = std::string(c.scene) + " " + std::to_string(c.players) + " players";
    std::printf("    %-20s %6.0fx\n", name.c_str(), m);
    if (m < worst) worst = m, worst_name = name;
    if (std::string(c.scene) == "ludo" && c.players == 4) ludo4 = m;
  }
  line("\"ludo\" 4 players", fmt("%.0fx", ludo4), ">= 5000x", ludo4 >= 5000);
  line("every board and count (worst: " + worst_name + ")", fmt("%.0fx", worst), ">= 10000x", worst >= 10000);
}

// Process CPU time per frame, from the difference of a short and a long run.
double frame_ms(const std::vector<std::string>& args, int runs, double* peak) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    auto frames = [&](int n) {
      std::vector<std::string> a = args;
      a.insert(a.end(), {"--offscreen", "--data-dir", g_data, "--autoplay", "--seed", "1", "--frames",
                         std::to_string(n)});
      return run(a);
    };
    Run a = frames(30), b = frames(150);
    if (!a.ok || !b.ok) continue;
    ms.push_back((b.cpu - a.cpu) / 120 * 1000);
    *peak = std::max(*peak, b.peak_mb);
  }
  return median(ms);
}

void offscreen(int runs) {
  std::printf("`ludo --offscreen` frame (process CPU time per frame, 4 players; 6 on the six-colour boards)\n");
  double worst = 0, peak = 0, screen_worst = 0, screen_peak = 0;
  std::string worst_name, screen_worst_name;
  for (const Board& b : kBoards) {
    double m = frame_ms({"--scene", b.scene, "--players", b.players}, runs, &peak);
    std::printf("    %-20s %6.2f ms\n", b.scene, m);
    if (m > worst) worst = m, worst_name = b.scene;
  }
  for (const char* scene : {"menu", "ludowin"}) {
    double m = frame_ms({"--scene", scene, "--set", "terms=1"}, runs, &screen_peak);
    std::printf("    %-20s %6.2f ms\n", scene, m);
    if (m > screen_worst) screen_worst = m, screen_worst_name = scene;
  }
  line("every board (worst: " + worst_name + ")", fmt("%.2f ms", worst), "< 10 ms", worst < 10);
  line("the menu and the winner screen (worst: " + screen_worst_name + ")", fmt("%.2f ms", screen_worst), "< 10 ms",
       screen_worst < 10);
  line("peak memory, 540x960, every board and screen", fmt("%.1f MB", std::max(peak, screen_peak)), "< 60 MB",
       std::max(peak, screen_peak) < 60);
  double big = 0;
  std::string big_name;
  for (const Board& b : kBoards) {
    Run r = run({"--offscreen", "--size", "1080x1920", "--data-dir", g_data, "--scene", b.scene, "--players",
                 b.players, "--autoplay", "--seed", "1", "--frames", "150"});
    if (r.ok && r.peak_mb > big) big = r.peak_mb, big_name = b.scene;
  }
  line("peak memory, 1080x1920, every board (worst: " + big_name + ")", fmt("%.1f MB", big), "< 120 MB", big < 120);
}

// An Xvfb server that this bench started, on the display it reported itself.
struct Xvfb {
  pid_t pid = 0;
  int display = -1;

  Xvfb() = default;
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  ~Xvfb() { stop(); }

  bool alive() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

  void stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = 0;
  }

  // Starts the server on display `want`, or on one it picks when `want` < 0. The server
  // writes the display's number to -displayfd once it takes connections; a server that
  // cannot have the display exits, and the pipe ends without a number.
  bool start(int want) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    std::vector<std::string> args{"Xvfb"};
    if (want >= 0) args.push_back(":" + std::to_string(want));
    for (const char* a : {"-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}) args.push_back(a);
    auto argv = pointers(args);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 3);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid, "Xvfb", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc != 0) {
      pid = 0;
      close(fds[0]);
      return false;
    }
    std::string got;
    double until = now_s() + 20;
    for (;;) {
      pollfd p{fds[0], POLLIN, 0};
      int left = static_cast<int>((until - now_s()) * 1000);
      if (left <= 0 || poll(&p, 1, left) <= 0) break;
      char c[32];
      ssize_t n = read(fds[0], c, sizeof c);
      if (n <= 0) break;
      got.append(c, static_cast<std::size_t>(n));
      if (got.find('\n') != std::string::npos) break;
    }
    close(fds[0]);
    char* end = nullptr;
    long n = std::strtol(got.c_str(), &end, 10);
    if (got.empty() || end == got.c_str() || *end != '\n' || (want >= 0 && n != want) || !alive()) {
      stop();
      return false;
    }
    display = static_cast<int>(n);
    return true;
  }
};

// The displays LUDO_BENCH_DISPLAYS ("81-89") allows, or {-1}: the server picks.
std::vector<int> display_candidates() {
  std::vector<int> out;
  const char* e = std::getenv("LUDO_BENCH_DISPLAYS");
  int a = 0, b = 0;
  if (e && std::sscanf(e, "%d-%d", &a, &b) == 2 && a >= 0 && b >= a)
    for (int d = a; d <= b; ++d) out.push_back(d);
  else if (e && std::sscanf(e, "%d", &a) == 1 && a >= 0)
    out.push_back(a);
  if (out.empty()) out.push_back(-1);
  return out;
}

struct Scene { const char* name; const char* players; };

void window(double seconds) {
  std::printf("the window under Xvfb, 540x960, autoplaying, %.0f s a scene (4 players; 6 on \"snk\")\n", seconds);
  if (!on_path("Xvfb")) {
    std::printf("  skipped: Xvfb is not installed (apt-get install xvfb)\n");
    return;
  }
  Xvfb x;
  bool up = false;
  for (int d : display_candidates())
    if ((up = x.start(d))) break;
  if (!up) {
    std::printf("  FAILED: Xvfb did not start on a free display\n");
    g_failed = true;
    return;
  }
  std::printf("  (Xvfb on display :%d)\n", x.display);
  const Scene scenes[] = {{"ludo", "4"},     {"snk", "6"},    {"menu", "4"}, {"ludowin", "4"}, {"6", "4"},
                          {"submenu3", "4"}, {"fekon", "4"}, {"on", "4"},   {"fekludo", "4"}, {"s", "4"}};
  double fps_low = 1e9, fps_high = 0, core_worst = 0, rss_worst = 0;
  std::string fps_name, core_name, rss_name;
  std::printf("    %-12s %9s %12s %9s %8s %11s\n", "scene", "fps", "processor", "resident", "threads", "high-water");
  for (const Scene& s : scenes) {
    Run r = run({"--data-dir", fresh_data("window"), "--set", "terms=1", "--scene", s.name, "--players", s.players,
                 "--autoplay", "--seed", "1", "--max-seconds", fmt("%.0f", seconds), "--json"},
                {"DISPLAY=:" + std::to_string(x.display), "SDL_AUDIODRIVER=dummy"}, true);
    if (!x.alive()) {
      std::printf("  FAILED: the Xvfb server ended during the \"%s\" run\n", s.name);
      g_failed = true;
      return;
    }
    auto frames = json_number(r.out, "frames");
    auto sim = json_number(r.out, "sim_seconds");
    if (!r.ok || !frames || !sim || *sim <= 0 || r.wall <= 0) {
      std::printf("  FAILED: the window run on \"%s\" failed\n", s.name);
      g_failed = true;
      return;
    }
    double fps = *frames / *sim, core = r.cpu / r.wall * 100;
    std::printf("    %-12s %5.1f fps %4.1f%% of a core %5.0f MB %8d %8.0f MB\n", s.name, fps, core, r.rss_mb, r.threads,
                r.peak_mb);
    if (fps < fps_low) fps_low = fps, fps_name = s.name;
    fps_high = std::max(fps_high, fps);
    if (core > core_worst) core_worst = core, core_name = s.name;
    if (r.rss_mb > rss_worst) rss_worst = r.rss_mb, rss_name = s.name;
  }
  line("frames per second, every scene (lowest: " + fps_name + ")", fmt("%.1f fps", fps_low), "59-60 fps",
       fps_low >= 59 && fps_high <= 60.5);
  line("processor, every scene (worst: " + core_name + ")", fmt("%.1f%% of a core", core_worst), "< 10%",
       core_worst < 10);
  line("resident memory while running, every scene (worst: " + rss_name + ")", fmt("%.0f MB", rss_worst), "< 60 MB",
       rss_worst < 60);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ludo_goals LUDO_PROGRAM [quick]\n");
    return 2;
  }
  g_program = argv[1];
  bool quick = argc > 2 && std::string(argv[2]) == "quick";
  char tmpl[] = "/tmp/ludo-goals-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  g_data = tmpl;
  std::printf("ludo speed goals (%s; medians of unpinned runs on a machine that may be shared)\n",
              g_program.c_str());
  startup(quick ? 5 : 21);
  match_starts(quick ? 5 : 15);
  matches(5, quick ? 1 : 3);
  offscreen(quick ? 1 : 3);
  window(quick ? 6 : 15);
  std::string rm = "rm -rf '" + g_data + "'";
  return std::system(rm.c_str()) == 0 && !g_failed ? 0 : 1;
}
