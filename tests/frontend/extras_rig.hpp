#pragma once
// A headless world that opens one scene built by the test.
#include <functional>
#include <string>

#include "eng/world.hpp"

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
