// "ludogol": six arms around a hexagonal home, a path of 83 steps per colour.
#include "scenes/boards/kit.hpp"
#include "scenes/boards/six_colour.hpp"
#include "scenes/kit/ui.hpp"

namespace ludo::boards6 {

void build_ludogol(eng::World& w) {
  const Ludogol& g = ludogol();
  kit::BoardDesign design = boards6::design(scene::kBoardGol6, BoardSet::LsGol);
  design.board_width = kLudogolPicture.size.x;
  design.piece_size = 0.45f;  // narrow enough that each of four pieces on a square shows a part
  design.collider = 0.3f;
  kit::BoardKit k(w, design);
  BoardBuild& b = k.build();
  b.board = &k.picture("board", "board_ludogol", kLudogolPicture.centre, kLudogolPicture.size, {}, kit::order::kPlate);

  // One object per square; the colours' paths share the ring and the centre.
  std::vector<eng::Node*> ring;
  auto square = [&](const std::string& name, eng::Vec3 p) { return &k.square(name, {p.x, p.y}, Ludogol::kSquare, {}, ""); };
  for (int i = 0; i < Ludogol::kRing; ++i) ring.push_back(square("ring " + std::to_string(i), g.ring[static_cast<std::size_t>(i)]));
  eng::Node* centre = square("home", g.centre);
  for (Colour c : kArmOrder) {
    const int a = arm_of(c);
    const auto A = static_cast<std::size_t>(a);
    const std::string l(letter(c));
    std::vector<eng::Node*> path{square("exit " + l, g.exit[A])};
    for (int i = 1; i <= 77; ++i) path.push_back(ring[static_cast<std::size_t>((13 * a + i) % Ludogol::kRing)]);
    for (int h = 0; h < 5; ++h) path.push_back(square("column " + l + std::to_string(h + 1), g.column[A][static_cast<std::size_t>(h)]));
    path.push_back(centre);
    k.set_path(c, std::move(path));
    for (int n = 0; n < 4; ++n) {
      eng::Vec3 spot = g.yard[A][static_cast<std::size_t>(n)];
      k.piece(c, n, {spot.x, spot.y}, g.home_offset(a, n) / design.piece_scale);
    }
  }

  k.finish([](kit::BoardKit& kk) { place_match_ui(kk, eng::ui_size(kk.world().screen(), kk.build().ui_reference).y - ui::banner_height(*kk.build().canvas) - 32.f, 24.f, 16.f); });
}

}  // namespace ludo::boards6
