// The speed goals, each measured on whole `ludo` processes and printed beside its goal:
// start-up, whole autoplayed matches (simulated seconds per second of process CPU time),
// an offscreen board frame, and the window under Xvfb (when Xvfb is installed).
// Every figure is a median of runs pinned to one processor.
//   ludo_goals LUDO_PROGRAM [quick]
#include <fcntl.h>
#include <sched.h>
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

// What one finished process cost. ok stays false when the spawn or the wait fails or the exit code
// is not 0, so test it before using the figures.
struct Run {
  bool ok = false;
  double cpu = 0;   // user + system seconds
  double wall = 0;  // seconds
  double peak_mb = 0;
  double rss_mb = 0;  // median of the samples taken while it ran (only when sampled)
  std::string out;    // standard output
};

std::string g_program;
int g_cpu = 0;  // the processor every run is pinned to
std::string g_data;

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

// The kernel reports this line in kB, hence the division. 0 means no figure could be read, for
// instance because the process has just ended; run drops such samples.
double rss_of(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// Runs the program with args (and extra environment), pinned, its output in a file.
Run run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}, bool sample_rss = false) {
  Run r;
  // Every run truncates and reuses this one file, so runs must follow one another and the output
  // must be read before the next starts.
  std::string out_path = g_data + "/out.txt";
  std::vector<std::string> all{g_program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into the strings of all, which must not change or go away before the
  // spawn.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_store;
  for (char** e = environ; *e; ++e) env_store.emplace_back(*e);
  env_store.insert(env_store.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (auto& e : env_store) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  // Pinned from the start: this process pins itself, the child inherits it.
  cpu_set_t one, before;
  // The old mask is saved so that only the spawn itself happens under the narrowed one.
  sched_getaffinity(0, sizeof before, &before);
  CPU_ZERO(&one);
  CPU_SET(g_cpu, &one);
  sched_setaffinity(0, sizeof one, &one);
  pid_t pid = 0;
  double t0 = now_s();
  int rc = posix_spawn(&pid, g_program.c_str(), &fa, nullptr, argv.data(), envp.data());
  // Restored before waiting, so this process is not held to the measured processor while it
  // samples.
  sched_setaffinity(0, sizeof before, &before);
  posix_spawn_file_actions_destroy(&fa);
  // posix_spawn returns its error number directly; there is then no child to wait for.
  if (rc != 0) return r;
  std::vector<double> samples;
  int status = 0;
  rusage ru{};
  for (;;) {
    // wait4 reports the usage of this child alone, not a total over earlier runs. With sampling it
    // returns 0 while the child lives, which leads to a sample and a 250 ms pause; without
    // sampling it blocks and the loop ends in one pass.
    pid_t w = wait4(pid, &status, sample_rss ? WNOHANG : 0, &ru);
    if (w == pid) break;
    if (w < 0) return r;
    samples.push_back(rss_of(pid));
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  r.wall = now_s() - t0;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  r.cpu = double(ru.ru_utime.tv_sec) + double(ru.ru_utime.tv_usec) * 1e-6 + double(ru.ru_stime.tv_sec) +
          double(ru.ru_stime.tv_usec) * 1e-6;
  // Linux gives ru_maxrss in kilobytes.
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

// A plain text search, not a parser: the first "key": anywhere in the output wins. The 3 added to
// the key's length skips its two quotes and the colon. A value that is no number reads as 0.
std::optional<double> json_number(const std::string& json, const std::string& key) {
  auto at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return std::nullopt;
  return std::atof(json.c_str() + at + key.size() + 3);
}

// The caller decides met; the printed goal is only text, so the two must be changed together. The
// flush shows each result at once during a long session.
void line(const std::string& what, const std::string& figure, const std::string& goal, bool met) {
  std::printf("  %-52s %-22s goal %-16s %s\n", what.c_str(), figure.c_str(), goal.c_str(), met ? "met" : "NOT MET");
  std::fflush(stdout);
}

std::string fmt(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

// One failed run ends this section without figures, where matches and offscreen skip the run and
// go on.
void startup(int runs) {
  std::printf("start-up: `ludo --headless --frames 1`, whole process\n");
  std::vector<double> ms, mb;
  for (int i = 0; i < runs; ++i) {
    Run r = run({"--headless", "--frames", "1", "--seed", "1", "--data-dir", g_data});
    if (!r.ok) {
      std::printf("  the run failed\n");
      return;
    }
    ms.push_back(r.wall * 1000);
    mb.push_back(r.peak_mb);
  }
  line("start to exit", fmt("%.1f ms", median(ms)), "< 5 ms", median(ms) < 5);
  line("peak memory", fmt("%.1f MB", median(mb)), "< 8 MB", median(mb) < 8);
}

struct Case { const char* scene; int players; };

void matches(int seeds, int runs) {
  std::printf("whole autoplayed matches (pass and play, seeds 1..%d, median of %d runs each): simulated s per s of "
              "process CPU time\n", seeds, runs);
  std::vector<Case> cases;
  for (const char* s : {"ludo", "ludon", "ludos", "ludosh", "ludogol2"})
    for (int n : {2, 4, 5}) cases.push_back({s, n});
  for (const char* s : {"ludogol", "snk"})
    for (int n : {2, 4, 6}) cases.push_back({s, n});
  // Starts above any real ratio, so the first case replaces it.
  double worst = 1e18, ludo4 = 0;
  std::string worst_name;
  for (const Case& c : cases) {
    // The seeds' matches together: simulated seconds over the median CPU time of each.
    double sim_total = 0, cpu_total = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
      std::vector<double> cpu;
      double sim = 0;
      for (int i = 0; i < runs; ++i) {
        Run r = run({"--headless", "--data-dir", g_data, "--scene", c.scene, "--players", std::to_string(c.players),
                     "--mode", "pass", "--autoplay", "--seed", std::to_string(seed), "--until-scene", "ludowin",
                     "--max-seconds", "7200", "--json"});
        auto s = json_number(r.out, "sim_seconds");
        // Failed or unreadable runs are left out of the median. sim keeps the value of the last
        // good run, as all runs of a seed get the same arguments.
        if (!r.ok || !s || r.cpu <= 0) continue;
        sim = *s;
        cpu.push_back(r.cpu);
      }
      // A seed without a good run adds to neither sum, which keeps the ratio consistent.
      if (cpu.empty()) continue;
      sim_total += sim;
      cpu_total += median(cpu);
    }
    // A ratio of sums, so longer matches weigh more: 600 s in 0.1 s and 900 s in 0.2 s give 1500 /
    // 0.3 = 5000, not the mean of 6000 and 4500. With no good run the figure is 0, which becomes
    // the worst and misses the goal.
    double m = cpu_total > 0 ? sim_total / cpu_total : 0;
    std::string name = std::string(c.scene) + " " + std::to_string(c.players) + " players";
    std::printf("    %-20s %6.0fx\n", name.c_str(), m);
    if (m < worst) worst = m, worst_name = name;
    if (std::string(c.scene) == "ludo" && c.players == 4) ludo4 = m;
  }
  line("\"ludo\" 4 players", fmt("%.0fx", ludo4), ">= 5000x", ludo4 >= 5000);
  line("every board and count (worst: " + worst_name + ")", fmt("%.0fx", worst), ">= 4000x", worst >= 4000);
}

void offscreen(int runs) {
  std::printf("`ludo --offscreen` board frame (process CPU time per frame, 4 players; 6 on the six-colour boards)\n");
  double worst = 0, peak = 0;
  std::string worst_name;
  for (const char* scene : {"ludo", "ludon", "ludos", "ludosh", "ludogol2", "ludogol", "snk"}) {
    bool six = std::string(scene) == "ludogol" || std::string(scene) == "snk";
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
      auto frames = [&](int n) {
        return run({"--offscreen", "--data-dir", g_data, "--scene", scene, "--players", six ? "6" : "4", "--autoplay",
                    "--seed", "1", "--frames", std::to_string(n)});
      };
      Run a = frames(30), b = frames(150);
      if (!a.ok || !b.ok) continue;
      // Subtracting the short run cancels start-up cost, leaving 150 - 30 = 120 frames. If the
      // runs take 0.6 s and 1.2 s, a frame costs 0.6 / 120 * 1000 = 5 ms.
      ms.push_back((b.cpu - a.cpu) / 120 * 1000);
      peak = std::max(peak, b.peak_mb);
    }
    double m = median(ms);
    std::printf("    %-20s %6.2f ms\n", scene, m);
    if (m > worst) worst = m, worst_name = scene;
  }
  line("every board (worst: " + worst_name + ")", fmt("%.2f ms", worst), "< 10 ms", worst < 10);
  line("peak memory", fmt("%.1f MB", peak), "< 60 MB", peak < 60);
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

void window(double seconds) {
  std::printf("window, \"ludo\" 4 players autoplaying, 540x960 under Xvfb\n");
  if (!on_path("Xvfb")) {
    std::printf("  skipped: Xvfb is not installed (apt-get install xvfb)\n");
    return;
  }
  // Gives display numbers 90 to 189, varied by process id so that two sessions seldom pick the
  // same one: id 1234 gives :124.
  std::string display = ":" + std::to_string(90 + getpid() % 100);
  pid_t xvfb = 0;
  std::string d = display, screen = "1280x1024x24";
  std::vector<char*> argv{const_cast<char*>("Xvfb"), d.data(), const_cast<char*>("-screen"), const_cast<char*>("0"),
                          screen.data(), const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  if (posix_spawnp(&xvfb, "Xvfb", &fa, nullptr, argv.data(), environ) != 0) {
    std::printf("  skipped: Xvfb did not start\n");
    return;
  }
  posix_spawn_file_actions_destroy(&fa);
  // Gives the server time to accept connections before the game tries to open its window.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  Run r = run({"--data-dir", g_data, "--scene", "ludo", "--players", "4", "--autoplay", "--seed", "1",
               "--max-seconds", fmt("%.0f", seconds), "--json"},
              {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"}, true);
  // The server is stopped and reaped before the result is judged, so the early return below leaves
  // no process behind.
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  auto frames = json_number(r.out, "frames");
  auto sim = json_number(r.out, "sim_seconds");
  if (!r.ok || !frames || !sim || *sim <= 0) {
    std::printf("  the window run failed\n");
    return;
  }
  // Frames are set against simulated seconds, processor time against wall time: 1200 frames in 20
  // s is 60 fps, and 5 s of processor time in 20 s is 25% of a core.
  double fps = *frames / *sim, core = r.cpu / r.wall * 100;
  line("frames per second", fmt("%.1f fps", fps), "59-60 fps", fps >= 59 && fps <= 60.5);
  line("processor", fmt("%.0f%% of a core", core), "< 30%", core < 30);
  line("resident memory while running", fmt("%.0f MB", r.rss_mb), "< 130 MB", r.rss_mb < 130);
  std::printf("  %-52s %.0f MB\n", "high-water mark", r.peak_mb);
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
  // mkdtemp writes the chosen name into tmpl, which is why that is a writable array. The folder
  // serves as the game's data folder and holds the captured output.
  if (!mkdtemp(tmpl)) return 1;
  g_data = tmpl;
  // The last processor of those this process may use.
  cpu_set_t set;
  sched_getaffinity(0, sizeof set, &set);
  for (int i = 0; i < CPU_SETSIZE; ++i)
    if (CPU_ISSET(i, &set)) g_cpu = i;
  std::printf("ludo speed goals (%s; pinned to processor %d)\n", g_program.c_str(), g_cpu);
  startup(quick ? 5 : 21);
  matches(quick ? 1 : 3, quick ? 1 : 3);
  offscreen(quick ? 1 : 3);
  window(quick ? 8 : 20);
  std::string rm = "rm -rf '" + g_data + "'";
  // The exit code tells whether the folder could be removed; a missed goal shows only in the
  // printed lines.
  return std::system(rm.c_str()) == 0 ? 0 : 1;
}
