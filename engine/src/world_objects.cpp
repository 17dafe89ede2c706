/*
 * Creates and frees the world's objects, and keeps the lists of their features in step with them.
 * Scripts hear of creation and activation here when an object is added or switched on outside a
 * build; the rest is left to settle. Destruction takes two stages: mark_destroy flags a subtree
 * and queues its top, and apply_destroys frees it at the end of the frame through free_trees.
 * Because notices run game code that can change the world, walks around them use Ref copies or
 * gather again.
 */
#include "eng/world.hpp"

#include <algorithm>
#include <unordered_set>

#include "eng/touch.hpp"
#include "eng/ui.hpp"
#include "world_internal.hpp"

namespace eng {

Node& World::make(std::string name, Node* parent) {
  features_changed();
  nodes_.push_back(std::make_unique<Node>(*this, std::move(name)));
  Node& n = *nodes_.back();
  if (parent) n.set_parent_local(parent);
  return n;
}

Node* World::find(std::string_view name) const {
  for (auto& n : nodes_)
    if (n->name() == name && !n->dying()) return n.get();
  return nullptr;
}

std::vector<Node*> World::roots() const {
  std::vector<Node*> out;
  for (auto& n : nodes_)
    if (!n->parent()) out.push_back(n.get());
  return out;
}

Camera* World::main_camera() const {
  gather_features(nodes_, feature_rev_, cameras_, camera_rev_);
  for (Camera* c : cameras_)
    if (c->main && c->node().is_active()) return c;
  // Without an active main camera the first one gathered serves, even if it is inactive. Null
  // means there is no camera at all.
  return cameras_.empty() ? nullptr : cameras_.front();
}

void World::feature_added(Feature& f) {
  features_changed();
  Node& n = f.node();
  if (auto* c = dynamic_cast<Canvas*>(&f); c && !n.canvas_) n.canvas_ = c;
  if (auto* r = dynamic_cast<UiRect*>(&f); r && !n.rect_) n.rect_ = r;
  if (auto* t = dynamic_cast<TrailView*>(&f)) trails_.push_back(t);
  if (auto* b = dynamic_cast<BoxArea*>(&f)) boxes_.push_back(b);
  if (auto* s = dynamic_cast<Script*>(&f)) {
    scripts_.push_back(s);
    ++scripts_rev_;
    lifecycle_dirty_ = true;
    if (!building_ && !s->node().dying() && s->node().is_active()) {
      // Set before the call, so that a settle or activity change from within it does not create
      // the script twice. The start is left to settle.
      s->created_ = true;
      guarded(s, "creation", [&] { s->created(); });
      s->live_ = true;
      guarded(s, "activation", [&] { s->activated(); });
    }
  }
  if (dynamic_cast<Canvas*>(&f)) place_canvas(f.node());
  if (auto* r = dynamic_cast<UiRect*>(&f); r && !building_) r->layout();
}

void World::forget_features(Node& n) {
  for (auto& f : n.features_) {
    std::erase(trails_, f.get());
    std::erase(boxes_, f.get());
    if (auto* s = dynamic_cast<Script*>(f.get())) forget_script(s);
  }
}

void World::forget_script(Script* s) {
  // The slot is emptied, not erased: settle and each_live_script walk scripts_ by index, and a
  // shift would make them skip a script. apply_destroys closes the holes at the end of the frame.
  for (auto& p : scripts_)
    if (p == s) p = nullptr;
  scripts_holes_ = true;
  // A walk in progress (a scene opened from a notice) skips it.
  for (PhaseList& pl : phases_) std::replace(pl.scripts.begin(), pl.scripts.end(), s, static_cast<Script*>(nullptr));
  ++scripts_rev_;
  stop_routines(*s);
}

void World::activity_changed(Node& n) {
  lifecycle_dirty_ = true;
  if (building_ || in_teardown_) return;
  // Gathered first and called afterwards, so every creation comes before any activation and the
  // notices cannot upset the walk over children. A script switched off and on again is activated
  // anew but not created twice.
  std::vector<Ref<Script>> now_on;
  std::vector<Node*> stack{&n};
  while (!stack.empty()) {
    Node* c = stack.back();
    stack.pop_back();
    bool on = c->is_active() && !c->dying_;
    for (auto& f : c->features_)
      if (auto* s = dynamic_cast<Script*>(f.get())) {
        if (!on)
          s->live_ = false;
        else if (!s->live_)
          now_on.emplace_back(s);
      }
    for (Node* ch : c->children_) stack.push_back(ch);
  }
  for (auto& ref : now_on)
    if (Script* s = ref.get(); s && !s->created_ && !s->node().dying()) {
      s->created_ = true;
      guarded(s, "creation", [&] { s->created(); });
    }
  for (auto& ref : now_on)
    if (Script* s = ref.get(); s && !s->live_ && !s->node().dying() && s->node().is_active()) {
      s->live_ = true;
      guarded(s, "activation", [&] { s->activated(); });
    }
}

void World::children_changed(Node* parent) {
  if (building_ || in_teardown_ || !parent || parent->dying_ || !parent->is_active()) return;
  for (auto& ref : scripts_on(*parent))
    if (Script* s = ref.get(); s && s->created_) guarded(s, "children change", [&] { s->children_changed(); });
}

std::vector<Ref<Script>> World::scripts_on(const Node& n) {
  std::vector<Ref<Script>> out;
  for (auto& f : n.features_)
    if (auto* s = dynamic_cast<Script*>(f.get())) out.emplace_back(s);
  return out;
}

bool World::listening(const Script* s) {
  return s && s->created_ && s->enabled() && !s->node().dying() && s->node().is_active();
}

void World::mark_destroy(Node& n) {
  // Stops a second entry for an object already inside a marked subtree. If a child is marked first
  // and its parent later, both are queued, and the child is freed before the parent.
  if (n.dying_) return;
  std::vector<Node*> stack{&n};
  while (!stack.empty()) {
    Node* c = stack.back();
    stack.pop_back();
    c->dying_ = true;
    for (Node* ch : c->children_) stack.push_back(ch);
  }
  destroy_queue_.emplace_back(&n);
}

void World::free_node(Node* n, bool notify_parent) { free_trees({n}, false, notify_parent); }

void World::free_trees(const std::vector<Node*>& tops, bool script_order, bool notify_parents) {
  features_changed();
  auto gather = [&] {
    std::vector<Node*> all;
    std::unordered_set<Node*> seen;
    for (Node* t : tops) {
      std::vector<Node*> stack{t};
      while (!stack.empty()) {
        Node* c = stack.back();
        stack.pop_back();
        if (!seen.insert(c).second) continue;
        all.push_back(c);
        for (Node* ch : c->children_) stack.push_back(ch);
      }
    }
    return all;
  };
  std::unordered_set<Node*> told;
  auto tell = [&](Node* c) {
    if (!told.insert(c).second) return;
    tweens_.drop(*c);
    for (auto& ref : scripts_on(*c))
      if (Script* s = ref.get(); s && s->created_) guarded(s, "destruction", [&] { s->destroying(); });
  };
  std::vector<Node*> all = gather();
  if (script_order) {
    // A scene's objects hear of their end in the order their scripts came.
    std::unordered_set<Node*> first(all.begin(), all.end());
    std::vector<Ref<Script>> scripts;
    for (Script* s : scripts_)
      if (s && first.count(&s->node())) scripts.emplace_back(s);
    for (Node* c : all) tweens_.drop(*c);
    for (auto& ref : scripts)
      if (Script* s = ref.get(); s && s->created_) guarded(s, "destruction", [&] { s->destroying(); });
    // These have had their notices above, so the loop below tells only objects that joined since.
    told = std::move(first);
  }
  // Objects attached to the dying trees by these notices go with them.
  for (bool more = true; more;) {
    // Suppose a notice attaches a new object: the next pass finds and tells it, and the pass after
    // that finds nobody new and ends the loop. The last gather is therefore the full set to free.
    all = gather();
    more = false;
    for (Node* c : all)
      if (!told.count(c)) {
        tell(c);
        more = true;
      }
  }
  std::unordered_set<Node*> gone(all.begin(), all.end());
  std::vector<Node*> parents;
  for (Node* c : all) {
    // Must come before the erase from nodes_, while the features still exist and their addresses
    // can be taken out of the world's lists.
    forget_features(*c);
    if (c->parent_ && !gone.count(c->parent_)) {
      c->parent_->unlink_child(c);
      if (std::find(parents.begin(), parents.end(), c->parent_) == parents.end()) parents.push_back(c->parent_);
      c->parent_ = nullptr;
      c->forget_world();
      c->forget_activity();
    }
  }
  std::erase_if(nodes_, [&](const std::unique_ptr<Node>& p) { return gone.count(p.get()) != 0; });
  // Needed a second time: the notices may have gathered feature lists again since the first call,
  // with pointers to features that are now freed.
  features_changed();
  if (notify_parents)
    for (Node* p : parents) children_changed(p);
}

void World::apply_destroys() {
  while (!destroy_queue_.empty()) {
    // Notices sent while freeing may mark more objects. They land in the emptied queue, not in the
    // one being walked, and the outer loop takes them in its next round.
    auto q = std::move(destroy_queue_);
    destroy_queue_.clear();
    for (auto& ref : q)
      if (Node* n = ref.get()) free_node(n, true);
  }
  if (scripts_holes_) std::erase(scripts_, nullptr);
  scripts_holes_ = false;
  drop_dead_routines();
}

}  // namespace eng
