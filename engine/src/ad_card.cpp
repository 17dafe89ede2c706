#include "eng/ad_card.hpp"

#include "eng/ui.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

// As tall as an eighth of the interface's 540-unit width, scaled with the interface.
Rect2 banner_rect(Vec2 screen) {
  float h = std::round(kUiReference.x * 0.125f * ui_scale(screen));
  return {{0, screen.y - h}, {screen.x, screen.y}};
}

Rect2 interstitial_card_rect(Vec2 screen) {
  float m = std::round(std::min(screen.x, screen.y) * 0.015f);
  return {{m, m}, {screen.x - m, screen.y - m}};
}

Rect2 interstitial_close_rect(Vec2 screen) {
  Rect2 card = interstitial_card_rect(screen);
  float unit = std::min(screen.x, screen.y);
  float w = std::round(unit * 0.14f), h = std::round(unit * 0.08f), m = std::round(unit * 0.015f);
  return {{card.max.x - m - w, card.max.y - m - h}, {card.max.x - m, card.max.y - m}};
}

}  // namespace eng
