#pragma once
// Scene objects: a transform hierarchy with names, activity and features.
#include <memory>
#include <string>
#include <vector>

#include "eng/handle.hpp"
#include "eng/math.hpp"

namespace eng {

class World;
class Feature;
class UiRect;
class Canvas;

class Node : public Tracked {
 public:
  Node(World& world, std::string name);
  ~Node() override;

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }

  // Tree. set_parent keeps the world position, rotation and scale; the child
  // goes last among its new siblings. Setting the current parent does nothing.
  Node* parent() const { return parent_; }
  void set_parent(Node* p);
  // Parent without keeping the world transform: the local values stay.
  // A child attached to an object that is being destroyed is destroyed with it;
  // a child of a dying object cannot be moved out of the dying tree (logged).
  void set_parent_local(Node* p);
  int child_count() const { return static_cast<int>(children_.size()); }
  Node* child(int i) const;
  const std::vector<Node*>& children() const { return children_; }
  Node* find_child(const std::string& name) const;  // direct children only
  Node* find_descendant(const std::string& name);   // depth first, this included
  int sibling_index() const;

  // Transform.
  Vec3 local_position() const { return lpos_; }
  void set_local_position(Vec3 p) { lpos_ = p; moved(); }
  Quat local_rotation() const { return lrot_; }
  void set_local_rotation(Quat q) { lrot_ = q; moved(); }
  Vec3 local_scale() const { return lscale_; }
  void set_local_scale(Vec3 s) { lscale_ = s; moved(); }
  void set_local_scale(float s) { lscale_ = Vec3(s); moved(); }

  Mat4 local_matrix() const;
  // Kept until this object or an ancestor moves.
  const Mat4& world_matrix() const;
  Vec3 position() const;
  void set_position(Vec3 world);
  // Like set_position, then nudges the local position by a few float steps to the
  // one whose world position comes nearest `world`: bit for bit on a root object
  // and, under a scaled or rotated parent, wherever such a local position exists.
  void place_at(Vec3 world);
  Quat rotation() const;
  void set_rotation(Quat world);
  Vec3 lossy_scale() const;  // world scale, ignoring skew
  void turn_local(Vec3 euler_degrees);  // about its own axes
  Vec3 to_world(Vec3 local_point) const;

  // Activity. An object is active only while it and all its ancestors are.
  bool active_flag() const { return active_; }
  void set_active(bool on);
  bool is_active() const {
    if (active_seen_ < 0) active_seen_ = active_ && (!parent_ || parent_->is_active());
    return active_seen_ != 0;
  }

  // Features.
  template <class T, class... A>
  T& add(A&&... args) {
    auto f = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *f;
    attach(std::move(f));
    return ref;
  }
  template <class T>
  T* find() const {  // first feature of type T on this object, active or not
    for (auto& f : features_)
      if (auto* t = dynamic_cast<T*>(f.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> find_all() const {
    std::vector<T*> out;
    for (auto& f : features_)
      if (auto* t = dynamic_cast<T*>(f.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* find_in_children() const;  // this object and its descendants, depth first
  const std::vector<std::unique_ptr<Feature>>& features() const { return features_; }

  // Deferred to the end of the frame; a second call does nothing.
  void destroy();
  bool dying() const { return dying_; }
  bool kept() const { return kept_; }

 private:
  friend class World;
  void attach(std::unique_ptr<Feature> f);
  void unlink_child(Node* c);
  bool may_move_to(Node* p) const;
  // Forget the kept world matrix (or activity) here and below. Kept values only ever sit
  // below kept values, so a walk stops at an object that keeps none.
  void moved() {
    if (world_kept_ || position_kept_) forget_world();
  }
  void forget_world();
  void forget_activity();
  bool in_canvas() const;  // this object or an ancestor carries a canvas

  World* world_;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  Vec3 lpos_{0.f};
  Quat lrot_{1.f, 0.f, 0.f, 0.f};
  Vec3 lscale_{1.f};
  bool active_ = true;
  bool dying_ = false;
  bool kept_ = false;
  // The first rectangle and canvas among the features, kept as they come: a feature stays
  // until its object goes.
  UiRect* rect_ = nullptr;
  Canvas* canvas_ = nullptr;
  mutable bool world_kept_ = false;
  mutable bool position_kept_ = false;  // position_ holds position() (below a parent)
  mutable Vec3 position_{0.f};
  mutable signed char active_seen_ = -1;  // is_active() while it holds: 1 or 0; -1 not known
  mutable Mat4 world_m_{1.f};
  std::vector<std::unique_ptr<Feature>> features_;
};

template <>
inline UiRect* Node::find<UiRect>() const {
  return rect_;
}
template <>
inline Canvas* Node::find<Canvas>() const {
  return canvas_;
}

template <class T>
T* Node::find_in_children() const {
  if (auto* t = find<T>()) return t;
  for (Node* c : children_)
    if (auto* t = c->find_in_children<T>()) return t;
  return nullptr;
}

}  // namespace eng
