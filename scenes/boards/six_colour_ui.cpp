// The match's interface on the six-colour boards.
#include <algorithm>

#include "common/types.hpp"
#include "eng/ui.hpp"
#include "pieces4/piece_rules.hpp"
#include "pieces6/piece6.hpp"
#include "scenes/boards/kit.hpp"
#include "scenes/boards/six_colour.hpp"
#include "scenes/kit/ui.hpp"

namespace ludo::boards6 {

kit::BoardDesign design(const std::string& scene, BoardSet set) {
  kit::BoardDesign d;
  d.scene = scene;
  d.set = set;
  d.colours.assign(kAllColours.begin(), kAllColours.end());
  d.player_panels = false;
  // On a wide screen the kill tally takes the left margin and the strip the right one; under a
  // row of buttons both stand in one column left of the board.
  d.wide_margin = 256.f;
  d.wide_beside = 0;
  d.column = 236.f;
  d.one_column = true;
  return d;
}

void place_match_ui(kit::BoardKit& k, float tally_top, float row, float bottom) {
  eng::World& w = k.world();
  eng::Node& canvas = *k.build().canvas;
  // The kill tally, one row per capturing colour: its shape, then its score over
  // each other colour; in the middle, between the quit button and the look buttons.
  // A step wide enough that a two-character score ("-4") ends short of the next icon; the
  // tally starts just right of Home, so that it ends short of the share button.
  // On a wide screen the tally stands in the left margin under Home, the strip (in two rows)
  // in the right margin at the bottom.
  // Under a row of buttons both stand in the one column left of the board: the tally at its top,
  // the strip at its foot.
  const eng::Vec2 units = eng::ui_size(w.screen(), k.build().ui_reference);
  const bool wide = ui::landscape_layout(k.build().ui_reference);
  const bool column = ui::board_top_row(k.build().ui_reference);
  const float column_right = units.x - 2 * 8.f - k.design().board_width * k.ui_per_unit();
  const float column_mid = (8.f + column_right) * 0.5f, column_width = column_right - 8.f;
  // Only the colours in play take room: the pieces leave the others out at start by the same rule
  // (a colour plays or not by the player count alone), and their parts leave then.
  const SetRules& rules = k.design().set == BoardSet::Gol ? set_rules::gol : set_rules::lsgol;
  const int players = w.settings().get(key::kPlayers);
  std::size_t playing = 0;
  for (Colour c : kAllColours) playing += !rules.absent(c, players);
  playing = std::max<std::size_t>(playing, 2);
  const float others = float(playing - 1);  // a tally row's scores
  const float step = column ? std::min(38.f, (column_width - 42.f) / 5.f) : 38.f, mid = units.x * 0.5f;
  const float x0 = column ? column_mid - (24.f + others * step) * 0.5f + 6.f : wide ? 18.f : mid - 140.f;
  if (column)
    tally_top = units.y - ui::banner_height(canvas) - ui::kBoardRowFoot - 8.f - row - 2.f;
  else if (wide)
    tally_top = units.y - ui::banner_height(canvas) - 124.f - row;
  auto& back = w.make("kill tally", &canvas);
  back.add<eng::UiRect>(eng::Vec2{0}, eng::Vec2{0}, eng::Vec2{x0 - 6, tally_top - others * row - 4},
                        eng::Vec2{x0 + 30 + others * step, tally_top + row + 2})
      .blocks_taps = false;
  back.add<eng::UiPicture>("", eng::Rgba{1, 1, 1, 0.75f}).corner = 10;
  for (std::size_t i = 0; i < kAllColours.size(); ++i) {
    const Colour c = kAllColours[i];
    const float y = tally_top - float(i) * row;
    auto& chip = w.make("tally " + std::string(letter(c)), &canvas);
    chip.add<eng::UiRect>(eng::Vec2{0}, eng::Vec2{0}, eng::Vec2{x0, y + 2}, eng::Vec2{x0 + 18, y + 20}).blocks_taps = false;
    chip.add<eng::UiPicture>(ui::look(c).shape, ui::look(c).dark);
    k.tally_ui(c, {x0 + 26, y}, step);
  }
  // Along the bottom, in dice order: progress (where the set shows it) over the
  // auto-roll switch, on a light strip.
  auto& strip = w.make("colour strip", &canvas);
  const bool labels = k.dice().traits().progress != DiceTraits::Progress::None;
  const std::size_t per_row = std::min<std::size_t>(wide ? 3 : 6, playing);
  // Columns close enough that the strip stays in the margin beside the board on a wide screen.
  const float pitch = column ? std::min(76.f, column_width / 3.f) : wide ? 76.f : 88.f;
  const float half = pitch * 0.5f * float(per_row);
  // On a wide screen the strip keeps the place of a whole three-column one in the margin.
  const float strip_mid = column ? column_mid : wide ? units.x - 12.f - pitch * 1.5f : mid;
  const float line = labels ? 76.f : 38.f, lines = float((playing + per_row - 1) / per_row);
  // Colour i's column: the rows of the colours in play each centred, the others past them.
  auto place = [&](std::size_t i) {
    const std::size_t r = i / per_row, in_row = std::min(per_row, playing - std::min(playing, r * per_row));
    const float across = float(i % per_row) - float((in_row ? in_row : per_row) - 1) * 0.5f;
    return eng::Vec2{strip_mid + across * pitch, float(r)};
  };
  strip.add<eng::UiRect>(eng::Vec2{0}, eng::Vec2{0}, eng::Vec2{strip_mid - half, bottom - 6},
                         eng::Vec2{strip_mid + half, bottom + (lines - 1) * line + (labels ? 66 : 28)})
      .blocks_taps = false;
  strip.add<eng::UiPicture>("", eng::Rgba{1, 1, 1, 0.8f}).corner = 12;
  for (std::size_t i = 0; i < kAllColours.size(); ++i) {
    const Colour c = kAllColours[i];
    const eng::Vec2 spot = place(i);
    const float x = spot.x, y = bottom + (lines - 1 - spot.y) * line;
    k.progress_ui(c, {x - 30, y + 22}, 64.f);
    k.auto_switch(c, {x - k.auto_width() * 0.5f, y});
    // One object per colour holds both, so that they show and hide together.
    const std::string l(letter(c));
    auto& holder = w.make(l + " progress", &canvas);
    holder.add<eng::UiRect>(eng::Vec2{0}, eng::Vec2{1}, eng::Vec2{0}, eng::Vec2{0}).blocks_taps = false;
    for (const std::string& part : {l + "p", "toggle " + l})
      if (eng::Node* n = canvas.find_child(part)) n->set_parent_local(&holder);
  }
  // On a wide screen the dice row under the snake board's track has no room under the board: the
  // dice corners stand over the strip instead, each over its colour's column, in the strip's rows.
  if (!wide || k.design().set != BoardSet::Gol) return;
  const float strip_top = bottom + (lines - 1) * line + (labels ? 66 : 28);
  for (std::size_t i = 0; i < kAllColours.size(); ++i) {
    const eng::Vec2 spot = place(i);
    const float x = spot.x, y = strip_top + 36.f + (lines - 1 - spot.y) * 56.f;
    const eng::Vec2 at = k.world_point({x, y});
    const Colour c = kAllColours[i];
    k.set_corner(c, {at.x, at.y, k.corner(c).z});
    // A spot in the colour's tint where its dice comes to rest; it leaves with a colour out of play.
    eng::Rgba tint = ui::look(c).main;
    tint.a = 0.55f;
    k.picture("dice spot " + std::string(letter(c)), "dice_spot", at, eng::Vec2(0.5f), tint, kit::order::kPanel + 1);
  }
}

}  // namespace ludo::boards6
