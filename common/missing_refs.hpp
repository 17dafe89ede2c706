#pragma once
// Scene references a component needs: a missing one skips the work that needs it and is
// reported once per component and reference.
#include <set>
#include <string>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/node.hpp"

namespace eng {
class World;
}

namespace ludo {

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
  // Reports `what` at `where` to w the first time `key` is missed.
  void report_once(eng::World& w, const std::string& key, const std::string& where, const std::string& what);
  bool reported(const std::string& key) const { return seen_.count(key) != 0; }

 private:
  std::set<std::string> seen_;
};

}  // namespace ludo
