#pragma once
// Scenes that need the persistent state, which the opening scene makes.
#include <functional>
#include <string>

#include "eng/world.hpp"

namespace ludo {

// Adds a scene that needs the persistent state. Opened before any scene made the
// state (a run that starts there), it makes the state first, with `board` as the
// chosen board, and loads itself once more, as it would after the opening scene.
void add_scene_after_state(eng::World& w, const std::string& name, const std::string& board,
                           std::function<void(eng::World&)> build);

}  // namespace ludo
