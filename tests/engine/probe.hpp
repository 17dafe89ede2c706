/*
 * Lets tests check which script callbacks run and in what order. Each callback appends one
 * "tag:event" line to a journal the test owns, so probes sharing it leave a single interleaved
 * sequence, from which one tag's events can be picked out again. The rig supplies a windowless
 * world with an open scene, and its frames advance when the test asks.
 */
#pragma once
// A script that writes every notice it gets into a shared journal.
#include <string>
#include <vector>

#include "eng/world.hpp"

namespace probe {

using Journal = std::vector<std::string>;

class Probe : public eng::Script {
 public:
  Probe(Journal& j, std::string tag) : j_(&j), tag_(std::move(tag)) {}
  void created() override { note("create"); }
  void activated() override { note("activate"); }
  void started() override { note("start"); }
  void each_step() override { note("step"); }
  void each_frame() override { note("frame"); }
  void after_frame() override { note("late"); }
  void children_changed() override { note("children"); }
  void destroying() override { note("destroy"); }
  void tap_released() override { note("tap"); }
  void tap_released_over() override { note("tap-over"); }
  void app_paused(bool p) override { note(p ? "pause" : "resume"); }
  void app_focused(bool f) override { note(f ? "focus" : "blur"); }
  void app_quitting() override { note("quit"); }
  void note(const std::string& what) { j_->push_back(tag_ + ":" + what); }
  const std::string& tag() const { return tag_; }

 private:
  // The journal must outlive the probe, which still writes to it when destroyed.
  Journal* j_;
  std::string tag_;
};

// A headless world with a camera looking at the origin from z = -10.
struct Rig {
  // Declared before the world, which is built on it and so must be destroyed first.
  eng::HeadlessBackend backend;
  eng::World world{backend};
  Rig() {
    world.add_scene("rig", [](eng::World& w) {
      auto& cam = w.make("camera");
      cam.set_position({0, 0, -10});
      cam.add<eng::Camera>().half_height = 5;
    });
    world.open_scene("rig");
  }
  void frame(int steps = 1) { world.run_frame(1.0 / 60, steps); }
  void frames(int n, int steps = 1) {
    for (int i = 0; i < n; ++i) frame(steps);
  }
  eng::Vec2 px_of(eng::Vec3 p) {
    eng::Vec3 s = world.main_camera()->to_screen(p);
    return {s.x, s.y};
  }
};

inline std::vector<std::string> only(const Journal& j, const std::string& tag) {
  std::vector<std::string> out;
  for (auto& s : j)
    if (s.rfind(tag + ":", 0) == 0) out.push_back(s.substr(tag.size() + 1));
  return out;
}

}  // namespace probe
