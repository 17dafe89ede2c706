#pragma once
// A small kit for building interface screens in code with one look: a
// camera, canvases, panels, labels, pictures and buttons that react to the
// pointer. Sizes are interface units: pixels of a 540 x 960 screen, scaled with
// the screen (eng::ui_scale).
#include <string>

#include "common/types.hpp"
#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/math.hpp"
#include "eng/node.hpp"
#include "eng/ui.hpp"
#include "eng/world.hpp"
#include "scenes/kit/palette.hpp"

namespace ludo::ui {

eng::Rgba mix_keep_alpha(eng::Rgba a, eng::Rgba b, float t);  // colour from a (t = 0) to b (t = 1); alpha a's

// Where an element sits in its parent.
struct Rect {
  eng::Vec2 anchor_min{0.5f}, anchor_max{0.5f}, offset_min{-50.f}, offset_max{50.f};
};
// A box of `size` whose centre lies `offset` pixels from the anchor point.
Rect at(eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size);
// A box centred `from_top` pixels below the parent's top edge, `dx` right of its middle.
Rect from_top(float from_top, eng::Vec2 size, float dx = 0);
// The whole parent, less `inset` pixels on every side.
Rect fill(float inset = 0);
// A band across the parent's width, less `side` pixels on each side.
Rect band(float from_top, float height, float side = 0);
// The screen a wide arrangement is laid out for, and whether a screen is wide enough for
// one (parts side by side instead of one column).
inline constexpr eng::Vec2 kWideReference{960.f, 540.f};
bool wide_screen(eng::Vec2 screen);
// The screen a board's interface is laid out for: the tall column on a portrait or square screen,
// kWideReference on one of 16:9 or wider, and on a landscape screen between the two a size of
// the screen's own shape, 540 units tall (or kNarrowestBoardLayout wide on one squarer than 5:4).
// Test a layout with landscape_layout and board_top_row, not by comparing sizes.
inline constexpr float kNarrowestBoardLayout = 675.f;
eng::Vec2 board_reference(eng::Vec2 screen);
// Whether a canvas laid out for `reference` stands its parts beside the board.
inline bool landscape_layout(eng::Vec2 reference) { return reference.x > reference.y; }
// Whether a board laid out for `reference` has too little room beside it for its buttons: they
// stand in one row under the advert strip, over the board and the columns of parts beside it.
inline bool board_top_row(eng::Vec2 reference) {
  return landscape_layout(reference) && reference.x < kWideReference.x;
}
// That row: its buttons' middle and the lower edge of its tallest part, below the advert strip;
// a button's middle `kBoardRowStep` from the last one's.
inline constexpr float kBoardRowMiddle = 34.f, kBoardRowFoot = 61.f, kBoardRowStep = 102.f;
// A text size of `size` units on a canvas laid out for `reference`, larger where that would
// read under 12 pixels on a screen whose short side is at least 540 pixels (a portrait
// screen squarer than 9:16 shrinks its column).
float legible(float size, eng::Vec2 screen, eng::Vec2 reference);
// The height of the advert strip along the top of the screen, in interface units; keep it clear.
float banner_height(eng::Vec2 screen, eng::Vec2 reference = eng::kUiReference);
// The same in the units of the canvas that `n` lies on.
float banner_height(const eng::Node& n);

// A camera for a screen that shows only the interface (or little else). `half_height` is
// for a 9:16 screen; on a taller one the view grows with the canvas, so that the world
// keeps to the interface's scale.
eng::Node& camera(eng::World& w, eng::Rgba background = tone::kBackground, float half_height = 5.f);
eng::Node& canvas(eng::World& w, const std::string& name = "canvas", int order = 0);
// The canvas order of dialogs: above every other canvas of a screen.
inline constexpr int kOverlayOrder = 50;
// The canvas order of notice lines (above dialogs) and of loading panels (above all else).
inline constexpr int kNoticeOrder = 60;
inline constexpr int kLoadingOrder = 90;

// An element with a rectangle and nothing drawn.
eng::Node& group(eng::Node& parent, const std::string& name, Rect r);
// A plain rounded panel (it takes presses, so what lies behind it is not pressed).
eng::Node& panel(eng::Node& parent, const std::string& name, Rect r, eng::Rgba c = tone::kPanel,
                 float corner = 18.f);
// A rounded plate drawn behind texts; presses go through it to what lies behind.
eng::Node& plate(eng::Node& parent, const std::string& name, Rect r, eng::Rgba c = tone::kPanel,
                 float corner = 18.f);
// A full-screen shade behind a dialog.
eng::Node& shade(eng::Node& parent, const std::string& name);
eng::Node& picture(eng::Node& parent, const std::string& name, const std::string& image, Rect r,
                   eng::Rgba tint = {1, 1, 1, 1});
eng::UiLabel& label(eng::Node& parent, const std::string& name, const std::string& text, Rect r,
                    float size = 28.f, eng::Rgba c = tone::kText, bool bold = false);

struct ButtonStyle {
  eng::Rgba face = tone::kAccent;
  eng::Rgba text = tone::kDarkText;
  float font = 28.f;
  bool bold = true;
  float corner = 16.f;
};
inline ButtonStyle style(eng::Rgba face, eng::Rgba text = tone::kDarkText, float font = 28.f) {
  return {face, text, font, true, 16.f};
}
// A button named `name` with its text on the same object: rectangle, plain
// rounded face, text, button and the pointer feedback.
eng::UiButton& button(eng::Node& parent, const std::string& name, const std::string& text, Rect r,
                      ButtonStyle s = {});

// A dialog: a full-screen shade (child 0 of the returned object) holding a
// card with a title and a message; add buttons to the card (`card_of`).
// Built inactive.
eng::Node& dialog(eng::Node& parent, const std::string& name, const std::string& title,
                  const std::string& message, float card_height = 330.f);
eng::Node& card_of(eng::Node& dialog);
// A row of buttons along the bottom of a dialog card: slot i of n.
Rect card_button(int i, int n, float height = 64.f);

// The loading panel: a full-screen object carrying the loadingPanl component,
// built inactive. Child 0 the card, child 1 the bar (its child 0 the
// percentage text, children 2 and 3 the two dice pictures shown in turn).
eng::Node& loading_panel(eng::Node& parent, const std::string& name = "loading");

// Pointer feedback of a button: lighter under the pointer, darker and a little
// smaller while pressed, a short flash when clicked; `selected` keeps it lit.
class ButtonLook : public eng::Script {
 public:
  const char* kind() const override { return "button look"; }
  eng::Rgba face{1, 1, 1, 1};
  bool selected = false;
  eng::Ref<eng::Node> covered_by;  // while this is active the button looks off (a dialog over it)
  void started() override;
  void each_frame() override;
  enum class State { Normal, Hover, Pressed, Selected, Off };
  State state() const { return state_; }

 private:
  void apply();
  void refind();
  bool hovered(const eng::UiRect* rect);
  State state_ = State::Normal;
  // The object's parts, looked up again when the tree changed.
  std::uint64_t parts_rev_ = ~std::uint64_t(0);
  eng::UiRect* rect_ = nullptr;
  eng::UiButton* button_ = nullptr;
  eng::UiPicture* picture_ = nullptr;
  eng::UiLabel* label_ = nullptr;
  // The last hover answer and what it was taken for: picked again only when the pointer
  // moved, the press changed or the tree changed.
  struct HoverKey {
    std::optional<eng::Vec2> pointer;
    const eng::UiRect* pressed = nullptr;
    std::uint64_t rev = ~std::uint64_t(0);
    bool operator==(const HoverKey&) const = default;
  };
  HoverKey hover_key_;
  bool hover_ = false;
  float flash_ = 0;
  eng::Rgba text_{1, 1, 1, 1};
};

}  // namespace ludo::ui
