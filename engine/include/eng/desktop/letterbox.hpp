#pragma once
// Fitting the logical screen into a window's drawable area with black bars.
#include <optional>

#include "eng/math.hpp"

namespace eng {

struct Letterbox {
  Vec2 screen{540, 960};  // logical pixels
  Vec2 origin{0, 0};      // top-left of the picture in drawable pixels (y down)
  float scale = 1;        // drawable pixels per logical pixel

  static Letterbox fit(Vec2 screen, Vec2 drawable);
  // A drawable pixel (y down) to logical pixels (y up); nothing outside the picture.
  std::optional<Vec2> to_screen(Vec2 drawable_px) const;
  // The same, pulled onto the picture's edge when outside.
  Vec2 to_screen_clamped(Vec2 drawable_px) const;
  // Logical pixels (y up) to drawable pixels (y down).
  Vec2 to_drawable(Vec2 screen_px) const {
    return {origin.x + screen_px.x * scale, origin.y + (screen.y - screen_px.y) * scale};
  }
};

}  // namespace eng
