#pragma once
// Sound clips and sources.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/feature.hpp"

namespace eng {

struct SoundClip {
  std::string name;
  int rate = 22050;
  mutable std::vector<float> samples;  // mono, -1..1; a clip made later holds none until pcm()
  // A clip made when first played (most runs play none): how many samples it will hold,
  // and what makes them.
  std::size_t later_count = 0;
  mutable std::function<std::vector<float>()> later{};

  // The samples, made now if they are still to be made.
  const std::vector<float>& pcm() const {
    if (later) {
      samples = later();
      later = nullptr;
    }
    return samples;
  }
  float seconds() const {
    std::size_t n = later ? later_count : samples.size();
    return n == 0 ? 0.f : static_cast<float>(n) / rate;
  }
};
using ClipRef = std::shared_ptr<const SoundClip>;

struct SoundEvent {
  enum Kind { Play, PlayOnce, Stop } kind;
  std::string source;  // the source's object name
  std::string clip;
  double at;
  float volume = 1.f;
};

class SoundSource : public Feature {
 public:
  const char* kind() const override { return "audio source"; }
  const ClipRef& clip() const { return clip_; }
  void set_clip(ClipRef c);  // another clip stops a plain play in progress; one-shots go on
  void play();               // starts the clip again from its beginning
  void play_once(const ClipRef& c);  // an extra overlapping voice
  bool is_playing() const;   // the plain play only
  float volume = 1.f;

 private:
  ClipRef clip_;
  double main_started_ = -1;
  double main_ends_ = -1;
};

}  // namespace eng
