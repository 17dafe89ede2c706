// The share button: a picture of the screen for the share chooser.
#include "common/types.hpp"
#include "frontend/share.hpp"
#include "scenes/screen_kit.hpp"
#include "scenes/ui_kit.hpp"

namespace ludo {

void add_share_button(ScreenBuild& s) {
  if (!s.canvas || !s.world) return;
  float top = ui::banner_height(s.world->screen());
  // The winner screen has its title in the middle; a board has its buttons in the corners.
  ui::Rect place = s.scene == scene::kWinner ? ui::at({1.f, 1.f}, {-62, -top - 34}, {100, 44})
                                             : ui::at({0.5f, 1.f}, {0, -top - 34}, {110, 44});
  auto& b = ui::button(*s.canvas, "share", "Share", place, ui::style(ui::tone::kPanelLight, ui::tone::kText, 20));
  auto& share = b.node().add<NativeShare>();
  share.ShareMessage = "Come and play Ludo with me!";
  auto& note = ui::panel(*s.canvas, "share notice", ui::at({0.5f, 0.f}, {0, 190}, {500, 64}), ui::tone::kShade, 18);
  auto& text = note.add<eng::UiLabel>("", 18.f);
  text.set_colour(ui::tone::kText);
  share.notice = &text;
  note.set_active(false);
  eng::Ref<NativeShare> ref(share);
  b.clicked.add([ref] {
    if (NativeShare* n = ref.get()) n->Share();
  });
}

}  // namespace ludo
