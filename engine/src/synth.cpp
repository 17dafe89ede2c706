/*
 * Turns a list of tone and noise parts into a mono clip. make() settles where each part starts and
 * how long the whole is, then leaves a closure with its own copies of the parts, so the caller's
 * list may go away before the samples are computed.
 */
#include "eng/synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng::synth {

namespace {

std::vector<float> samples_of(const std::vector<Part>& parts, const std::vector<float>& starts, std::size_t size,
                              int rate) {
  std::vector<float> out(size, 0.f);
  std::uint32_t noise = 0x12345678u;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const Part& p = parts[k];
    auto first = static_cast<std::size_t>(starts[k] * float(rate));
    auto count = static_cast<std::size_t>(p.seconds * float(rate));
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
      float t = float(i) / float(rate);
      float u = p.seconds > 0 ? t / p.seconds : 1.f;
      float hz = p.hz_from + (p.hz_to - p.hz_from) * u;
      // Summing the phase step by step keeps the wave unbroken while the pitch slides; only the
      // fraction of a turn is kept.
      phase += hz / double(rate);
      phase -= std::floor(phase);
      float x = 0;
      switch (p.wave) {
        case Wave::Sine: x = float(std::sin(phase * 6.283185307179586)); break;
        case Wave::Triangle: x = float(4.0 * std::abs(phase - 0.5) - 1.0); break;
        case Wave::Square: x = phase < 0.5 ? 0.6f : -0.6f; break;
        case Wave::Noise:
          noise = noise * 1664525u + 1013904223u;
          x = float(noise >> 8) / float(1u << 24) * 2.f - 1.f;
          break;
      }
      float env = (p.attack > 0 && t < p.attack ? t / p.attack : 1.f) * std::exp(-p.decay * u);
      // Fades over the last 4 ms: at a rate of 44100 that is about 176 samples.
      float tail = std::min(1.f, float(count - i) / (0.004f * float(rate)));  // no click at the end
      out[first + i] += x * env * tail * p.volume;
    }
  }
  // Overlapping parts are added together, so the sum can leave the range -1 to 1.
  for (float& s : out) s = std::clamp(s, -1.f, 1.f);
  return out;
}

}  // namespace

// The length is known at once; the samples are made when first asked for.
ClipRef make(std::string name, const std::vector<Part>& parts, int rate) {
  auto clip = std::make_shared<SoundClip>();
  clip->name = std::move(name);
  clip->rate = rate;
  std::vector<float> starts;
  float at = 0, end = 0;
  for (const Part& p : parts) {
    // A negative start means straight after the part before it: two such parts of 0.5 s start at 0
    // and 0.5.
    float s = p.start >= 0 ? p.start : at;
    starts.push_back(s);
    at = s + p.seconds;
    end = std::max(end, at);
  }
  clip->later_count = static_cast<std::size_t>(std::ceil(end * float(rate)));
  if (clip->later_count > 0)
    clip->later = [parts, starts, n = clip->later_count, rate] { return samples_of(parts, starts, n, rate); };
  return clip;
}

}  // namespace eng::synth
