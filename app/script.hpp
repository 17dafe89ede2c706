#pragma once
// Scripted runs: a file of commands that drive the game through its real input paths.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/script_text.hpp"
#include "eng/world.hpp"
#include "scenes/catalogue.hpp"

namespace ludo::app {

// What can be told before the first frame: scenes that do not exist, screenshots
// where nothing is drawn. Empty when fine.
std::string check_script(const Script& s, const eng::World& w, bool can_capture);

// The object of that name, an active one first.
eng::Node* find_object(const eng::World& w, const std::string& name);

// Steps through a script, one call before each frame.
class ScriptRunner {
 public:
  enum class State { Running, Done, Failed };

  ScriptRunner(const Script& s, GameHooks& hooks) : script_(&s), hooks_(&hooks) {}
  // Runs every command that needs no frame, then queues this frame's input.
  // now: simulated seconds so far.
  State tick(eng::World& w, double now);
  State state() const { return state_; }
  int exit_code() const { return code_; }  // once Failed: exit_status::kFailed (expect-text, screenshot) or kNotReached
  const std::string& message() const { return message_; }  // why it failed
  // "FILE:LINE (command)" of the command in progress.
  std::string position() const;

 private:
  State fail(int code, std::string what);
  const Script* script_;
  GameHooks* hooks_;
  std::size_t at_ = 0;
  int phase_ = 0;  // click and tap: 1 after the press; wait: 1 once started
  eng::Vec2 px_{0.f};
  double until_ = 0;
  std::size_t shots_before_ = 0;   // screenshot: the captures tried before this one
  std::size_t loads_seen_ = 0;     // scene loads so far
  std::uint64_t scene_since_ = 0;  // the frame count when the current scene was built
  State state_ = State::Running;
  int code_ = 0;
  std::string message_;
};

}  // namespace ludo::app
