// "ludogol": six arms around a hexagonal home, a path of 83 steps per colour.
#include "scenes/board6_kit.hpp"
#include "scenes/boards6.hpp"

namespace ludo::boards6 {

// build_common has to run first: it fills the canvas and dice of b that the labels below use, and
// returns the manager whose paths are filled here.
void build_ludogol(eng::World& w) {
  const Ludogol& g = ludogol();
  BoardBuild b;
  Board6Plan plan{scene::kBoardGol6, BoardSet::LsGol, {0, 0},  "board_ludogol",
                  kLudogolPicture.size, kLudogolPicture.centre, 0.25f, g.centre};
  ludomanager& m = build_common(w, plan, b);

  // One object per square; the colours' paths share the ring and the centre.
  std::vector<eng::Node*> ring;
  for (int i = 0; i < Ludogol::kRing; ++i)
    ring.push_back(&make_square(w, "ring " + std::to_string(i), g.ring[static_cast<std::size_t>(i)], b));
  eng::Node& centre = make_square(w, "home", g.centre, b);
  for (Colour c : kArmOrder) {
    // The arm number picks the geometry (exit, column, yard, home spots), while the colour's own
    // value picks the slot in b.paths, so the two must not be swapped.
    const int k = arm_of(c);
    const auto K = static_cast<std::size_t>(k);
    const std::string l(letter(c));
    auto& path = m.path(c);
    path.push_back(&make_square(w, "exit " + l, g.exit[K], b));
    // Entry 0 is the exit, 1 to 77 the ring, 78 to 82 the column and 83 the centre. Each arm
    // starts 13 squares after the one before, so arm 2 begins at 13 * 2 + 1 = ring 27; the modulo
    // wraps the later arms.
    for (int i = 1; i <= 77; ++i) path.push_back(ring[static_cast<std::size_t>((13 * k + i) % Ludogol::kRing)]);
    for (int h = 0; h < 5; ++h)
      path.push_back(&make_square(w, "column " + l + std::to_string(h + 1), g.column[K][static_cast<std::size_t>(h)], b));
    path.push_back(&centre);
    for (auto& sq : path) b.paths[static_cast<std::size_t>(c)].push_back(sq.get());

    std::array<eng::Vec3, 4> home;
    for (int n = 0; n < 4; ++n) home[static_cast<std::size_t>(n)] = g.home_offset(k, n);
    make_pieces(w, m, BoardSet::LsGol, c, g.yard[K], home, b);
  }

  // Progress labels along the bottom, in dice order.
  for (std::size_t i = 0; i < 6; ++i) {
    Colour c = kAllColours[i];
    // Chip centres run from -210 to 210 in steps of 84; chips 76 wide leave gaps of 8.
    float x = (float(i) - 2.5f) * 84.f;
    auto& chip = w.make(std::string(letter(c)) + " progress", b.canvas);
    chip.add<eng::UiRect>(eng::Vec2{0.5f, 0}, eng::Vec2{0.5f, 0}, eng::Vec2{x - 38, 14}, eng::Vec2{x + 38, 44});
    chip.add<eng::UiPicture>("", eng::Colour{0.1f, 0.1f, 0.12f, 0.5f}).corner = 8;
    chip.find<eng::UiRect>()->blocks_taps = false;
    auto& mk = w.make(std::string(letter(c)) + " progress mark", &chip);
    mk.add<eng::UiRect>(eng::Vec2{0, 0.5f}, eng::Vec2{0, 0.5f}, eng::Vec2{4, -10}, eng::Vec2{24, 10});
    mk.add<eng::UiPicture>("mark6_" + std::string(letter(c)));
    mk.find<eng::UiRect>()->blocks_taps = false;
    auto& lab = w.make(std::string(letter(c)) + "p", &chip);
    lab.add<eng::UiRect>(eng::Vec2{0, 0}, eng::Vec2{1, 1}, eng::Vec2{24, 0}, eng::Vec2{-2, 0});
    lab.find<eng::UiRect>()->blocks_taps = false;
    auto& text = lab.add<eng::UiLabel>("0%", 16.f);
    b.dice->find<DiceController>()->label(c) = &text;
  }
  // Has to come last: the extras read the finished paths and pieces, and seat_hider finds the
  // labels above by name.
  dress(b);
}

}  // namespace ludo::boards6
