// The share button: a picture of the screen for the share chooser.
#include "common/types.hpp"
#include "frontend/share.hpp"
#include "scenes/kit/arrangement.hpp"
#include "scenes/kit/screen_build.hpp"
#include "scenes/kit/ui.hpp"
#include "turn/board_set.hpp"

namespace ludo {

void add_share_button(ScreenBuild& s) {
  if (!s.canvas || !s.world) return;
  float top = ui::banner_height(*s.canvas);
  // The winner screen has its title in the middle. On a four-colour board the share button stands
  // under the quit button; on a six-colour board, whose kill tally fills the middle, at the right
  // beside the look button, under the look switches.
  ui::Rect place = ui::at({0.f, 1.f}, {62, -top - 84}, {100, 40});
  // Its notice stands in free room under the middle; on the wide winner screen, whose middle
  // the two columns fill, at the foot of the left column, under the finishing order.
  ui::Rect notice_place = ui::at({0.5f, 0.f}, {0, 190}, {500, 64});
  if (s.scene == scene::kWinner) {
    place = ui::at({1.f, 1.f}, {-62, -top - 34}, {100, 44});
    if (const ui::Arrangement a = ui::arrangement(*s.world); a.wide)
      notice_place = a.in_column_bottom(0, 38, {ui::Arrangement::kColumnWidth, 56});
  } else if (auto* c = s.canvas->find<eng::Canvas>(); c && ui::board_top_row(c->reference)) {
    // In the row over the board, after Home (and Hints on a four-colour board).
    const float slot = six_colour_scene(s.scene) ? 2.f : 3.f;
    place = ui::at({0.f, 1.f}, {62 + ui::kBoardRowStep * slot, -top - ui::kBoardRowMiddle}, {100, 48});
  } else if (six_colour_scene(s.scene))
    place = ui::at({1.f, 1.f}, {-139, -top - 118}, {82, 44});
  else if (auto* c = s.canvas->find<eng::Canvas>(); c && ui::landscape_layout(c->reference))
    place = ui::at({0.f, 0.f}, {62, 32}, {100, 48});  // a wide board's top row holds the board
  auto& b = ui::button(*s.canvas, "share", "Share", place, ui::style(ui::tone::kPanelLight, ui::tone::kText, 20));
  auto& share = b.node().add<NativeShare>();
  share.ShareMessage = "Come and play Ludo with me!";
  auto& note = ui::panel(*s.canvas, "share notice", notice_place, ui::tone::kShade, 18);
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
