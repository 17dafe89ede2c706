#pragma once
// Features sit on scene objects; scripts are features that get lifecycle notices.
#include <string>

#include "eng/handle.hpp"
#include "eng/routine.hpp"

namespace eng {

class Node;
class World;
class BoxArea;

class Feature : public Tracked {
 public:
  virtual ~Feature();
  Node& node() const { return *node_; }
  World& world() const;
  bool enabled() const { return enabled_; }
  void set_enabled(bool on) { enabled_ = on; }
  bool active_and_enabled() const;
  // A name for logs: the object's name and the feature's kind.
  virtual const char* kind() const { return "feature"; }

 private:
  friend class Node;
  friend class World;
  Node* node_ = nullptr;
  bool enabled_ = true;
};

class Script : public Feature {
 public:
  ~Script() override;
  const char* kind() const override { return "script"; }

  // Notices; all optional.
  virtual void created() {}
  virtual void activated() {}
  virtual void started() {}
  // A script that leaves one of these three alone is not called for it again; an override
  // that calls the base version says the same (it has nothing to do there from now on).
  virtual void each_step() { idle_ |= kIdleStep; }
  virtual void each_frame() { idle_ |= kIdleFrame; }
  virtual void after_frame() { idle_ |= kIdleLate; }
  virtual void children_changed() {}
  virtual void destroying() {}
  virtual void tap_released() {}       // a press that began on this object's enabled collider
  virtual void tap_released_over() {}  // ... and was released over that collider
  virtual void trigger_entered(BoxArea& /*other*/) {}
  virtual void app_paused(bool /*paused*/) {}
  virtual void app_focused(bool /*focused*/) {}
  virtual void app_quitting() {}
  // Stands for the person at the screen, not the game (a built-in player): its per-frame
  // call still runs while a full-screen advert pauses the game.
  virtual bool outside_game() const { return false; }

  // Runs r at once up to its first wait; r then belongs to this script.
  void run(Routine r);
  // The same, for a routine that works on `target`: once that is gone, it is not resumed again.
  void run(Routine r, const Tracked& target);
  // Stops every routine of this script, wherever it stands.
  void stop_routines();

  bool was_created() const { return created_; }
  bool was_started() const { return started_; }

 private:
  friend class World;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  // activation seen and not since deactivated
  // The per-step, per-frame and late-frame calls this script turned out not to override.
  static constexpr unsigned char kIdleStep = 1, kIdleFrame = 2, kIdleLate = 4;
  unsigned char idle_ = 0;
};

}  // namespace eng
