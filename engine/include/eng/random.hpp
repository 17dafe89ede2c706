#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace eng {

// One generator for the game: integers in [lo, hi), floats in [lo, hi].
// Tests can queue the values the next draws return.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }

  int int_between(int lo, int hi_excl);
  float real_between(float lo, float hi_incl);

  // Scripted draws, used first. An integer outside the draw's range is clamped into it.
  void script_ints(std::vector<int> v) { ints_.insert(ints_.end(), v.begin(), v.end()); }
  void script_reals(std::vector<float> v) { reals_.insert(reals_.end(), v.begin(), v.end()); }
  std::size_t scripted_left() const { return ints_.size() + reals_.size(); }
  void clear_script() { ints_.clear(); reals_.clear(); }

  // Every draw so far, as text, for tests that check the order of draws.
  struct Draw { bool real; double lo, hi, value; };
  const std::vector<Draw>& history() const { return history_; }
  void keep_history(bool on) { keep_ = on; if (!on) history_.clear(); }

 private:
  std::uint64_t next();
  std::uint64_t seed_ = 1, state_ = 1;
  std::deque<int> ints_;
  std::deque<float> reals_;
  std::vector<Draw> history_;
  bool keep_ = false;
};

}  // namespace eng
