#pragma once
// Tweens of a transform toward a target. A newer tween of the same property
// on the same object replaces the older; the last update lands on the target.
#include <vector>

#include "eng/handle.hpp"
#include "eng/math.hpp"

namespace eng {

class Node;
class Clock;

enum class Ease { Linear, OutQuad };

class Tweener {
 public:
  explicit Tweener(const Clock& c) : clock_(c) {}
  void move_to(Node& n, Vec3 world_target, float seconds);
  void scale_to(Node& n, float uniform, float seconds);    // local scale
  void turn_to(Node& n, Vec3 euler_deg, float seconds);    // world rotation, the shortest way
  void update();
  void drop_all() { tweens_.clear(); }
  void drop(const Node& n);
  std::size_t running() const { return tweens_.size(); }
  Ease ease = Ease::OutQuad;

  // Every tween started, for tests.
  struct Started { enum Prop { Move, Scale, Turn } prop; const Node* node; Vec3 target; float seconds; };
  const std::vector<Started>& started() const { return started_; }
  void clear_started() { started_.clear(); }

 private:
  struct Tween {
    Ref<Node> node;
    Started::Prop prop;
    Vec3 from_v, to_v;
    Quat from_q, to_q;
    double begin;
    float seconds;
    std::uint64_t made_in_frame;
  };
  void add(Tween t);
  const Clock& clock_;
  std::vector<Tween> tweens_;
  std::vector<Started> started_;
};

}  // namespace eng
