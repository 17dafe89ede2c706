#pragma once
// One frame's picture, as the world hands it to a drawing backend.
// World items are already in drawing order: the dice cubes first (they are opaque
// and depth-tested), then sprites, trails and sparkles by sorting order, farther first.
#include <array>
#include <string>
#include <vector>

#include "eng/math.hpp"
#include "eng/ui.hpp"

namespace eng {

struct DrawList {
  Vec2 screen{540, 960};
  Vec3 camera{0, 0, -10};
  float half_height = 5.f;
  Rgba background{0.1f, 0.12f, 0.16f, 1};

  struct Sprite { std::string image; Mat4 world; Vec2 size; Rgba colour; };
  struct Dice { Mat4 world; float edge; Rgba body, pips; std::array<Vec3, 6> faces; };  // faces[v - 1]: value v's local direction
  struct Trail { std::vector<Vec3> points; std::vector<float> age; Rgba start, end; float width; };  // age 0 new .. 1 gone
  struct Spark { Vec3 at; Rgba colour; float size; };
  struct Item { enum Kind { SpriteItem, DiceItem, TrailItem, SparkItem } kind; int index; };

  std::vector<Sprite> sprites;
  std::vector<Dice> dice;
  std::vector<Trail> trails;
  std::vector<Spark> sparks;
  std::vector<Item> order;  // what to draw, in order

  struct Ui {
    enum Kind { Picture, Label } kind = Picture;
    Vec2 min{0}, max{0};  // screen pixels, y up
    Rgba colour{};
    std::string image;  // Picture: empty for a plain rounded panel
    float fill = 1;
    bool fill_left = true;
    float corner = 0;
    float ring = 0;     // Picture without an image: only an outline this wide (screen pixels)
    std::string text;   // Label
    float font_size = 0;
    bool bold = false;
    TextAlign align = TextAlign::Centre;
  };
  std::vector<Ui> ui;  // drawn after the world, in order

  bool banner = false;        // the advert strip at the top
  bool interstitial = false;  // the full-screen advert card
};

// World point to screen pixels (y up) for a list's camera.
Vec2 to_screen(const DrawList& d, Vec3 world);

}  // namespace eng
