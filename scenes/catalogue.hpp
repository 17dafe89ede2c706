#pragma once
// The game's scene catalogue, and what the program needs to reach inside the game.
#include <functional>
#include <optional>
#include <string>

#include "eng/world.hpp"

namespace ludo {

// Filled in by the game; the program calls these and never looks inside the game itself.
struct GameHooks {
  std::function<std::optional<std::string>()> persistent_json;  // the persistent state as a JSON object, or nullopt when absent
  std::function<bool(bool vs)> set_mode;                         // sets the mode flag; false when the object does not exist yet
  std::function<void(bool on)> set_autoplay;                     // autoplay for scripted runs; may be empty
};

void register_scenes(eng::World& w, GameHooks& hooks);  // adds every scene of the game to the catalogue
const char* opening_scene();                            // the scene the app opens with

}  // namespace ludo
