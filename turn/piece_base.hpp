#pragma once
// What every playing piece has, whatever its board set: its place on the path,
// the chosen flag, its tap target and its object tree.
#include <cstdint>
#include <initializer_list>

#include "common/types.hpp"
#include "eng/feature.hpp"
#include "eng/node.hpp"
#include "eng/touch.hpp"
#include "turn/board_set.hpp"

namespace ludo {

// A class's row; its home index and tap target follow from its board set.
struct PieceTraits {
  const char* name;  // the class name
  BoardSet set;
  Colour colour;
  constexpr std::uint8_t home() const { return home_index(set); }
  constexpr PieceCollider collider() const { return piece_collider_of(set); }
};

constexpr PieceTraits piece_row(const char* name, BoardSet set, Colour colour) { return {name, set, colour}; }

// The piece object tree, by child index:
//   piece ─ 0 sprite root `z` ─┬ 0 ring
//                              ├ 1 `z1` ─┬ 0 trail
//                              │         ├ 1 `z11` ─ 0 `z110`
//                              │         └ 2 `z12`
//                              └ 2 label holder ─ 0 remaining-steps label (sets 2n, 2s)
// Each accessor returns null when the tree lacks that child.
namespace tree {
// The object at a path of child indices below n, or null.
inline eng::Node* at(const eng::Node& n, std::initializer_list<int> path) {
  const eng::Node* c = &n;
  for (int i : path)
    if (!(c = c->child(i))) return nullptr;
  return const_cast<eng::Node*>(c);
}
inline eng::Node* sprite_root(const eng::Node& piece) { return at(piece, {0}); }
inline eng::Node* ring(const eng::Node& piece) { return at(piece, {0, 0}); }
inline eng::Node* z1(const eng::Node& piece) { return at(piece, {0, 1}); }
inline eng::Node* trail(const eng::Node& piece) { return at(piece, {0, 1, 0}); }
inline eng::Node* z11(const eng::Node& piece) { return at(piece, {0, 1, 1}); }
inline eng::Node* z12(const eng::Node& piece) { return at(piece, {0, 1, 2}); }
inline eng::Node* z110(const eng::Node& piece) { return at(piece, {0, 1, 1, 0}); }
inline eng::Node* steps_label(const eng::Node& piece) { return at(piece, {0, 2, 0}); }
}  // namespace tree

// The tap target of a piece object, of the given kind.
inline eng::Collider* piece_collider(const eng::Node& piece, PieceCollider kind) {
  if (kind == PieceCollider::Box) return piece.find<eng::BoxArea>();
  return piece.find<eng::CircleArea>();
}

// Base of every piece class. The board sets add their steps in their own
// classes; the turn engine reads and writes only what is declared here.
class PieceBase : public eng::Script {
 public:
  explicit PieceBase(const PieceTraits& t) : traits_(&t) {}
  const char* kind() const override { return traits_->name; }
  const PieceTraits& traits() const { return *traits_; }
  Colour colour() const { return traits_->colour; }
  std::uint8_t home() const { return traits_->home(); }

  eng::Collider* collider() const { return piece_collider(node(), traits_->collider()); }

  // Path index: 0 in the yard or on the yard exit point, 1 the start square, home() = home.
  std::uint8_t cwaypt = 0;
  // The piece is to move by the rolled value.
  bool amichose = false;

  // What blue piece 1 says of blue on the sets whose dice reads "blue has finished"
  // off a field of that piece (`my228` on set 2, `my24` on set 2s).
  virtual bool blue_mark() const { return false; }

 private:
  const PieceTraits* traits_;
};

// The piece class of board set s and colour c on a piece object, or null.
inline PieceBase* piece_of(const eng::Node& piece, BoardSet s, Colour c) {
  for (auto& f : piece.features())
    if (auto* p = dynamic_cast<PieceBase*>(f.get()); p && p->traits().set == s && p->colour() == c) return p;
  return nullptr;
}

}  // namespace ludo
