#include "scenes/kit/state_first.hpp"

#include "eng/feature.hpp"
#include "turn/admob.hpp"

namespace ludo {

namespace {
// Loads the scene again once the persistent state exists.
class OpenAfterState : public eng::Script {
 public:
  explicit OpenAfterState(std::string s) : scene(std::move(s)) {}
  const char* kind() const override { return "open after state"; }
  std::string scene;
  void started() override { world().request_scene(scene); }
};
}  // namespace

void add_scene_after_state(eng::World& w, const std::string& name, const std::string& board,
                           std::function<void(eng::World&)> build) {
  w.add_scene(name, [name, board, build = std::move(build)](eng::World& world) {
    if (!admob::adinstance.get()) {
      world.make("admob").add<admob>().currentScene = board;
      auto& cam = world.make("Main Camera");
      cam.set_position({0, 0, -10});
      cam.add<eng::Camera>().background = {0.13f, 0.16f, 0.22f, 1};
      cam.add<OpenAfterState>(name);
      return;
    }
    build(world);
  });
}

}  // namespace ludo
