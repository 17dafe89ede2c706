#pragma once
// How a screen stands on the screen's shape. On a portrait or square screen its
// interface is one column laid out for 540 x 960; on a landscape one (columns_screen) it is laid
// out for 960 x 540 (or another wide reference), with the title on top and the parts in two
// columns side by side.
#include <algorithm>
#include <string>

#include "eng/math.hpp"
#include "eng/node.hpp"
#include "eng/world.hpp"
#include "scenes/kit/ui.hpp"

namespace ludo::ui {

struct Arrangement {
  bool wide = false;
  eng::Vec2 reference = eng::kUiReference;  // the screen the canvases are laid out for
  eng::Vec2 units{};                        // the screen in those units
  float top = 0;                            // the advert strip's height, in those units
  float scale = 1;                          // pixels per unit
  // A text size of `size` units, larger where that would read under 12 pixels: in columns (a
  // 4:3 screen's columns are laid out for a wider screen than it is), and in the one column on
  // a portrait screen squarer than 9:16 whose short side is at least 540 pixels.
  float legible(float size) const {
    return wide ? std::max(size, 12.f / scale) : ui::legible(size, units * scale, reference);
  }
  // On a wide screen the two columns stand this far either side of the middle, this wide.
  static constexpr float kColumnOffset = 236, kColumnWidth = 456;
  // How far column `c` (0 left, 1 right) has its middle right of the screen's; 0 when not wide.
  float column_x(int c) const { return wide ? (c == 0 ? -kColumnOffset : kColumnOffset) : 0.f; }
  // A box of `size` centred `from_top` below the top edge and `dx` right of column `c`'s middle.
  Rect in_column(int c, float from_top, eng::Vec2 size, float dx = 0) const {
    return ui::from_top(from_top, size, column_x(c) + dx);
  }
  // The same along the bottom edge, `from_bottom` above it.
  Rect in_column_bottom(int c, float from_bottom, eng::Vec2 size, float dx = 0) const {
    return ui::at({0.5f, 0.f}, {column_x(c) + dx, from_bottom}, size);
  }
  // How far a wide arrangement's columns move down to stand in the middle of a screen taller
  // than the layout's (3:2, say); 0 on a portrait screen, whose column keeps to the top.
  float middle_shift() const { return wide ? std::max(0.f, units.y - reference.y) * 0.5f : 0.f; }
  // Interface units per world unit of a camera made for this arrangement (`camera`).
  float units_per_world(float half_height = 5.f) const { return units.y / (2.f * camera_half_height(half_height)); }
  float camera_half_height(float half_height = 5.f) const { return half_height * units.y / eng::kUiReference.y; }
};

// Whether a screen takes the wide arrangement: wide_screen, and any other landscape screen
// (4:3, 5:4), whose height is too short for the portrait column to read at its size.
bool columns_screen(eng::Vec2 screen);

// The arrangement for `screen`; a wide one laid out for `wide_reference`.
Arrangement arrangement(eng::Vec2 screen, eng::Vec2 wide_reference = kWideReference);
inline Arrangement arrangement(const eng::World& w, eng::Vec2 wide_reference = kWideReference) {
  return arrangement(w.screen(), wide_reference);
}

// A canvas laid out for `a`.
eng::Node& canvas(eng::World& w, const Arrangement& a, const std::string& name = "canvas", int order = 0);
// A camera whose world keeps to the interface's scale of `a`: as many interface units a
// world unit on a wide screen as on a 9:16 one (`half_height` is for a 9:16 screen).
eng::Node& camera(eng::World& w, const Arrangement& a, eng::Rgba background = tone::kBackground,
                  float half_height = 5.f);

}  // namespace ludo::ui
