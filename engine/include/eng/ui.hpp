#pragma once
// Screen-space interface. A Canvas object covers the screen; its descendants
// with a UiRect are laid out in interface units, origin bottom left, y up, and
// their world positions are screen pixels.
//
// One scale rule: the interface is designed for a 540 x 960 screen and scaled with
// the screen by the smaller of the two ratios, so that a layout made for 540 x 960
// fits whole at any size. The canvas spans the screen in those units: 540 wide on a
// screen taller than 9:16, 960 high on a wider one (the longer side gets more room).
// A canvas may carry another reference (a wide arrangement laid out for 960 x 540).
#include <string>

#include "eng/feature.hpp"
#include "eng/math.hpp"
#include "eng/signal.hpp"

namespace eng {

inline constexpr Vec2 kUiReference{540.f, 960.f};
// Screen pixels per interface unit.
float ui_scale(Vec2 screen, Vec2 reference = kUiReference);
// The screen in interface units.
Vec2 ui_size(Vec2 screen, Vec2 reference = kUiReference);

class Canvas : public Feature {
 public:
  const char* kind() const override { return "canvas"; }
  int order = 0;  // canvases with a higher order are drawn over and picked before lower ones
  Vec2 reference = kUiReference;  // the screen its layout is made for
};

class UiRect : public Feature {
 public:
  UiRect() = default;
  UiRect(Vec2 anchor_min, Vec2 anchor_max, Vec2 offset_min, Vec2 offset_max)
      : anchor_min_(anchor_min), anchor_max_(anchor_max), offset_min_(offset_min), offset_max_(offset_max) {}
  const char* kind() const override { return "rectangle"; }

  Vec2 anchor_min() const { return anchor_min_; }
  Vec2 anchor_max() const { return anchor_max_; }
  // Offsets of the lower-left and upper-right corners from their anchors.
  Vec2 lower_left_offset() const { return offset_min_; }
  Vec2 upper_right_offset() const { return offset_max_; }
  void set_lower_left_offset(Vec2 v);
  void set_upper_right_offset(Vec2 v);
  void set_anchors(Vec2 mn, Vec2 mx);

  // Size in interface units, from the parent's rectangle (the canvas for a canvas child).
  Vec2 size() const;
  // Lower-left and upper-right corners on the screen, around the object's world position.
  Vec2 screen_min() const;
  Vec2 screen_max() const;
  bool contains(Vec2 px) const;
  // Puts the object where the anchors and offsets say; the world runs it on a screen change.
  void layout();

  // An element with a picture, button or toggle takes presses and hides what lies behind it.
  bool blocks_taps = true;

 private:
  Vec2 anchor_min_{0.5f}, anchor_max_{0.5f}, offset_min_{-50.f}, offset_max_{50.f};
};

enum class TextAlign { Left, Centre, Right };

class UiLabel : public Feature {
 public:
  UiLabel() = default;
  explicit UiLabel(std::string text, float size = 32.f) : font_size(size), text_(std::move(text)) {}
  const char* kind() const override { return "text"; }
  const std::string& text() const { return text_; }
  void set_text(std::string t) { text_ = std::move(t); }
  Rgba colour() const { return colour_; }
  void set_colour(Rgba c) { colour_ = c; }
  float font_size = 32.f;
  bool bold = false;
  TextAlign align = TextAlign::Centre;

 private:
  std::string text_;
  Rgba colour_{1, 1, 1, 1};
};

class UiPicture : public Feature {
 public:
  UiPicture() = default;
  explicit UiPicture(std::string image, Rgba c = {}) : image(std::move(image)), colour_(c) {}
  const char* kind() const override { return "image"; }
  std::string image;  // empty: a plain rounded panel
  Rgba colour() const { return colour_; }
  void set_colour(Rgba c) { colour_ = c; }
  float fill() const { return fill_; }
  void set_fill(float f) { fill_ = f; }
  bool filled_from_left = true;  // horizontal fill; else radial from the top
  float corner = 12.f;           // corner radius of a plain panel, pixels

 private:
  Rgba colour_{1, 1, 1, 1};
  float fill_ = 1.f;
};

class UiButton : public Feature {
 public:
  const char* kind() const override { return "button"; }
  Signal<> clicked;  // bindings from the scene first, then listeners added from code
  bool interactable = true;
  void click() const { if (interactable) clicked.emit(); }
};

class UiSwitch : public Feature {
 public:
  const char* kind() const override { return "toggle"; }
  bool is_on() const { return on_; }
  void set_on(bool on);  // tells the listeners when the state changes
  Signal<bool> changed;
  void click() { set_on(!on_); }

 private:
  bool on_ = true;
};

}  // namespace eng
