#pragma once
// Sound clips made from a few tones and noise bursts, so the game ships no recordings.
#include <string>
#include <vector>

#include "eng/sound.hpp"

namespace eng::synth {

enum class Wave { Sine, Triangle, Square, Noise };

// One part of a clip: a wave gliding from one pitch to another, with a short
// attack and an exponential fade.
struct Part {
  Wave wave = Wave::Sine;
  float hz_from = 440, hz_to = 440;
  float seconds = 0.1f;
  float volume = 0.5f;
  float attack = 0.005f;   // seconds
  float decay = 6.f;       // fade rate over the part; 0 holds the level
  float start = -1;        // seconds from the clip's start; < 0 follows the previous part
};

// Parts may overlap; the clip lasts until the last one ends. Deterministic.
ClipRef make(std::string name, const std::vector<Part>& parts, int rate = 22050);

}  // namespace eng::synth
