#pragma once
// What the world_*.cpp files share: the time slack, the feature lists and the guarded
// calls into scripts.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <numeric>
#include <vector>

#include "eng/world.hpp"

namespace eng {

constexpr double kTimeEpsilon = 1e-9;

// Every feature of type T in object order, gathered again when rev is behind the features.
template <class T>
void gather_features(const std::vector<std::unique_ptr<Node>>& nodes, std::uint64_t now, std::vector<T*>& out,
                     std::uint64_t& rev) {
  if (rev == now) return;
  rev = now;
  out.clear();
  for (auto& n : nodes)
    for (auto& f : n->features())
      if (auto* t = dynamic_cast<T*>(f.get())) out.push_back(t);
}

template <class F>
void World::guarded(Script* s, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    report_error(s->node().name() + " " + what, e.what());
  } catch (...) {
    report_error(s->node().name() + " " + what, "unknown error");
  }
}

template <class F>
void World::each_live_script(unsigned char phase, F&& f) {
  auto live = [](Script* s) {
    return s && s->started_ && s->enabled() && !s->node().dying() && s->node().is_active();
  };
  if (order_ == CallOrder::Stable) {
    PhaseList& pl = phases_[phase == Script::kIdleStep ? 0 : phase == Script::kIdleFrame ? 1 : 2];
    if (pl.rev != scripts_rev_) {
      pl.rev = scripts_rev_;
      pl.scripts.clear();
      for (Script* s : scripts_)
        if (s && !(s->idle_ & phase)) pl.scripts.push_back(s);
    }
    // Scripts added meanwhile wait for their start; the list is not rebuilt during the walk.
    bool found_idle = false;
    for (std::size_t i = 0, count = pl.scripts.size(); i < count; ++i) {
      Script* s = pl.scripts[i];
      if (!live(s)) continue;
      f(s);
      found_idle |= (s->idle_ & phase) != 0;
    }
    if (found_idle) std::erase_if(pl.scripts, [&](Script* s) { return s && (s->idle_ & phase); });
    return;
  }
  std::size_t count = scripts_.size();  // scripts added meanwhile wait for their start
  std::vector<std::size_t> idx(count);
  std::iota(idx.begin(), idx.end(), 0);
  if (order_ == CallOrder::Reversed) std::reverse(idx.begin(), idx.end());
  if (order_ == CallOrder::Shuffled) {
    Random r(order_seed_ ^ clock_.frame());
    for (std::size_t i = count; i > 1; --i)
      std::swap(idx[i - 1], idx[static_cast<std::size_t>(r.int_between(0, static_cast<int>(i)))]);
  }
  for (std::size_t i : idx)
    if (Script* s = scripts_[i]; live(s)) f(s);
}

}  // namespace eng
