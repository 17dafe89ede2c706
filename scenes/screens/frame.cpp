/*
 * Builds the common skeleton of a front-end screen and the ways out of it. frame() makes the
 * canvases, the loading panel and the ScreenNav, and the other builders place their widgets on the
 * Frame it returns. The back key and the go buttons both end in ScreenNav::go, which starts the
 * load with the loading panel.
 */
#include "scenes/screens/frame.hpp"

#include "common/types.hpp"
#include "frontend/back_key.hpp"
#include "frontend/loading.hpp"
#include "frontend/online.hpp"

namespace ludo::screens {

// With back_key false the key is not even polled. While a load runs it is still polled, and only
// the move to the menu is dropped.
void ScreenNav::each_frame() {
  // An open dialog takes the key first; a load under way ignores it.
  if (back_key && back_key_for_screen(world()) && !leaving()) go(scene::kMenu);
}

void ScreenNav::go(const std::string& scene) { start_loading(*this, loading.get(), scene); }

Frame frame(eng::World& w, const std::string& title, const std::string& subtitle, bool back) {
  Frame f;
  f.camera = &ui::camera(w);
  f.canvas = &ui::canvas(w);
  f.overlay = &ui::canvas(w, "overlay", ui::kOverlayOrder);
  f.notices = &ui::canvas(w, "notices", ui::kNoticeOrder);
  f.top = ui::banner_height(w.screen());
  auto& holder = w.make("screen");
  f.nav = &holder.add<ScreenNav>();
  f.nav->loading = &ui::loading_panel(ui::canvas(w, "loading canvas", ui::kLoadingOrder));
  ui::label(*f.canvas, "screen title", title, ui::from_top(f.top + 56, {480, 64}), 44, ui::tone::kAccent, true);
  if (!subtitle.empty())
    ui::label(*f.canvas, "screen subtitle", subtitle, ui::from_top(f.top + 104, {480, 32}), 21, ui::tone::kMuted);
  if (back)
    go_button(f, *f.canvas, "back", "Back", ui::at({0.f, 0.f}, {100, 52}, {160, 58}), scene::kMenu,
              ui::style(ui::tone::kQuiet, ui::tone::kText, 24));
  return f;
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
  auto& box = ui::panel(*f.canvas, "coin total", ui::at({1.f, 0.f}, {-90, 52}, {150, 58}),
                        ui::tone::kPanelLight, 25);
  auto& icon = ui::picture(box, "coin icon", "coin", ui::at({0.f, 0.5f}, {30, 0}, {42, 42}));
  auto& total = ui::label(box, "coins", "0", ui::at({0.f, 0.5f}, {96, 0}, {90, 44}), 28, ui::tone::kAccent, true);
  total.node().add<mycoins>();
  return icon;
}

}  // namespace ludo::screens
