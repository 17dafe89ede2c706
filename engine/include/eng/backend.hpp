#pragma once
// What the world needs of the machine it runs on. The headless backend is
// deterministic and draws nothing; the desktop backend opens a window.
#include <optional>
#include <string>

#include "eng/ads.hpp"
#include "eng/device.hpp"
#include "eng/draw_list.hpp"
#include "eng/math.hpp"
#include "eng/share.hpp"
#include "eng/sound.hpp"

namespace eng {

class World;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual Vec2 screen_size() const { return {540, 960}; }
  // Between frames: hand the world this frame's input and window notices.
  virtual void poll(World&) {}
  virtual bool draws() const { return false; }
  virtual void draw(const DrawList&) {}
  virtual void sound(const SoundEvent&, const SoundClip*) {}
  // After drawing: write the last drawn frame to a PNG. False when it cannot.
  virtual bool capture(const std::string& /*path*/) { return false; }
  virtual Reach reach() const;
  // Starts the system's opener on an address; false when none could start.
  virtual bool open_address(const std::string& /*url*/) { return false; }
  virtual void keep_awake(bool) {}
  // All sound output off (true) or on again.
  virtual void mute(bool) {}
  // Waits until the next frame is due and returns its length in seconds.
  virtual double next_frame() { return 1.0 / 60.0; }
  // The advertising service and the bridge to the system's classes. Here local stand-ins:
  // adverts drawn as a strip and a card, a bridge that records every call.
  virtual AdService& ads() { return local_ads_; }
  virtual OsBridge& bridge() { return bridge_; }
  LocalAds& local_ads() { return local_ads_; }

 private:
  LocalAds local_ads_;
  OsBridge bridge_;
};

// Deterministic: fixed 1/60 s frames, a fixed screen, nothing drawn or played.
class HeadlessBackend : public Backend {
 public:
  Vec2 screen = {540, 960};
  std::optional<Reach> reach_answer;  // unset: ask the operating system
  bool opener = false;                // a stand-in opener that starts on every address
  Vec2 screen_size() const override { return screen; }
  bool open_address(const std::string&) override { return opener; }
  Reach reach() const override { return reach_answer ? *reach_answer : Backend::reach(); }
};

}  // namespace eng
