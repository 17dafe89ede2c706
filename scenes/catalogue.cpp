#include "scenes/catalogue.hpp"

#include "scenes/flow_kit.hpp"
#include "scenes/registry.hpp"
#include "turn/admob.hpp"

namespace ludo {

void register_scenes(eng::World& w, GameHooks& hooks) {
  register_four_colour_boards(w, hooks);
  register_six_colour_boards(w, hooks);
  register_flow_scenes(w, hooks);
  register_other_scenes(w, hooks);
  hooks.persistent_json = []() -> std::optional<std::string> {
    if (admob* a = admob::adinstance.get()) return persistent_json(a);
    return std::nullopt;
  };
  hooks.set_mode = [](bool vs) {
    admob* a = admob::adinstance.get();
    if (a) a->vsone = vs;
    return a != nullptr;
  };
}

const char* opening_scene() { return flow::kSplash; }

}  // namespace ludo
