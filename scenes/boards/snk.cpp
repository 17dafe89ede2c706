// "snk": one numbered serpentine track of 100 squares that every colour walks.
#include "scenes/boards/kit.hpp"
#include "scenes/boards/six_colour.hpp"
#include "scenes/kit/ui.hpp"

namespace ludo::boards6 {

void build_snk(eng::World& w) {
  const Snake& g = snake();
  kit::BoardDesign design = boards6::design(scene::kBoardSnake, BoardSet::Gol);
  design.board_width = kSnakePicture.size.x;
  design.piece_size = 1.f;
  design.collider = 0.4f;
  // The view is centred on the board, which is centred on the dice row; the
  // camera fit raises it from the board's middle.
  design.camera_x = Snake::kCentreX;
  design.picture_height = kSnakePicture.size.y;
  design.picture_centre = kSnakePicture.centre;
  kit::BoardKit k(w, design);
  BoardBuild& b = k.build();
  b.board = &k.picture("board", "board_snk", kSnakePicture.centre, kSnakePicture.size, {}, kit::order::kPlate);

  // A seat box above the board for each colour, in the board picture's pixels (100 to a unit);
  // the colours out of play lose theirs with the rest of their seat.
  auto at = [&](float x, float y) {
    return kSnakePicture.centre + eng::Vec2{(x - 270.f) / 100.f, (324.f - y) / 100.f};
  };
  for (std::size_t i = 0; i < kAllColours.size(); ++i) {
    const Colour c = kAllColours[i];
    const ui::ColourLook& lk = ui::look(c);
    const std::string l(letter(c));
    const float x = 45.f + 90.f * static_cast<float>(i);
    auto& box = k.picture("seat box " + l, "seat_box", at(x, 33.f), {0.83f, 0.51f}, lk.main, kit::order::kArea);
    auto& face = k.picture("seat face " + l, "seat_box", {0.f, 0.f}, {0.77f, 0.45f}, lk.light, kit::order::kArea + 1);
    face.set_parent(&box);
    face.set_local_position({0.f, 0.f, -0.001f});
    auto& mark = k.picture("seat mark " + l, lk.shape, {0.f, 0.f}, eng::Vec2(0.12f), lk.main, kit::order::kMark);
    mark.set_parent(&box);
    mark.set_local_position({0.31f, 0.18f, -0.002f});
  }

  // A yard box under the board for each colour, drawn as the seat boxes are, so that a colour
  // out of play loses its yard with the rest of its seat.
  for (Colour c : kAllColours) {
    const ui::ColourLook& lk = ui::look(c);
    const std::string l(letter(c));
    const eng::Vec3 centre = g.yard_centre[static_cast<std::size_t>(c)];
    auto& box = k.picture("yard box " + l, "seat_box", {centre.x, centre.y}, {0.84f, 0.78f}, lk.main, kit::order::kArea);
    auto child = [&](const std::string& name, const char* image, eng::Vec2 at, eng::Vec2 size, eng::Rgba tint, int ord) {
      auto& n = k.picture(name, image, {0.f, 0.f}, size, tint, ord);
      n.set_parent(&box);
      n.set_local_position({at.x, at.y, -0.001f});
    };
    child("yard face " + l, "seat_box", {0.f, 0.f}, {0.7f, 0.64f}, lk.light, kit::order::kArea + 1);
    child("yard mark " + l, lk.shape, {0.f, 0.f}, eng::Vec2(0.14f), lk.main, kit::order::kArea + 2);
    for (int n = 0; n < 4; ++n) {
      const eng::Vec3 spot = g.yard[static_cast<std::size_t>(c)][static_cast<std::size_t>(n)] - centre;
      child("yard well " + l + std::to_string(n + 1), "well", {spot.x, spot.y}, eng::Vec2(0.26f), {1, 1, 1, 1},
            kit::order::kArea + 2);
    }
  }

  std::vector<eng::Node*> track;
  for (int i = 0; i <= 100; ++i) {
    eng::Vec3 p = g.track[static_cast<std::size_t>(i)];
    track.push_back(&k.square("square " + std::to_string(i), {p.x, p.y}, Snake::kSquare, {}, ""));
  }
  k.set_path(Colour::Blue, track);  // `ggb`, the one track
  for (Colour c : kAllColours)
    if (c != Colour::Blue) b.paths[static_cast<std::size_t>(c)] = track;  // what every colour walks
  for (Colour c : kAllColours)
    for (int n = 0; n < 4; ++n) {
      eng::Vec3 spot = g.yard[static_cast<std::size_t>(c)][static_cast<std::size_t>(n)];
      k.piece(c, n, {spot.x, spot.y}, g.home_offset(c, n) / design.piece_scale);
    }

  k.finish([](kit::BoardKit& kk) { place_match_ui(kk, eng::ui_size(kk.world().screen(), kk.build().ui_reference).y - ui::banner_height(*kk.build().canvas) - 24.f, 21.f, 12.f); });
}

}  // namespace ludo::boards6
