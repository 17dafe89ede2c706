#pragma once
// Where the local advert pictures sit on the screen (pixels, origin bottom left, y up),
// so the world can hit-test what the desktop backend draws.
#include "eng/math.hpp"

namespace eng {

struct Rect2 {
  Vec2 min, max;
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// The banner strip along the top edge.
Rect2 banner_rect(Vec2 screen);
// The interstitial card, inset from the screen edges.
Rect2 interstitial_card_rect(Vec2 screen);
// The card's close button, in its top right corner.
Rect2 interstitial_close_rect(Vec2 screen);
// The close button's name, for scripts that press it.
inline constexpr const char* kInterstitialCloseName = "advert-close";

}  // namespace eng
