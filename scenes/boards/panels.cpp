// The quit dialog and the loading panel every board carries, on a canvas of
// their own above the board's interface, and the share button.
#include "frontend/quit_dialog.hpp"
#include "scenes/boards/kit.hpp"
#include "scenes/kit/screen_build.hpp"
#include "scenes/kit/ui.hpp"

namespace ludo {

void add_board_panels(BoardBuild& b) {
  eng::World& w = *b.world;
  auto& canvas = ui::canvas(w, "panels canvas", ui::kOverlayOrder);
  canvas.find<eng::Canvas>()->reference = b.ui_reference;
  w.place_canvas(canvas);
  // The dialog's root: child 0 the dialog, child 1 the button that opens it
  // (hidden on the way to the menu), child 2 the loading panel.
  auto& root = ui::group(canvas, "quit dialog root", ui::fill());
  auto& rs = root.add<rusure>();
  eng::Ref<rusure> ref(rs);

  auto& d = ui::dialog(root, "quit dialog", "Leave the match?", "The match goes on until you choose.", 400);
  auto& card = ui::card_of(d);
  auto bind = [&](eng::UiButton& btn, void (rusure::*fn)()) {
    btn.clicked.add([ref, fn] {
      if (rusure* r = ref.get()) (r->*fn)();
    });
  };
  bind(ui::button(card, "resume", "Resume", ui::at({0.5f, 0.f}, {0, 30 + 64 + 14 + 32}, {408, 64}),
                  ui::style(ui::tone::kGo, ui::tone::kText)),
       &rusure::hideRuSure);
  bind(ui::button(card, "restart", "Restart", ui::card_button(0, 2), ui::style(ui::tone::kQuiet, ui::tone::kText)),
       &rusure::reloadCurrentGame);
  bind(ui::button(card, "main-menu", "Main menu", ui::card_button(1, 2)), &rusure::mainmenu);

  float top = ui::banner_height(canvas);
  auto& open = ui::button(root, "quit-button", "Quit", ui::at({0.f, 1.f}, {62, -top - ui::kBoardRowMiddle}, {100, 48}),
                          ui::style(ui::tone::kPanelLight, ui::tone::kText, 22));
  bind(open, &rusure::showrusure);
  open.node().find<ui::ButtonLook>()->covered_by = &d;

  ui::loading_panel(root);

  ScreenBuild s{b.world, b.scene, b.camera, b.canvas};
  add_share_button(s);
}

}  // namespace ludo
