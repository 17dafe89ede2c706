/*
 * Builds interface nodes from a few layers: the rectangle helpers compute places, group turns one
 * into a node, and panels, labels, buttons and dialogs add their features on top. Builders hand
 * back the node or feature so that callers can go on adding to it. Some finished trees are later
 * reached by child number, so the order of creation matters. Once running, each button is
 * repainted every frame by its ButtonLook, which works from stored base colours.
 */
#include "scenes/kit/ui.hpp"

#include <algorithm>
#include <cmath>

#include "eng/ad_card.hpp"
#include "eng/view.hpp"
#include "frontend/loading.hpp"
#include "frontend/text_fit.hpp"

namespace ludo::ui {

eng::Rgba mix_keep_alpha(eng::Rgba a, eng::Rgba b, float t) {
  eng::Rgba c = eng::blend(a, b, t);
  // Without this a translucent target such as kShade would change how opaque the face is.
  c.a = a.a;
  return c;
}

// Offsets grow upwards: anchor {0.5, 1}, offset {0, -100} and size {200, 50} give a box from 125
// to 75 below the parent's top edge.
Rect at(eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size) {
  return {anchor, anchor, offset - size * 0.5f, offset + size * 0.5f};
}

Rect from_top(float y, eng::Vec2 size, float dx) { return at({0.5f, 1.f}, {dx, -y}, size); }

Rect fill(float inset) { return {{0, 0}, {1, 1}, {inset, inset}, {-inset, -inset}}; }

Rect band(float y, float h, float side) { return {{0, 1}, {1, 1}, {side, -y - h}, {-side, -y}}; }

bool wide_screen(eng::Vec2 screen) { return screen.y > 0 && screen.x >= 1.5f * screen.y; }

eng::Vec2 board_reference(eng::Vec2 screen) {
  // Written as negated tests so that a NaN size also falls back to the portrait reference.
  if (!(screen.y > 0) || !(screen.x > screen.y)) return eng::kUiReference;
  const float shape = screen.x / screen.y;
  if (!std::isfinite(shape) || shape >= kWideReference.x / kWideReference.y) return kWideReference;
  // As tall as the wide layout where that leaves the narrowest room the columns need, else as
  // wide as that room: the interface keeps its scale and the screen's shape.
  const float width = std::max(kWideReference.y * shape, kNarrowestBoardLayout);
  return {width, width / shape};
}

float legible(float size, eng::Vec2 screen, eng::Vec2 reference) {
  const float scale = eng::ui_scale(screen, reference);
  if (!(std::min(screen.x, screen.y) >= 540.f) || !(scale > 0)) return size;
  // Dividing by the scale turns 12 pixels into interface units: at a scale of 0.5 the least size
  // is 24.
  return std::max(size, 12.f / scale);
}

float banner_height(eng::Vec2 screen, eng::Vec2 reference) {
  eng::Rect2 b = eng::banner_rect(screen);
  return (b.max.y - b.min.y) / eng::ui_scale(screen, reference);
}

float banner_height(const eng::Node& n) {
  // The search starts at n itself and the nearest canvas wins; with none above it, the default
  // reference is used.
  for (const eng::Node* p = &n; p; p = p->parent())
    if (auto* c = p->find<eng::Canvas>()) return banner_height(n.world().screen(), c->reference);
  return banner_height(n.world().screen());
}

eng::Node& camera(eng::World& w, eng::Rgba background, float half_height) {
  auto& cam = w.make("camera");
  cam.set_position({0, 0, -10});
  auto& c = cam.add<eng::Camera>();
  c.half_height = half_height * eng::ui_size(w.screen()).y / eng::kUiReference.y;
  c.background = background;
  return cam;
}

eng::Node& canvas(eng::World& w, const std::string& name, int order) {
  auto& n = w.make(name);
  n.add<eng::Canvas>().order = order;
  return n;
}

eng::Node& group(eng::Node& parent, const std::string& name, Rect r) {
  auto& n = parent.world().make(name, &parent);
  n.add<eng::UiRect>(r.anchor_min, r.anchor_max, r.offset_min, r.offset_max);
  return n;
}

eng::Node& panel(eng::Node& parent, const std::string& name, Rect r, eng::Rgba c, float corner) {
  auto& n = group(parent, name, r);
  auto& pic = n.add<eng::UiPicture>("", c);
  pic.corner = corner;
  return n;
}

eng::Node& plate(eng::Node& parent, const std::string& name, Rect r, eng::Rgba c, float corner) {
  auto& n = panel(parent, name, r, c, corner);
  // group has already added the rectangle, so find cannot come back empty here.
  n.find<eng::UiRect>()->blocks_taps = false;
  return n;
}

eng::Node& shade(eng::Node& parent, const std::string& name) {
  return panel(parent, name, fill(), tone::kShade, 0);
}

eng::Node& picture(eng::Node& parent, const std::string& name, const std::string& image, Rect r,
                   eng::Rgba tint) {
  auto& n = group(parent, name, r);
  n.add<eng::UiPicture>(image, tint);
  return n;
}

eng::UiLabel& label(eng::Node& parent, const std::string& name, const std::string& text, Rect r, float size,
                    eng::Rgba c, bool bold) {
  auto& n = group(parent, name, r);
  auto& l = n.add<eng::UiLabel>(text, size);
  l.set_colour(c);
  l.bold = bold;
  return l;
}

eng::UiButton& button(eng::Node& parent, const std::string& name, const std::string& text, Rect r,
                      ButtonStyle s) {
  auto& n = group(parent, name, r);
  auto& face = n.add<eng::UiPicture>("", s.face);
  face.corner = s.corner;
  auto& l = n.add<eng::UiLabel>(text, s.font);
  l.set_colour(s.text);
  l.bold = s.bold;
  auto& b = n.add<eng::UiButton>();
  auto& look = n.add<ButtonLook>();
  // The look repaints the picture from this colour each frame, so recolour a button through its
  // look; a colour set on the picture does not last.
  look.face = s.face;
  return b;
}

eng::Node& dialog(eng::Node& parent, const std::string& name, const std::string& title,
                  const std::string& message, float card_height) {
  auto& root = group(parent, name, fill());
  auto& sh = shade(root, name + " shade");
  // The card grows to hold its message whole between the title and the row of buttons.
  constexpr float kFont = 24, kLine = 30, kTop = 92, kButtons = 30 + 64 + 20;
  // Wrapped 12 units narrower than the 400 the message label really has, so the count errs towards
  // more lines. Four lines need 128 units and make the card 92 + 128 + 114 = 334 high; three fit
  // the default 330.
  const float lines = static_cast<float>(wrap_lines(message, 460 - 2 * 30 - 12, kFont).size());
  const float message_h = std::max(110.f, lines * kLine + 8);
  card_height = std::max(card_height, kTop + message_h + kButtons);
  auto& card = panel(sh, name + " card", at({0.5f, 0.5f}, {0, 20}, {460, card_height}), tone::kPanel, 26);
  label(card, name + " title", title, band(34, 48, 24), 34, tone::kText, true);
  if (!message.empty()) label(card, name + " message", message, band(kTop, message_h, 30), kFont, tone::kMuted);
  root.set_active(false);
  return root;
}

// Relies on the tree dialog builds: the shade is the root's first child and the card the shade's
// first.
eng::Node& card_of(eng::Node& d) { return *d.child(0)->child(0); }

// Two buttons share 408 units less one gap of 14, so each is 197 wide, centred 105.5 left and
// right of the middle. n must be at least 1. The default height of 64 matches the room dialog
// reserves below its message.
Rect card_button(int i, int n, float height) {
  float side = 26, gap = 14, width = 460 - 2 * side;
  float w = (width - gap * static_cast<float>(n - 1)) / static_cast<float>(n);
  float x = -width * 0.5f + w * 0.5f + static_cast<float>(i) * (w + gap);
  return at({0.5f, 0.f}, {x, 30 + height * 0.5f}, {w, height});
}

eng::Node& loading_panel(eng::Node& parent, const std::string& name) {
  auto& root = panel(parent, name, fill(), {0.05f, 0.06f, 0.1f, 0.94f}, 0);
  root.add<loadingPanl>();
  // 0: the card behind the bar.
  auto& card = panel(root, name + " card", at({0.5f, 0.5f}, {0, 0}, {440, 320}), tone::kPanel, 26);
  label(card, name + " title", "Loading", band(28, 40, 20), 34, tone::kText, true);
  panel(card, name + " track", at({0.5f, 0.5f}, {0, -40}, {360, 26}), tone::kQuiet, 13);
  // 1: the bar, over the track.
  auto& bar = picture(root, name + " bar", "", at({0.5f, 0.5f}, {0, -40}, {360, 26}), tone::kAccent);
  bar.find<eng::UiPicture>()->corner = 13;
  bar.find<eng::UiPicture>()->set_fill(0);
  label(bar, name + " text", "0 %", at({0.5f, 0.5f}, {0, -42}, {200, 36}), 26, tone::kText, true);
  label(bar, name + " hint", "Just a moment", at({0.5f, 0.5f}, {0, -84}, {380, 30}), 20, tone::kMuted);
  auto& a = picture(bar, name + " dice a", "dice_5", at({0.5f, 0.5f}, {0, 80}, {80, 80}));
  // Both dice share one place, so just one of them may be active at a time.
  auto& b = picture(bar, name + " dice b", "dice_6", at({0.5f, 0.5f}, {0, 80}, {80, 80}));
  a.set_active(true);
  b.set_active(false);
  root.set_active(false);
  return root;
}

// ---- pointer feedback

void ButtonLook::started() {
  // The handler holds a Ref instead of a bare this, and does nothing once the look is gone.
  eng::Ref<ButtonLook> self(this);
  if (auto* b = node().find<eng::UiButton>())
    b->clicked.add([self] {
      if (ButtonLook* l = self.get()) l->flash_ = 0.18f;
    });
  // The label's colour is taken once, as the base for shading. A colour set on the label later is
  // overwritten by apply.
  if (auto* l = node().find<eng::UiLabel>()) text_ = l->colour();
  apply();
}

void ButtonLook::each_frame() {
  flash_ = std::max(0.f, flash_ - world().clock().unscaled_delta());
  apply();
}

// The cached pointers hold only while the feature revision stands still, so this must run before
// they are used. The revision starts at all ones to force the first lookup. A part the node lacks
// stays null, and the callers test for that.
void ButtonLook::refind() {
  if (parts_rev_ == world().feature_revision()) return;
  parts_rev_ = world().feature_revision();
  rect_ = node().find<eng::UiRect>();
  button_ = node().find<eng::UiButton>();
  picture_ = node().find<eng::UiPicture>();
  label_ = node().find<eng::UiLabel>();
}

bool ButtonLook::hovered(const eng::UiRect* rect) {
  HoverKey key{world().pointer(), world().pressed_ui(), world().tree_revision()};
  if (key == hover_key_) return hover_;
  hover_key_ = key;
  auto p = key.pointer;
  // The cheap bounds test comes before the pick through the tree. The pick must return this very
  // rectangle, so a button under another element does not light up, and none does while something
  // is pressed.
  hover_ = rect && p && !key.pressed && rect->contains(*p) && world().ui_at(*p) == rect;
  return hover_;
}

void ButtonLook::apply() {
  refind();
  auto* rect = rect_;
  auto* b = button_;
  State s = State::Normal;
  // The order sets the priority: off beats pressed, pressed beats selected, and a selected button
  // shows no hover.
  if ((b && !b->interactable) || (covered_by && covered_by->is_active())) s = State::Off;
  else if (rect && world().pressed_ui() == rect) s = State::Pressed;
  else if (selected) s = State::Selected;
  else if (hovered(rect)) s = State::Hover;
  state_ = s;

  // Starts afresh from the base face each frame; mixing from the picture's current colour would
  // pile the tints up.
  eng::Rgba c = face;
  float scale = 1.f;
  switch (s) {
    case State::Normal: break;
    case State::Hover: c = mix_keep_alpha(face, {1, 1, 1, 1}, 0.18f); scale = 1.03f; break;
    case State::Pressed: c = mix_keep_alpha(face, {0, 0, 0, 1}, 0.22f); scale = 0.95f; break;
    case State::Selected: c = mix_keep_alpha(face, {1, 1, 1, 1}, 0.1f); break;
    case State::Off: c = mix_keep_alpha(face, tone::kShade, 0.72f); break;
  }
  // A fresh flash of 0.18 mixes in 36 % white and fades to none as flash_ runs down.
  if (flash_ > 0) c = mix_keep_alpha(c, {1, 1, 1, 1}, flash_ * 2.f);
  if (auto* pic = picture_) pic->set_colour(c);
  if (auto* l = label_) l->set_colour(s == State::Off ? mix_keep_alpha(text_, tone::kShade, 0.72f) : text_);
  node().set_local_scale(scale);
}

}  // namespace ludo::ui
