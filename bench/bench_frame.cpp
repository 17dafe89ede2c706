// Cost of one headless frame of a busy scene.
#include <benchmark/benchmark.h>

#include "eng/world.hpp"

namespace {

// Gives each piece work in all three callbacks, so the measured frame includes script calls and
// transform changes.
class Spinner : public eng::Script {
 public:
  void each_step() override { node().turn_local({0, 0, 2}); }
  void each_frame() override { ticks++; }
  void after_frame() override {
    // Rescales only when ticks is a multiple of 60: at 60 the remainder by 7 is 4, so the scale is
    // 1.04.
    if (ticks % 60 == 0) node().set_local_scale(1.f + 0.01f * float(ticks % 7));
  }
  int ticks = 0;
};

void BM_HeadlessFrame200(benchmark::State& state) {
  eng::HeadlessBackend backend;
  eng::World world(backend);
  world.add_scene("bench", [](eng::World& w) {
    auto& cam = w.make("camera");
    cam.set_position({0, 0, -10});
    cam.add<eng::Camera>();
    for (int i = 0; i < 200; ++i) {
      auto& n = w.make("piece" + std::to_string(i));
      // Lays the pieces out in 10 rows of 20; piece 199 lands at x 1.8, y 1.2.
      n.set_position({float(i % 20) * 0.2f - 2.f, float(i / 20) * 0.3f - 1.5f, 0});
      n.add<eng::SpriteView>("token_blue", eng::Vec2(0.3f, 0.3f), i % 5);
      n.add<Spinner>();
    }
  });
  world.open_scene("bench");
  // One frame runs untimed, which keeps first-frame work out of the figure.
  world.run_frame();
  for (auto _ : state) world.run_frame();
}
BENCHMARK(BM_HeadlessFrame200);

// Start-up is timed as a whole process by ludo_goals.


}  // namespace
