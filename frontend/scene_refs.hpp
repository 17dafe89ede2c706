#pragma once
// Scene references of the board and screen extras: a missing one skips the
// write that needs it and is reported once per component and name.
#include <set>
#include <string>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/node.hpp"

namespace ludo {

// The world position of n, without the matrix product for an object at the root.
inline eng::Vec3 world_position(const eng::Node& n) { return n.parent() ? n.position() : n.local_position(); }

class MissingRefs {
 public:
  // The object or feature behind r; null after reporting `what` (once) for `who`.
  template <class T>
  T* need(const eng::Feature& who, const eng::Ref<T>& r, const char* what) {
    if (T* p = r.get()) return p;
    report(who, what);
    return nullptr;
  }
  // Child i of n, or null after reporting it once.
  eng::Node* child(const eng::Feature& who, const eng::Node& n, int i);
  void report(const eng::Feature& who, const std::string& what);
  bool reported(const std::string& what) const { return seen_.count(what) != 0; }

 private:
  std::set<std::string> seen_;
};

}  // namespace ludo
