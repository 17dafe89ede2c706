/*
 * Looks up scene references and passes a missing one to the world's error report, with seen_
 * holding the keys already reported.
 */
#include "common/missing_refs.hpp"

#include "eng/world.hpp"

namespace ludo {

eng::Node* MissingRefs::child(const eng::Feature& who, const eng::Node& n, int i) {
  if (eng::Node* c = n.child(i)) return c;
  report(who, "child " + std::to_string(i) + " of " + n.name());
  return nullptr;
}

void MissingRefs::report(const eng::Feature& who, const std::string& what) {
  report_once(who.world(), what, who.node().name() + " " + who.kind(), "missing " + what);
}

void MissingRefs::report_once(eng::World& w, const std::string& key, const std::string& where,
                              const std::string& what) {
  // The insert both tests and marks the key, so a repeated miss stays silent.
  if (seen_.insert(key).second) w.report_error(where, what);
}

}  // namespace ludo
