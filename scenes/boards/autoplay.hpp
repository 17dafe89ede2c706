#pragma once
// The built-in player: for the colour on turn it taps the dice when the dice
// waits for a tap, and taps one of the offered pieces when pieces are offered.
// An advert that covers the screen it closes after a glance, as a player would.
// It taps through the world's own press and release, like a person, and draws
// its choices from a random stream of its own, so the game's draws stay as they are.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/random.hpp"
#include "eng/world.hpp"
#include "scenes/boards/turn_choices.hpp"

namespace ludo {

class Autoplay : public eng::Script {
 public:
  const char* kind() const override { return "autoplay"; }
  // The one player of this world, on an object kept across scenes; made on first use
  // and seeded from the game's seed.
  static Autoplay& install(eng::World& w);

  void set_on(bool on) { on_ = on; }
  bool on() const { return on_; }
  int dice_taps() const { return dice_taps_; }
  int piece_taps() const { return piece_taps_; }
  int advert_closes() const { return advert_closes_; }
  // Frames an advert stays up before the player closes it.
  static constexpr int kAdvertGlance = 30;
  // The latest taps: the frame and the object tapped.
  struct Tap {
    std::uint64_t frame;
    std::string object;
  };
  const std::deque<Tap>& recent_taps() const { return recent_; }

  void each_frame() override;
  bool outside_game() const override { return true; }

 private:
  // Presses and releases at px, one tap, and notes what it tapped.
  void tap_at(eng::Vec2 px, std::string what);
  TurnReader reader_;
  eng::Random rng_;
  bool on_ = false;
  int cooldown_ = 0;  // frames until the last tap has been delivered and answered
  int dice_taps_ = 0, piece_taps_ = 0, advert_closes_ = 0;
  int advert_frames_ = 0;  // how long the advert on the screen has been up
  std::deque<Tap> recent_;
};

}  // namespace ludo
