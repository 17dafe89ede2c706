#include "scenes/kit/state_first.hpp"

#include "eng/view.hpp"
#include "turn/admob.hpp"

namespace ludo {

void add_scene_after_state(eng::World& w, const std::string& name, const std::string& board,
                           std::function<void(eng::World&)> build) {
  w.add_scene(name, [name, board, build = std::move(build)](eng::World& world) {
    if (!admob::adinstance(world).get()) {
      world.make("admob").add<admob>().currentScene = board;
      auto& cam = world.make("Main Camera");
      cam.set_position({0, 0, -10});
      cam.add<eng::Camera>().background = {0.13f, 0.16f, 0.22f, 1};
      // Asked while building, the load is pending from the start: the state's
      // first frame runs, then the real scene replaces this one.
      world.request_scene(name);
      return;
    }
    build(world);
  });
}

}  // namespace ludo
