/*
 * Spreads the sprites of the pieces that share a square, one child after another. Each layout is a
 * set of constants naming its table, coordinate space, drawing orders and trigger; placement turns
 * the table, the count and a child's index into an offset and scale, and spread_children writes
 * these to the sprite root and its layers. The traits refer to the tables through spans and own no
 * copy, so the tables must live as long as the program. add_layout attaches the component that
 * carries the chosen traits.
 */
#include "layouts/square_layout.hpp"

#include "eng/view.hpp"
#include "turn/piece_base.hpp"

namespace ludo {
namespace {

// World-space rows (x offsets in world units), shared by waypoint and waypointfek.
constexpr std::array<SpreadRow, 16> world_rows = {{
    {0.7f, 0.f, {0.f}},
    {0.65f, 0.f, {-0.1f, 0.1f}},
    {0.6f, 0.f, {-0.21f, 0.f, 0.21f}},
    {0.6f, 0.f, {-0.25f, -0.07f, 0.09f, 0.25f}},
    {0.5f, 0.f, {-0.3f, -0.14f, 0.02f, 0.18f, 0.3f}},
    {0.45f, 0.f, {-0.33f, -0.2f, -0.06f, 0.07f, 0.2f, 0.33f}},
    {0.42f, 0.f, {-0.35f, -0.24f, -0.12f, 0.f, 0.12f, 0.24f, 0.35f}},
    {0.4f, 0.f, {-0.38f, -0.26f, -0.15f, -0.03f, 0.06f, 0.15f, 0.24f, 0.35f}},
    {0.35f, 0.f, {-0.38f, -0.28f, -0.17f, -0.06f, 0.04f, 0.13f, 0.22f, 0.3f, 0.38f}},
    {0.3f, 0.f, {-0.4f, -0.31f, -0.22f, -0.13f, -0.05f, 0.03f, 0.12f, 0.2f, 0.3f, 0.4f}},
    {0.25f, 0.f, {-0.37f, -0.3f, -0.22f, -0.15f, -0.07f, 0.f, 0.07f, 0.15f, 0.22f, 0.3f, 0.37f}},
    {0.25f, 0.f, {-0.37f, -0.3f, -0.23f, -0.17f, -0.1f, -0.04f, 0.03f, 0.1f, 0.17f, 0.23f, 0.3f, 0.37f}},
    {0.25f, 0.f, {-0.37f, -0.3f, -0.23f, -0.17f, -0.1f, -0.04f, 0.03f, 0.1f, 0.16f, 0.21f, 0.27f, 0.32f, 0.37f}},
    {0.25f, 0.f, {-0.37f, -0.31f, -0.25f, -0.18f, -0.11f, -0.05f, 0.f, 0.07f, 0.13f, 0.19f, 0.24f, 0.29f, 0.33f, 0.37f}},
    {0.25f, 0.f,
     {-0.37f, -0.32f, -0.27f, -0.22f, -0.16f, -0.1f, -0.05f, 0.f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.37f}},
    {0.25f, 0.f,
     {-0.37f, -0.32f, -0.27f, -0.22f, -0.16f, -0.1f, -0.05f, 0.f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.29f, 0.33f,
      0.37f}},
}};

// Local rows of waypt4 (in the piece's own units).
constexpr std::array<SpreadRow, 16> local_rows = {{
    {1.2f, 0.f, {0.f}},
    {1.25f, 0.f, {-0.15f, 0.17f}},
    {1.1f, 0.f, {-0.32f, 0.f, 0.22f}},
    {1.2f, 0.f, {-0.3f, -0.1f, 0.1f, 0.25f}},
    {1.1f, 0.f, {-0.35f, -0.2f, 0.f, 0.15f, 0.3f}},
    {1.1f, -0.15f, {-0.4f, -0.25f, -0.1f, 0.05f, 0.22f, 0.36f}},
    {1.f, -0.15f, {-0.42f, -0.275f, -0.135f, 0.f, 0.135f, 0.275f, 0.375f}},
    {1.f, -0.15f, {-0.44f, -0.32f, -0.19f, -0.05f, 0.05f, 0.19f, 0.3f, 0.4f}},
    {0.8f, -0.1f, {-0.47f, -0.37f, -0.25f, -0.15f, -0.05f, 0.08f, 0.2f, 0.32f, 0.42f}},
    {0.6f, -0.05f, {-0.5f, -0.4f, -0.3f, -0.2f, -0.1f, 0.f, 0.1f, 0.2f, 0.33f, 0.45f}},
    {0.6f, -0.05f, {-0.5f, -0.4f, -0.3f, -0.2f, -0.1f, 0.f, 0.1f, 0.2f, 0.3f, 0.4f, 0.48f}},
    {0.6f, -0.05f, {-0.52f, -0.43f, -0.33f, -0.25f, -0.15f, -0.05f, 0.05f, 0.13f, 0.23f, 0.32f, 0.4f, 0.47f}},
    {0.5f, -0.05f, {-0.54f, -0.46f, -0.4f, -0.3f, -0.22f, -0.14f, -0.05f, 0.04f, 0.13f, 0.22f, 0.32f, 0.4f, 0.5f}},
    {0.5f, -0.05f,
     {-0.54f, -0.46f, -0.4f, -0.33f, -0.25f, -0.18f, -0.1f, 0.f, 0.1f, 0.18f, 0.25f, 0.33f, 0.4f, 0.5f}},
    {0.5f, -0.05f,
     {-0.54f, -0.46f, -0.4f, -0.33f, -0.25f, -0.18f, -0.1f, -0.025f, 0.05f, 0.125f, 0.2f, 0.3f, 0.36f, 0.44f,
      0.5f}},
    {0.5f, -0.05f,
     {-0.54f, -0.46f, -0.4f, -0.33f, -0.25f, -0.18f, -0.1f, -0.025f, 0.05f, 0.125f, 0.2f, 0.3f, 0.36f, 0.44f,
      0.5f, 0.56f}},
}};

// wayp2 differs from waypt4 in its rows for one to three pieces only.
constexpr std::array<SpreadRow, 3> wayp2_small_rows = {{
    {1.25f, 0.f, {0.f}},
    {1.25f, 0.f, {-0.15f, 0.1f}},
    {1.1f, 0.f, {-0.2f, 0.f, 0.18f}},
}};
// Copies the shared rows and replaces the first three at compile time, so a change to local_rows
// for four or more pieces reaches wayp2 as well.
constexpr std::array<SpreadRow, 16> wayp2_rows = [] {
  auto rows = local_rows;
  for (std::size_t i = 0; i < wayp2_small_rows.size(); ++i) rows[i] = wayp2_small_rows[i];
  return rows;
}();

// Corners around the piece's own origin: upper left, upper right, lower right, lower left.
constexpr std::array<eng::Vec3, 4> corner_slots = {{
    {-1.1f, 1.1f, 0.f},
    {1.1f, 1.1f, 0.f},
    {1.1f, -1.1f, 0.f},
    {-1.1f, -1.1f, 0.f},
}};

// A two-by-two grid around the square, left column first, upper row nearer the camera.
constexpr std::array<eng::Vec3, 4> grid_slots = {{
    {-0.2f, 0.2f, 0.05f},
    {-0.2f, -0.22f, 0.f},
    {0.2f, 0.2f, 0.05f},
    {0.2f, -0.22f, 0.f},
}};

// Accepts a null layer and a layer without a sprite, so pieces with fewer layers need no check by
// the caller.
void set_order(eng::Node* layer, int order) {
  if (!layer) return;
  if (auto* s = layer->find<eng::SpriteView>()) s->set_order(order);
}

}  // namespace

namespace layout_traits {
// The depth step halves above nine pieces: the last of nine lies at 0.02 * 8 = 0.16, the last of
// ten at 0.01 * 9 = 0.09.
const LayoutTraits waypoint{"waypoint", SpreadRun::OnChange, SpreadSpace::World, SpreadOrders::FourLayers,
                            world_rows, {}, 0.02f, 0.01f, 9};
const LayoutTraits waypointfek{"waypointfek", SpreadRun::OnChange, SpreadSpace::World, SpreadOrders::None,
                               world_rows, {}, 0.01f, 0.01f, 16};
const LayoutTraits waypt4{"waypt4", SpreadRun::OnChange, SpreadSpace::Local, SpreadOrders::FiveLayers,
                          local_rows, {}, 0.02f, 0.02f, 16};
const LayoutTraits wayp2{"wayp2", SpreadRun::EachFrame, SpreadSpace::Local, SpreadOrders::None,
                         wayp2_rows, {}, 0.02f, 0.02f, 16};
// With no rows, counts() is the number of slots, so the corner and grid layouts spread at most
// four pieces.
const LayoutTraits waypointv2{"waypointv2", SpreadRun::OnChange, SpreadSpace::Local, SpreadOrders::None,
                              {}, corner_slots};
const LayoutTraits wayp1{"wayp1", SpreadRun::EachFrame, SpreadSpace::World, SpreadOrders::None, {}, grid_slots};
// The two zero steps and the 16 are the field defaults, spelled out only to reach lone_on_piece.
// One piece goes to its own origin; with two, both take grid slots 0 and 1 around the square.
const LayoutTraits wayp3{"wayp3", SpreadRun::EachFrame, SpreadSpace::World, SpreadOrders::None, {}, grid_slots,
                         0.f, 0.f, 16, true};
}  // namespace layout_traits

// The caller must keep n within 1 to counts() and k below n, since neither is checked before
// indexing. For waypt4 with n = 3 and k = 2, row 2 gives the offset (0.22, 0, 0.04) and the scale
// 1.1.
Placement placement(const LayoutTraits& t, int n, int k) {
  if (t.rows.empty()) {
    if (t.lone_on_piece && n == 1) return {SpreadSpace::Local, eng::Vec3(0.f), -1.f};
    // Slots carry no scale, and -1 tells spread_children to leave the present one alone.
    return {t.space, t.slots[static_cast<std::size_t>(k)], -1.f};
  }
  const SpreadRow& row = t.rows[static_cast<std::size_t>(n - 1)];
  const float step = n <= t.depth_split ? t.depth_low : t.depth_high;
  return {t.space, {row.x[static_cast<std::size_t>(k)], row.y, step * static_cast<float>(k)}, row.scale};
}

int spread_children(eng::Node& square, const LayoutTraits& t) {
  const int n = square.child_count();
  // Beyond the table nothing is written, so a fifth piece on a four-slot layout leaves every
  // sprite where it was.
  if (n == 0 || n > t.counts()) return 0;
  for (int k = 0; k < n; ++k) {
    eng::Node* piece = square.child(k);
    eng::Node* z = tree::sprite_root(*piece);
    // A child without a sprite root still counts in n and keeps its index, so its place in the row
    // stays empty and the others do not close up.
    if (!z) continue;
    const Placement p = placement(t, n, k);
    if (p.scale >= 0.f) z->set_local_scale(p.scale);
    // A world offset is taken from the square, wherever the piece object itself stands; a local
    // one is relative to the sprite root's parent and follows its scale and rotation.
    if (p.space == SpreadSpace::World)
      z->set_position(square.position() + p.offset);
    else
      z->set_local_position(p.offset);
    if (t.orders == SpreadOrders::None) continue;
    // Each piece gets a block of four orders, so the layers of two pieces never interleave: piece
    // 0 uses 5 to 8, piece 1 uses 9 to 12, and later children draw above earlier ones.
    const int base = 5 + 4 * k;
    set_order(z, base);
    set_order(tree::z1(*piece), base + 1);
    set_order(tree::z11(*piece), base + 2);
    // The fifth layer shares the order of z11, which keeps the block at four and the next piece's
    // base valid.
    if (t.orders == SpreadOrders::FiveLayers) set_order(tree::z12(*piece), base + 2);
    set_order(tree::z110(*piece), base + 3);
  }
  return n;
}

SquareLayout& add_layout(eng::Node& square, LayoutKind k) {
  switch (k) {
    case LayoutKind::waypoint: return square.add<waypoint>();
    case LayoutKind::waypointfek: return square.add<waypointfek>();
    case LayoutKind::waypt4: return square.add<waypt4>();
    case LayoutKind::wayp2: return square.add<wayp2>();
    case LayoutKind::waypointv2: return square.add<waypointv2>();
    case LayoutKind::wayp1: return square.add<wayp1>();
    // Leaves the switch for the final return, so every path yields a reference, and a value
    // outside the enum also gets wayp3.
    case LayoutKind::wayp3: break;
  }
  return square.add<wayp3>();
}

}  // namespace ludo
