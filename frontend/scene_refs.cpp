/*
 * Looks up children and reports each missing name once per MissingRefs object: inserting a
 * repeated name into the set fails, which ends report() early.
 */
#include "frontend/scene_refs.hpp"

#include "eng/world.hpp"

namespace ludo {

eng::Node* MissingRefs::child(const eng::Feature& who, const eng::Node& n, int i) {
  if (eng::Node* c = n.child(i)) return c;
  report(who, "child " + std::to_string(i) + " of " + n.name());
  return nullptr;
}

void MissingRefs::report(const eng::Feature& who, const std::string& what) {
  if (!seen_.insert(what).second) return;
  who.world().report_error(who.node().name() + " " + who.kind(), "missing " + what);
}

}  // namespace ludo
