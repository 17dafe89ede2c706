#pragma once
// A whole game world opened on one board scene, headless, as the program opens it.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "common/types.hpp"
#include "eng/world.hpp"
#include "scenes/catalogue.hpp"
#include "turn/dice.hpp"
#include "turn/ludomanager.hpp"

namespace boardfx {

struct Game {
  eng::HeadlessBackend backend;
  eng::World world{backend};
  ludo::GameHooks hooks;

  explicit Game(std::uint64_t seed = 1) {
    ludo::register_scenes(world, hooks);
    world.random().reseed(seed);
  }
  // A match that caught an error in a script fails, whatever else it checked.
  ~Game() { EXPECT_EQ(world.error_count(), 0u) << (world.errors().empty() ? std::string() : world.errors().front()); }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  // Opens a board directly; the first frame makes the persistent state and loads the board again.
  void open(const std::string& scene, int players, bool vs = false) {
    world.settings().set(ludo::key::kPlayers, players);
    world.open_scene(scene);
    world.run_frame(1.0 / 60, 0);
    if (hooks.set_mode) hooks.set_mode(vs);
  }
  // The board's first frame: creations and starts, no physics step yet.
  void start() { world.run_frame(1.0 / 60, 0); }
  void frame() { world.run_frame(1.0 / 60, -1); }

  ludo::ludomanager& mgr() { return *ludo::ludomanager::ludoinstance(world).get(); }
  ludo::DiceController& dice() { return *mgr().bd->find<ludo::DiceController>(); }
};

// An autoplayed match, headless but drawn: the world builds its picture every frame, so that
// what follows the pieces on the screen (steps labels, crowd badges) is placed as in a window.
struct DrawnHeadless : eng::HeadlessBackend {
  bool drawing = true;  // off: the frames between two looks cost no picture
  bool draws() const override { return drawing; }
};
struct DrawnMatch {
  DrawnHeadless backend;
  eng::World world{backend};
  ludo::GameHooks hooks;
  DrawnMatch(const std::string& scene, int players, std::uint64_t seed, eng::Vec2 screen = {540, 960}) {
    backend.screen = screen;
    ludo::register_scenes(world, hooks);
    world.random().reseed(seed);
    world.settings().set(ludo::key::kPlayers, players);
    world.open_scene(scene);
    world.run_frame(1.0 / 60, 0);
    hooks.set_autoplay(true);
  }
  // One frame, drawn or not.
  void frame(bool drawn = true) {
    backend.drawing = drawn;
    world.run_frame(1.0 / 60, -1);
  }
};

inline constexpr const char* kBoards[] = {ludo::scene::kBoard2, ludo::scene::kBoard2n, ludo::scene::kBoard2s,
                                          ludo::scene::kBoard2sh, ludo::scene::kBoard2gol};

}  // namespace boardfx
