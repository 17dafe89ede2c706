/*
 * Fits the screen into the drawable at one scale, centred, and maps pixels back to it, turning y
 * from down to up.
 */
#include "eng/desktop/letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

Letterbox Letterbox::fit(Vec2 screen, Vec2 drawable) {
  Letterbox b;
  b.screen = screen;
  if (screen.x <= 0 || screen.y <= 0 || drawable.x <= 0 || drawable.y <= 0) {
    b.scale = 1;
    return b;
  }
  b.scale = std::min(drawable.x / screen.x, drawable.y / screen.y);
  // A 100 x 200 screen in a 300 x 400 drawable gets scale 2 and origin (50, 0).
  b.origin = {std::floor((drawable.x - screen.x * b.scale) * 0.5f), std::floor((drawable.y - screen.y * b.scale) * 0.5f)};
  return b;
}

std::optional<Vec2> Letterbox::to_screen(Vec2 px) const {
  Vec2 p = (px - origin) / scale;
  // Negated so that NaN counts as outside.
  if (!(p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y)) return std::nullopt;
  return Vec2{p.x, screen.y - p.y};
}

Vec2 Letterbox::to_screen_clamped(Vec2 px) const {
  Vec2 p = glm::clamp((px - origin) / scale, Vec2(0), screen);
  return {p.x, screen.y - p.y};
}

}  // namespace eng
