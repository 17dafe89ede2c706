#pragma once
// Headless worlds for the extras' tests: one scene built by the test, or the whole game.
#include <functional>
#include <stdexcept>
#include <string>

#include "eng/world.hpp"
#include "scenes/catalogue.hpp"
#include "turn/admob.hpp"

namespace extrasfx {

struct Rig {
  eng::HeadlessBackend backend;
  eng::World world{backend};
  // Registers `build` under `name` and opens it; its notices run in the next frame.
  void open(const std::string& name, std::function<void(eng::World&)> build) {
    world.add_scene(name, std::move(build));
    world.open_scene(name);
  }
  void frame(int steps = 1) { world.run_frame(1.0 / 60, steps); }
  void frames(int n, int steps = 1) {
    for (int i = 0; i < n; ++i) frame(steps);
  }
  eng::Node& at(const char* name) const { return *world.find(name); }
  template <class T>
  T& get(const char* name) const {
    return *world.find(name)->find<T>();
  }
};

// The whole game's catalogue, with the persistent state made by a boot scene.
struct Game {
  eng::HeadlessBackend backend;
  eng::World world{backend};
  ludo::GameHooks hooks;
  Game() {
    ludo::register_scenes(world, hooks);
    world.add_scene("boot", [](eng::World& w) { w.make("admob").add<ludo::admob>(); });
    world.open_scene("boot");
    world.run_frame(1.0 / 60, 0);
  }
  void load(const std::string& name) {
    world.request_scene(name);
    world.run_frame(1.0 / 60, 0);  // replaced at the end of this frame
    world.run_frame(1.0 / 60, 0);  // created and started
  }
  eng::Node& at(const char* n) {
    eng::Node* found = world.find(n);
    if (!found) throw std::runtime_error(std::string("no object ") + n);
    return *found;
  }
};

// A row of squares along x, `gap` apart, named "sq0", "sq1", ...
inline std::vector<eng::Node*> squares(eng::World& w, int n, float gap) {
  std::vector<eng::Node*> out;
  for (int i = 0; i < n; ++i) {
    auto& s = w.make("sq" + std::to_string(i));
    s.set_position({gap * static_cast<float>(i), 0.f, 0.f});
    out.push_back(&s);
  }
  return out;
}

}  // namespace extrasfx
