// "snk": one numbered serpentine track of 100 squares that every colour walks.
#include "scenes/board6_kit.hpp"
#include "scenes/boards6.hpp"

namespace ludo::boards6 {

void build_snk(eng::World& w) {
  const Snake& g = snake();
  BoardBuild b;
  Board6Plan plan{scene::kBoardSnake, BoardSet::Gol, {Snake::kCentreX, 0}, "board_snk",
                  kSnakePicture.size, kSnakePicture.centre, 0.2f, eng::Vec3{Snake::kCentreX, Snake::kHomeRow, 0}};
  ludomanager& m = build_common(w, plan, b);

  // With 101 entries, index and square number agree, which the chimes in the extras count on when
  // they pick track[42] and the like. All six paths hold the same nodes, so the layouts see each
  // resting square as shared.
  for (int i = 0; i <= 100; ++i) {
    auto& sq = make_square(w, "square " + std::to_string(i), g.track[static_cast<std::size_t>(i)], b);
    m.ggb.push_back(&sq);
    for (auto& path : b.paths) path.push_back(&sq);  // every colour walks this track
  }
  for (Colour c : kAllColours) {
    std::array<eng::Vec3, 4> home;
    for (int n = 0; n < 4; ++n) home[static_cast<std::size_t>(n)] = g.home_offset(c, n);
    // Yards are indexed by the colour itself, with no arm number in between.
    make_pieces(w, m, BoardSet::Gol, c, g.yard[static_cast<std::size_t>(c)], home, b);
  }
  dress(b);
}

}  // namespace ludo::boards6
