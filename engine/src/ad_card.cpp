#include "eng/ad_card.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

Rect2 banner_rect(Vec2 screen) {
  float h = std::round(std::max(40.f, screen.x * 0.125f));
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
