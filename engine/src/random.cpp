/*
 * Repeatable random numbers from one 64-bit state. Values queued in ints_ or reals_ are used first
 * and leave that state untouched; with keep_ set, each draw is recorded with its bounds.
 */
#include "eng/random.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

void Random::reseed(std::uint64_t seed) {
  seed_ = seed;
  state_ = seed ^ 0x9E3779B97F4A7C15ull;
}

std::uint64_t Random::next() {  // splitmix64: the same numbers on every machine
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Random::int_between(int lo, int hi_excl) {
  int v;
  // An empty range returns lo and uses up neither a queued value nor a generated one.
  if (hi_excl <= lo) {
    v = lo;
  } else if (!ints_.empty()) {
    // Queued values are forced into range: 9 asked for between 0 and 6 gives 5.
    v = std::clamp(ints_.front(), lo, hi_excl - 1);
    ints_.pop_front();
  } else {
    // Widened to 64 bits because hi_excl - lo can overflow an int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi_excl) - lo);
    v = static_cast<int>(lo + static_cast<std::int64_t>(next() % span));
  }
  if (keep_) history_.push_back({false, double(lo), double(hi_excl), double(v)});
  return v;
}

float Random::real_between(float lo, float hi_incl) {
  float v;
  if (!reals_.empty()) {
    v = std::clamp(reals_.front(), std::min(lo, hi_incl), std::max(lo, hi_incl));
    reals_.pop_front();
  } else {
    double u = static_cast<double>(next() >> 11) / static_cast<double>((1ull << 53) - 1);  // [0, 1]
    v = static_cast<float>(lo + (hi_incl - lo) * u);
  }
  if (keep_) history_.push_back({true, lo, hi_incl, v});
  return v;
}

}  // namespace eng
