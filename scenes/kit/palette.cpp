/*
 * Keeps one table of looks for the player colours and the contrast arithmetic that fits a hue to
 * its ground. readable_on measures each candidate with contrast, which rests on luminance.
 */
#include "scenes/kit/palette.hpp"

#include <algorithm>
#include <cmath>

namespace ludo::ui {

const ColourLook& look(Colour c) {
  // Board hues a colour-blind player can still tell apart by lightness, each with its own shape.
  static const ColourLook looks[6] = {
      {rgb(0x1f64c8), rgb(0x0f3a7a), rgb(0xcfe0f8), "mark_circle", {0.2f, 0.5f, 0.95f, 1}, {0.25f, 0.55f, 1.f, 1}},  // blue
      {rgb(0xd8431c), rgb(0x84240b), rgb(0xf9d5c8), "mark_diamond", {0.92f, 0.27f, 0.27f, 1}, {1.f, 0.3f, 0.3f, 1}},  // red (vermilion)
      {rgb(0x0f9b6c), rgb(0x075c3f), rgb(0xc8eedd), "mark_triangle", {0.2f, 0.74f, 0.38f, 1}, {0.25f, 0.85f, 0.4f, 1}},  // green (bluish)
      {rgb(0xf3c81a), rgb(0x8e7105), rgb(0xfcf0c0), "mark_square", {0.98f, 0.8f, 0.16f, 1}, {1.f, 0.85f, 0.2f, 1}},  // yellow
      {rgb(0xee8a00), rgb(0x8a4e00), rgb(0xfde2bd), "mark_hexagon", {0.98f, 0.56f, 0.16f, 1}, {1.f, 0.6f, 0.15f, 1}},  // orange
      {rgb(0x8a55cc), rgb(0x4d2a7a), rgb(0xe6d8f6), "mark_cross", {0.62f, 0.38f, 0.92f, 1}, {0.7f, 0.4f, 1.f, 1}},  // violet
  };
  // The cast is the row number, so the rows follow the order of Colour's values and c must lie
  // within 0 to 5.
  return looks[static_cast<int>(c)];
}

float luminance(eng::Rgba c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

float contrast(eng::Rgba a, eng::Rgba b) {
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

eng::Rgba readable_on(eng::Rgba hue, eng::Rgba ground, float ratio) {
  // Near a ground luminance of 0.18 white and black both give a contrast of about 4.6, so the end
  // colour switches there. A higher ratio can be out of reach; the end colour is then returned
  // without meeting it.
  const eng::Rgba end = luminance(ground) < 0.18f ? eng::Rgba{1, 1, 1, hue.a} : eng::Rgba{0, 0, 0, hue.a};
  // Step 0 is the hue itself, so one that already passes comes back unchanged.
  for (int i = 0; i <= 50; ++i) {
    const eng::Rgba c = eng::blend(hue, end, static_cast<float>(i) / 50.f);
    if (contrast(c, ground) >= ratio) return c;
  }
  return end;
}

}  // namespace ludo::ui
