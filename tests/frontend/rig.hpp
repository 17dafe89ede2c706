#pragma once
// A headless world that opens one small scene built by the test.
#include <functional>

#include "eng/world.hpp"

namespace frontfx {

struct Rig {
  eng::HeadlessBackend backend;
  eng::World w{backend};
  void open(std::function<void(eng::World&)> build) {
    w.add_scene("fx", std::move(build));
    w.open_scene("fx");
  }
  void frame() { w.run_frame(1.0 / 60, 1); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  eng::Node& at(const char* name) { return *w.find(name); }
};

}  // namespace frontfx
