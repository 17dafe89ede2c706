/*
 * Implements the scene tree: parent links, local transforms, active flags and attached features.
 * Local values are the stored truth; world matrix, world position and activity are cached and
 * dropped down the subtree when something above changes. Structural changes are reported to the
 * World, which runs script notices, so a node finishes its own update before it reports.
 * Destruction is only requested here and carried out by the World.
 */
#include "eng/node.hpp"

#include <algorithm>
#include <cmath>

#include "eng/feature.hpp"
#include "eng/world.hpp"

namespace eng {

Node::Node(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Node::~Node() {
  cut_lifeline();
  features_.clear();
}

Node* Node::child(int i) const {
  if (i < 0 || i >= child_count()) return nullptr;
  return children_[static_cast<std::size_t>(i)];
}

Node* Node::find_child(const std::string& name) const {
  for (Node* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

Node* Node::find_descendant(const std::string& name) {
  if (name_ == name) return this;
  for (Node* c : children_)
    if (Node* f = c->find_descendant(name)) return f;
  return nullptr;
}

// A root has no sibling list, so it reports 0.
int Node::sibling_index() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Node::unlink_child(Node* c) {
  children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

// Refuses the current parent, the node itself and its own descendants, so a false result can
// simply mean there is nothing to do.
bool Node::may_move_to(Node* p) const {
  if (p == parent_) return false;
  for (Node* a = p; a; a = a->parent_)
    if (a == this) return false;  // would make a loop
  // A child goes with its dying parent; it cannot be taken out of the tree.
  if (dying_ && parent_ && parent_->dying_ && !(p && p->dying_)) {
    world_->report_error(name_, "cannot leave a parent that is being destroyed");
    return false;
  }
  return true;
}

void Node::set_parent_local(Node* p) {
  if (!may_move_to(p)) return;
  Node* old = parent_;
  if (p && p->dying_ && !dying_) {  // attached to a dying tree: it dies with it
    std::vector<Node*> stack{this};
    while (!stack.empty()) {
      Node* c = stack.back();
      stack.pop_back();
      c->dying_ = true;
      for (Node* ch : c->children_) stack.push_back(ch);
    }
  }
  // Activity depends on the ancestors, so it is read before the link changes and compared again at
  // the end.
  bool was_active = is_active();
  world_->tree_changed();
  if (in_canvas() || (p && p->in_canvas())) world_->ui_changed();
  if (old) old->unlink_child(this);
  parent_ = p;
  // The caches were computed through the old parent, so both are dropped once parent_ is set and
  // before is_active() is asked again.
  forget_world();
  forget_activity();
  if (p) p->children_.push_back(this);
  // Both child lists are complete by now; the notices may run script code that walks the tree.
  if (old) world_->children_changed(old);
  if (p) world_->children_changed(p);
  if (was_active != is_active()) world_->activity_changed(*this);
}

void Node::set_parent(Node* p) {
  if (!may_move_to(p)) return;
  // The world pose is taken before any local value is overwritten, then re-expressed in the new
  // parent's space.
  Vec3 wpos = position();
  Quat wrot = rotation();
  Vec3 wscale = lossy_scale();
  if (p) {
    Mat4 inv = glm::inverse(p->world_matrix());
    Vec3 lp = Vec3(inv * Vec4(wpos, 1.f));
    Quat lr = glm::inverse(p->rotation()) * wrot;
    Vec3 ps = p->lossy_scale();
    // A parent flattened to zero on an axis cannot be divided out, so the local scale there
    // becomes 0.
    Vec3 ls(ps.x != 0 ? wscale.x / ps.x : 0.f, ps.y != 0 ? wscale.y / ps.y : 0.f,
            ps.z != 0 ? wscale.z / ps.z : 0.f);
    lpos_ = lp;
    lrot_ = lr;
    lscale_ = ls;
  } else {
    lpos_ = wpos;
    lrot_ = wrot;
    lscale_ = wscale;
  }
  moved();
  set_parent_local(p);
}

Mat4 Node::local_matrix() const { return trs(lpos_, lrot_, lscale_); }

const Mat4& Node::world_matrix() const {
  // Computed on demand; the recursion fills the ancestors' matrices on the way.
  if (!world_kept_) {
    world_m_ = parent_ ? parent_->world_matrix() * local_matrix() : local_matrix();
    world_kept_ = true;
  }
  return world_m_;
}

void Node::forget_world() {
  world_kept_ = false;
  position_kept_ = false;
  // Filling either cache first fills the parent's matrix, so a child that keeps nothing has
  // nothing kept below it and the walk can stop there.
  for (Node* c : children_)
    if (c->world_kept_ || c->position_kept_) c->forget_world();
}

void Node::forget_activity() {
  // Minus one marks the activity as unknown; children already unknown are not descended into.
  active_seen_ = -1;
  for (Node* c : children_)
    if (c->active_seen_ >= 0) c->forget_activity();
}

bool Node::in_canvas() const {
  for (const Node* a = this; a; a = a->parent_)
    if (a->canvas_) return true;
  return false;
}

Vec3 Node::position() const {
  if (!parent_) return lpos_;
  if (!position_kept_) {
    position_ = Vec3(parent_->world_matrix() * Vec4(lpos_, 1.f));
    position_kept_ = true;
  }
  return position_;
}

void Node::set_position(Vec3 w) {
  moved();
  if (!parent_) {
    lpos_ = w;
    return;
  }
  lpos_ = Vec3(glm::inverse(parent_->world_matrix()) * Vec4(w, 1.f));
}

// Going through the inverse matrix rounds, so position() may miss w by a few float steps. This
// searches the neighbouring local values for the one that lands closest.
void Node::place_at(Vec3 w) {
  set_position(w);
  if (!parent_) return;
  const Mat4 m = parent_->world_matrix();
  auto miss = [&](Vec3 lp) {
    Vec3 d = Vec3(m * Vec4(lp, 1.f)) - w;
    // Summed in double, so that tiny misses still compare correctly.
    return double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z;
  };
  auto step = [](float v, int k) {
    for (; k > 0; --k) v = std::nextafter(v, INFINITY);
    for (; k < 0; ++k) v = std::nextafter(v, -INFINITY);
    return v;
  };
  Vec3 best = lpos_;
  double best_miss = miss(best);
  constexpr int kReach = 2;  // float steps each way on each axis
  // Each round tries 5 x 5 x 5 = 125 candidates around the best so far, at most 500 in all, and an
  // exact hit ends the search.
  for (int round = 0; round < 4 && best_miss > 0; ++round) {
    Vec3 centre = best;
    for (int dx = -kReach; dx <= kReach; ++dx)
      for (int dy = -kReach; dy <= kReach; ++dy)
        for (int dz = -kReach; dz <= kReach; ++dz) {
          Vec3 c(step(centre.x, dx), step(centre.y, dy), step(centre.z, dz));
          if (double e = miss(c); e < best_miss) best = c, best_miss = e;
        }
    if (best == centre) break;
  }
  lpos_ = best;
  moved();
}

Quat Node::rotation() const {
  Quat q = lrot_;
  // Each ancestor's turn goes on the left, because it applies after the turns below it.
  for (Node* a = parent_; a; a = a->parent_) q = a->lrot_ * q;
  return q;
}

void Node::set_rotation(Quat w) {
  lrot_ = parent_ ? glm::inverse(parent_->rotation()) * w : w;
  moved();
}

// Multiplies scales axis by axis and ignores rotations between them: parent (2,1,1) and child
// (1,3,1) give (2,3,1), even if the child is turned.
Vec3 Node::lossy_scale() const {
  Vec3 s = lscale_;
  for (Node* a = parent_; a; a = a->parent_) s *= a->lscale_;
  return s;
}

void Node::turn_local(Vec3 euler_degrees) {
  // Multiplying on the right turns about the node's own axes, not the parent's.
  lrot_ = lrot_ * euler_deg(euler_degrees);
  moved();
}

Vec3 Node::to_world(Vec3 p) const { return Vec3(world_matrix() * Vec4(p, 1.f)); }

void Node::set_active(bool on) {
  if (on == active_) return;
  bool before = is_active();
  active_ = on;
  forget_activity();
  world_->tree_changed();
  if (in_canvas()) world_->ui_changed();
  // Under an inactive parent the flag changes but the effective activity does not, so no notice is
  // sent.
  if (before != is_active()) world_->activity_changed(*this);
}

void Node::attach(std::unique_ptr<Feature> f) {
  // The back link must be set before feature_added(), which asks the feature for its node and may
  // run script hooks.
  f->node_ = this;
  Feature* raw = f.get();
  features_.push_back(std::move(f));
  world_->feature_added(*raw);
}

void Node::destroy() { world_->mark_destroy(*this); }

}  // namespace eng
