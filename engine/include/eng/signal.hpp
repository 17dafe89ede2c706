#pragma once
// A list of listeners called in the order they were added; duplicates are kept.
#include <functional>
#include <vector>

namespace eng {

template <class... A>
class Signal {
 public:
  using Fn = std::function<void(A...)>;
  void add(Fn f) { fns_.push_back(std::move(f)); }
  void clear() { fns_.clear(); }
  std::size_t size() const { return fns_.size(); }
  void emit(A... a) const {
    // Copy so that a listener may add listeners without breaking the walk.
    auto fns = fns_;
    for (auto& f : fns) f(a...);
  }

 private:
  std::vector<Fn> fns_;
};

}  // namespace eng
