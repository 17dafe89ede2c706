#include "scenes/screens/frame.hpp"

#include <algorithm>
#include <map>

#include "common/types.hpp"
#include "frontend/back_key.hpp"
#include "frontend/loading.hpp"
#include "frontend/online.hpp"
#include "scenes/kit/arrangement.hpp"

namespace ludo::screens {

// With back_key false the key is not even polled. While a load runs it is still polled, and only
// the move to the menu is dropped.
void ScreenNav::each_frame() {
  // An open dialog takes the key first; a load under way ignores it.
  if (back_key && back_key_for_screen(world()) && !leaving()) go(scene::kMenu);
}

void ScreenNav::go(const std::string& scene) { start_loading(*this, loading.get(), scene); }

namespace {

// On a wide screen: the title row (title, subtitle, the back button and the coin total
// beside them) ends this far below the advert strip; the columns' room runs from there to
// a margin above the bottom edge.
constexpr float kWideHead = 100, kWideFoot = 10;
// A column's middle, from the canvas's middle.
constexpr float kColumnX = kColumnsReference.x / 4;

ui::Rect top_row(const Frame& f, float x_anchor, float dx, eng::Vec2 size) {
  return ui::at({x_anchor, 1.f}, {dx, -(f.top + 36)}, size);
}

}  // namespace

Frame frame(eng::World& w, const std::string& title, const std::string& subtitle, bool back) {
  Frame f;
  const ui::Arrangement a = ui::arrangement(w, kColumnsReference);
  f.camera = &ui::camera(w);
  f.canvas = &ui::canvas(w, a);
  f.overlay = &ui::canvas(w, a, "overlay", ui::kOverlayOrder);
  f.notices = &ui::canvas(w, a, "notices", ui::kNoticeOrder);
  f.wide = a.wide;
  f.top = a.top;
  f.layout = a;
  f.room_bottom = a.units.y - kWideFoot;
  auto& holder = w.make("screen");
  f.nav = &holder.add<ScreenNav>();
  f.nav->loading = &ui::loading_panel(ui::canvas(w, a, "loading canvas", ui::kLoadingOrder));
  ui::label(*f.canvas, "screen title", title,
            f.wide ? ui::from_top(f.top + 34, {480, 54}) : ui::from_top(f.top + 56, {480, 64}), 44, ui::tone::kAccent,
            true);
  if (!subtitle.empty())
    ui::label(*f.canvas, "screen subtitle", subtitle,
              f.wide ? ui::from_top(f.top + 77, {480, 30}) : ui::from_top(f.top + 104, {480, 32}), 21,
              ui::tone::kMuted);
  // The back button: at the bottom left, or on a wide screen left of the title.
  if (back)
    go_button(f, *f.canvas, "back", "Back",
              f.wide ? top_row(f, 0.f, 74, {100, 52}) : ui::at({0.f, 0.f}, {100, 52}, {160, 58}), scene::kMenu,
              ui::style(ui::tone::kQuiet, ui::tone::kText, 24));
  return f;
}

eng::Node& Frame::column(eng::Node& part, Column c) {
  parts_.emplace_back(&part, c);
  return part;
}

void Frame::arrange() {
  if (!wide) return;
  const float room_top = top + kWideHead;
  // Each column's parts, from the top of the highest to the bottom of the lowest (from the top).
  std::map<Column, std::pair<float, float>> span;
  for (auto [n, c] : parts_) {
    auto* r = n->find<eng::UiRect>();
    float t = -r->upper_right_offset().y, b = -r->lower_left_offset().y;
    auto [it, fresh] = span.try_emplace(c, t, b);
    if (!fresh) it->second = {std::min(it->second.first, t), std::max(it->second.second, b)};
  }
  for (auto [n, c] : parts_) {
    auto [t, b] = span[c];
    const float y = room_top + std::max(0.f, (room_bottom - room_top - (b - t)) * 0.5f) - t;
    const eng::Vec2 move{c == kMiddle ? 0.f : c == kLeft ? -kColumnX : kColumnX, -y};
    auto* r = n->find<eng::UiRect>();
    r->set_lower_left_offset(r->lower_left_offset() + move);
    r->set_upper_right_offset(r->upper_right_offset() + move);
  }
}

eng::UiButton& go_button(Frame& f, eng::Node& parent, const std::string& name, const std::string& text,
                         ui::Rect r, const std::string& scene, ui::ButtonStyle s) {
  auto& b = ui::button(parent, name, text, r, s);
  // The scene name is copied into the handler, since a click comes long after the caller's string
  // may be gone.
  on_click(b, *f.nav, [scene](ScreenNav& n) { n.go(scene); });
  return b;
}

std::optional<std::string> last_board_this_run(const eng::World& w) {
  const auto& loaded = w.scenes_loaded();
  // Searches from the newest load back: a board, then the winner screen, then the menu still gives
  // that board.
  for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
    if (!board_title(*it).empty()) return *it;
  return std::nullopt;
}

eng::Node& coin_total(Frame& f) {
  // At the bottom right, or on a wide screen right of the title.
  auto& box = ui::panel(*f.canvas, "coin total",
                        f.wide ? top_row(f, 1.f, -99, {150, 58}) : ui::at({1.f, 0.f}, {-90, 52}, {150, 58}),
                        ui::tone::kPanelLight, 25);
  auto& icon = ui::picture(box, "coin icon", "coin", ui::at({0.f, 0.5f}, {30, 0}, {42, 42}));
  auto& total = ui::label(box, "coins", "0", ui::at({0.f, 0.5f}, {96, 0}, {90, 44}), 28, ui::tone::kAccent, true);
  total.node().add<mycoins>();
  return icon;
}

}  // namespace ludo::screens
