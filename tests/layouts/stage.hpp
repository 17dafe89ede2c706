#pragma once
// A tiny scene for the square layouts: one square under a shifted board and
// pieces with the full object tree (a sprite on every layer), headless.
#include <string>
#include <vector>

#include "eng/world.hpp"
#include "layouts/square_layout.hpp"

namespace layoutfx {

struct Stage {
  eng::HeadlessBackend backend;
  eng::World world{backend};
  eng::Node* board = nullptr;
  eng::Node* square = nullptr;
  ludo::SquareLayout* layout = nullptr;
  std::vector<eng::Node*> pieces;

  explicit Stage(ludo::LayoutKind kind, eng::Vec3 square_at = {1.5f, -2.25f, 0.5f}) {
    world.add_scene("stage", [](eng::World& w) { w.make("camera").add<eng::Camera>(); });
    world.open_scene("stage");
    frame();
    board = &world.make("board");
    board->set_position({0.25f, 0.5f, 0.f});
    square = &world.make("square", board);
    square->set_position(square_at);
    layout = &ludo::add_layout(*square, kind);
  }

  void frame() { world.run_frame(1.0 / 60, 1); }

  // A piece standing on the square, not yet its child; pieces are smaller than
  // their squares and their sprite roots start at a recognisable mark.
  eng::Node& make_piece() {
    auto& p = world.make("p" + std::to_string(pieces.size()));
    p.set_position(square->position());
    p.set_local_scale(0.4f);
    auto sprite = [](eng::Node& n, int order) { n.add<eng::SpriteView>("piece", eng::Vec2(1.f), order); };
    auto& z = world.make("z", &p);
    sprite(z, 1);
    z.set_local_position(mark_position);
    z.set_local_scale(mark_scale);
    sprite(world.make("ring", &z), 0);
    auto& z1 = world.make("z1", &z);
    sprite(z1, 2);
    world.make("trail", &z1);
    auto& z11 = world.make("z11", &z1);
    sprite(z11, 3);
    sprite(world.make("z12", &z1), 3);
    sprite(world.make("z110", &z11), 4);
    pieces.push_back(&p);
    return p;
  }
  // n new pieces arriving one after another.
  void arrive(int n) {
    for (int i = 0; i < n; ++i) make_piece().set_parent(square);
  }

  static constexpr eng::Vec3 mark_position{7.f, 8.f, 9.f};
  static constexpr float mark_scale = 3.f;
};

inline eng::Node& root_of(eng::Node& piece) { return *piece.child(0); }
// Drawing orders of the sprite root, z1, z11, z12 and z110.
inline std::vector<int> orders_of(eng::Node& piece) {
  std::vector<int> out;
  for (const char* name : {"z", "z1", "z11", "z12", "z110"})
    out.push_back(piece.find_descendant(name)->find<eng::SpriteView>()->order());
  return out;
}

}  // namespace layoutfx
