#pragma once
// The game's colours, in one place: the screens' tones, and how each player colour
// looks on the boards, on the screens and in the boards' hints.
#include "common/types.hpp"
#include "eng/math.hpp"

namespace ludo::ui {

// A colour written as 0xRRGGBB.
constexpr eng::Rgba rgb(int hex, float a = 1) {
  return {float((hex >> 16) & 255) / 255.f, float((hex >> 8) & 255) / 255.f, float(hex & 255) / 255.f, a};
}

// The screens' tones.
namespace tone {
inline constexpr eng::Rgba kBackground{0.075f, 0.09f, 0.14f, 1};
inline constexpr eng::Rgba kPanel{0.14f, 0.17f, 0.25f, 0.97f};
inline constexpr eng::Rgba kPanelLight{0.2f, 0.24f, 0.34f, 1};
inline constexpr eng::Rgba kShade{0.02f, 0.03f, 0.06f, 0.72f};
inline constexpr eng::Rgba kText{0.96f, 0.97f, 1.f, 1};
inline constexpr eng::Rgba kMuted{0.68f, 0.73f, 0.83f, 1};
inline constexpr eng::Rgba kDarkText{0.1f, 0.12f, 0.17f, 1};
inline constexpr eng::Rgba kAccent{0.99f, 0.76f, 0.2f, 1};  // gold
inline constexpr eng::Rgba kGo{0.22f, 0.7f, 0.4f, 1};
inline constexpr eng::Rgba kStop{0.86f, 0.3f, 0.3f, 1};
inline constexpr eng::Rgba kQuiet{0.3f, 0.35f, 0.47f, 1};
}  // namespace tone

// How a player colour looks.
struct ColourLook {
  // On the boards: its hue, a darker and a lighter shade, and the shape that tells it apart
  // without the hue (piece bases, yards, start squares, panels).
  eng::Rgba main, dark, light;
  const char* shape;  // sprite name: "mark_circle", "mark_diamond", ...
  eng::Rgba screen;  // on the screens: buttons, chips, names and table heads
  eng::Rgba hint;    // the boards' hints: turn halos, arrows, path markers and piece trails
};
const ColourLook& look(Colour c);

// Relative luminance of a colour, and the contrast of two opaque colours (1 to 21).
float luminance(eng::Rgba c);
float contrast(eng::Rgba a, eng::Rgba b);
// `hue` taken towards white (on a dark ground) or black (on a light one) no further than it
// takes to reach `ratio` against `ground`, so that it still reads as its colour.
eng::Rgba readable_on(eng::Rgba hue, eng::Rgba ground, float ratio);

}  // namespace ludo::ui
