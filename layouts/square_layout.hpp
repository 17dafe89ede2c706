#pragma once
// Square layouts: a script on a square object that spreads the sprite roots of
// the pieces resting on that square (its children) so that none hides another.
// Piece k is child k of the square, so arrival order decides who goes where.
// One spread, driven by a table per layout: a row per count for the 16-piece
// layouts, four fixed slots for the corner layouts. A count of 0 or beyond the
// table writes nothing. The piece objects themselves are never moved.
#include <array>
#include <cstdint>
#include <span>

#include "eng/feature.hpp"
#include "eng/math.hpp"
#include "eng/node.hpp"

namespace ludo {

// When a layout spreads its square's children.
enum class SpreadRun : std::uint8_t { OnChange, EachFrame };
// Where an offset lives: added to the square's world position, or the sprite
// root's own local position (so it scales and turns with its piece).
enum class SpreadSpace : std::uint8_t { World, Local };
// Which drawing orders a spread writes (base 5 + 4k for piece k).
enum class SpreadOrders : std::uint8_t { None, FourLayers, FiveLayers };

// One row of a row table: the scale of every piece, the row's height and the
// x offsets of pieces 0 to N-1 (the rest of the array is unused).
struct SpreadRow {
  float scale;
  float y;
  std::array<float, 16> x;
};

struct LayoutTraits {
  const char* name;
  SpreadRun run;
  SpreadSpace space;
  SpreadOrders orders;
  std::span<const SpreadRow> rows;    // row for N = 1, 2, ...; empty for the corner layouts
  std::span<const eng::Vec3> slots;   // slot k for piece k; empty for the row layouts
  // Depth offset of piece k in a row: step_low * k up to `depth_split` pieces, step_high * k above.
  float depth_low = 0.f;
  float depth_high = 0.f;
  int depth_split = 16;
  bool lone_on_piece = false;  // a lone piece goes back to its own origin (local 0, 0, 0)

  int counts() const { return static_cast<int>(rows.empty() ? slots.size() : rows.size()); }
};

// Where and how piece k of a spread of n goes; `scale` < 0 leaves the scale alone.
struct Placement {
  SpreadSpace space;
  eng::Vec3 offset;
  float scale;
};
// Piece k's placement in a spread of n (1 <= n <= counts(), 0 <= k < n).
Placement placement(const LayoutTraits& t, int n, int k);

// Spreads the children of `square` once by the table; returns the count spread (0 when nothing
// was written). A child without a sprite root is passed over; a missing layer keeps its order.
int spread_children(eng::Node& square, const LayoutTraits& t);

namespace layout_traits {
extern const LayoutTraits waypoint;
extern const LayoutTraits waypointfek;
extern const LayoutTraits waypt4;
extern const LayoutTraits wayp2;
extern const LayoutTraits waypointv2;
extern const LayoutTraits wayp1;
extern const LayoutTraits wayp3;
}  // namespace layout_traits

class SquareLayout : public eng::Script {
 public:
  explicit SquareLayout(const LayoutTraits& t) : traits_(&t) {}
  const char* kind() const override { return traits_->name; }
  const LayoutTraits& traits() const { return *traits_; }

  void children_changed() override {
    if (traits_->run == SpreadRun::OnChange) spread_children(node(), *traits_);
  }
  void each_frame() override {
    if (traits_->run == SpreadRun::EachFrame)
      spread_children(node(), *traits_);
    else
      eng::Script::each_frame();  // nothing to do in any frame: not called again
  }

 private:
  const LayoutTraits* traits_;
};

// World-space row, drawing orders of four layers; spreads on a change of children.
class waypoint : public SquareLayout {
 public:
  waypoint() : SquareLayout(layout_traits::waypoint) {}
};
// World-space row without drawing orders; spreads on a change of children.
class waypointfek : public SquareLayout {
 public:
  waypointfek() : SquareLayout(layout_traits::waypointfek) {}
};
// Local row, drawing orders of five layers; spreads on a change of children.
class waypt4 : public SquareLayout {
 public:
  waypt4() : SquareLayout(layout_traits::waypt4) {}
};
// Local row (own rows for one to three pieces); spreads every frame.
class wayp2 : public SquareLayout {
 public:
  wayp2() : SquareLayout(layout_traits::wayp2) {}
};
// Four corners around each piece's own origin; spreads on a change of children.
class waypointv2 : public SquareLayout {
 public:
  waypointv2() : SquareLayout(layout_traits::waypointv2) {}
};
// Two-by-two world grid around the square; spreads every frame.
class wayp1 : public SquareLayout {
 public:
  wayp1() : SquareLayout(layout_traits::wayp1) {}
};
// As wayp1, but a lone piece sits on its own origin; spreads every frame.
class wayp3 : public SquareLayout {
 public:
  wayp3() : SquareLayout(layout_traits::wayp3) {}
};

// The seven layouts by name, for scene data.
enum class LayoutKind : std::uint8_t { waypoint, waypointfek, waypt4, wayp2, waypointv2, wayp1, wayp3 };
SquareLayout& add_layout(eng::Node& square, LayoutKind k);

}  // namespace ludo
