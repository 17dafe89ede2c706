// The match's interface on the six-colour boards.
#include "eng/ui.hpp"
#include "scenes/board_common.hpp"
#include "scenes/boards6.hpp"

namespace ludo::boards6 {

void place_match_ui(kit::BoardKit& k, float tally_top, float row, float bottom) {
  eng::World& w = k.world();
  eng::Node& canvas = *k.build().canvas;
  // The kill tally, one row per capturing colour: its shape, then its score over each other colour.
  auto& back = w.make("kill tally", &canvas);
  back.add<eng::UiRect>(eng::Vec2{0}, eng::Vec2{0}, eng::Vec2{4, tally_top - 5 * row - 4},
                        eng::Vec2{166, tally_top + row + 2})
      .blocks_taps = false;
  back.add<eng::UiPicture>("", eng::Colour{1, 1, 1, 0.75f}).corner = 10;
  for (std::size_t i = 0; i < kAllColours.size(); ++i) {
    const Colour c = kAllColours[i];
    const float y = tally_top - float(i) * row;
    auto& chip = w.make("tally " + std::string(letter(c)), &canvas);
    chip.add<eng::UiRect>(eng::Vec2{0}, eng::Vec2{0}, eng::Vec2{10, y + 2}, eng::Vec2{28, y + 20}).blocks_taps = false;
    chip.add<eng::UiPicture>(kit::look(c).shape, kit::look(c).dark);
    k.tally_ui(c, {34, y}, 25.f);
  }
  // Along the bottom, in dice order: progress (where the set shows it) over the auto-roll switch.
  const float mid = w.screen().x * 0.5f;
  for (std::size_t i = 0; i < kAllColours.size(); ++i) {
    const Colour c = kAllColours[i];
    const float x = mid + (float(i) - 2.5f) * 88.f;
    k.progress_ui(c, {x - 30, bottom + 22}, 64.f);
    k.auto_switch(c, {x - 23, bottom});
  }
}

}  // namespace ludo::boards6
