/*
 * Declares small script components whose kind() returns the class's own name, plus one plain value
 * class. GameManager and Goti alone react to lifecycle calls: the first keeps a per-world
 * reference to itself, the second remembers its starting point. The others just hold values or
 * nothing at all.
 */
#pragma once
// Components that scenes may carry and that nothing reads: they only let those
// scenes load and run unchanged.
#include <cstdint>
#include <vector>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/math.hpp"

namespace ludo {

class adHandler : public eng::Script {
 public:
  const char* kind() const override { return "adHandler"; }
};

class AudioManager : public eng::Script {
 public:
  const char* kind() const override { return "AudioManager"; }
};

class GameManager : public eng::Script {
 public:
  const char* kind() const override { return "GameManager"; }
  std::vector<std::int32_t> player;
  // The latest made in world w; empty once that object is gone.
  static eng::Ref<GameManager>& GMInstance(eng::World& w);
  void created() override;
  // Empties the slot only while it still names this object; after a second GameManager is created,
  // destroying the first leaves the second registered.
  void destroying() override;
};

class Got : public eng::Script {
 public:
  const char* kind() const override { return "Got"; }
  eng::Rgba Mycolor() const { return mycolor_; }
  void set_Mycolor(eng::Rgba c) { mycolor_ = c; }
  std::int32_t Cwaypt() const { return cwaypt_; }
  void set_Cwaypt(std::int32_t v) { cwaypt_ = v; }
  // The reference points into this object, so it must not outlive it, and set_Restpt() changes
  // what it shows.
  const std::vector<std::int32_t>& Restpt() const { return restpt_; }
  void set_Restpt(std::vector<std::int32_t> v) { restpt_ = std::move(v); }

 private:
  eng::Rgba mycolor_{};
  std::int32_t cwaypt_ = 0;
  std::vector<std::int32_t> restpt_;
};

// Plain data, not a component.
class Toke {
 public:
  eng::Rgba Color() const { return color_; }
  void set_Color(eng::Rgba c) { color_ = c; }
  eng::Vec2 Position() const { return position_; }
  void set_Position(eng::Vec2 p) { position_ = p; }

 private:
  eng::Rgba color_{};
  eng::Vec2 position_{0.f};
};

class nono : public eng::Script {
 public:
  const char* kind() const override { return "nono"; }
};

class speedscript : public eng::Script {
 public:
  const char* kind() const override { return "speedscript"; }
};

class Goti : public eng::Script {
 public:
  const char* kind() const override { return "Goti"; }
  eng::Rgba Mycolor{};
  std::int32_t Cwaypt = 0;
  std::vector<std::int32_t> Restpt;
  // Separate from IniPos: started() does not write this field.
  eng::Vec2 Position{0.f};
  void started() override;
  // Holds the default until started() has copied the node's x and y; later moves of the node do
  // not change it.
  eng::Vec2 initial_position() const { return IniPos; }

 private:
  eng::Vec2 IniPos{0.f};
};

}  // namespace ludo
