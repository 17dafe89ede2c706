// The layouts on the shipped boards: where they stand and how a crowd looks.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "layouts/board_check.hpp"

using ludo::Colour;
using layoutfx::Board;
using layoutfx::board_scenes;

namespace {

// The colours with pieces on this board.
std::vector<Colour> colours_of(ludo::ludomanager& m) {
  std::vector<Colour> out;
  for (Colour c : ludo::kAllColours)
    if (!m.list(c).empty()) out.push_back(c);
  return out;
}

}  // namespace

// Every square a piece can rest on carries a layout, a 16-piece one where several colours
// can rest; a square only ever reached as home carries none.
TEST(BoardLayouts, EverySharedSquareCarriesASixteenPieceLayout) {
  int boards = 0;
  for (const std::string& scene : board_scenes()) {
    Board b(scene);
    if (!b.manager) continue;
    ++boards;
    std::map<eng::Node*, std::set<Colour>> resting;
    std::set<eng::Node*> homes;
    for (Colour c : colours_of(*b.manager)) {
      auto& path = layoutfx::path_of(*b.manager, c);
      for (std::size_t i = 1; i + 1 < path.size(); ++i) resting[path[i].get()].insert(c);
      homes.insert(path.back().get());
    }
    for (auto& [sq, colours] : resting) {
      auto* layout = sq->find<ludo::SquareLayout>();
      ASSERT_NE(layout, nullptr) << scene << " " << sq->name();
      if (colours.size() > 1) {
        EXPECT_EQ(layout->traits().counts(), 16) << scene << " " << sq->name();
      }
    }
    for (eng::Node* h : homes) {
      if (!resting.count(h)) {
        EXPECT_EQ(h->find<ludo::SquareLayout>(), nullptr) << scene << " " << h->name();
      }
    }
  }
  EXPECT_EQ(boards, static_cast<int>(board_scenes().size()));
}

// Sixteen pieces of every colour there is, resting on one shared start square: each shows
// apart from the others, and near its square.
TEST(BoardLayouts, CrowdOnAStartSquareShowsEveryPiece) {
  int boards = 0;
  for (const std::string& scene : board_scenes()) {
    Board b(scene);
    if (!b.manager) continue;
    ++boards;
    eng::Node& start = *layoutfx::path_of(*b.manager, Colour::Red)[1];
    int n = 0;
    for (Colour c : colours_of(*b.manager))
      for (auto& p : b.manager->list(c))
        if (n < 16) {
          layoutfx::rest_on(start, *p);
          ++n;
        }
    b.world.run_frame(1.0 / 60, 0);  // per-frame layouts spread in the frame
    ASSERT_EQ(start.child_count(), 16) << scene;
    auto found = layoutfx::overlaps(*b.manager, 0.01f);
    for (auto& o : found) ADD_FAILURE() << scene << ": " << o.a << " and " << o.b << " " << o.apart << " apart";
    for (eng::Node* p : start.children()) {
      eng::Vec3 d = p->child(0)->position() - start.position();
      EXPECT_LT(std::hypot(d.x, d.y), 0.6f) << scene << " " << p->name();
    }
  }
  EXPECT_EQ(boards, static_cast<int>(board_scenes().size()));
}

// An autoplayed match on each board: whenever pieces rest, no two of them show on one spot.
class AutoplayedBoard : public testing::TestWithParam<std::string> {};

TEST_P(AutoplayedBoard, NeverShowsTwoRestingPiecesOnOneSpot) {
  const std::string& scene = GetParam();
  const bool six = scene == ludo::scene::kBoardGol6 || scene == ludo::scene::kBoardSnake;
  int resting_frames = 0, crowded_frames = 0, found = 0;
  // A minute of play; another match when this one never put two pieces on one square.
  for (std::uint64_t seed : {8, 2, 7}) {
    Board b(scene, six ? 6 : 4, seed);
    ASSERT_NE(b.manager, nullptr) << scene << " is no board scene with a match manager";
    ASSERT_TRUE(b.hooks.set_autoplay);
    b.hooks.set_autoplay(true);
    const std::set<eng::Node*> squares = layoutfx::path_squares(*b.manager);
    for (int frame = 0; frame < 3600 && !b.winner_requested() && found < 3; ++frame) {
      b.world.run_frame(1.0 / 60, -1);
      int most = 0;
      for (eng::Node* sq : squares) most = std::max(most, sq->child_count());
      resting_frames += most > 0;
      crowded_frames += most > 1;
      for (auto& o : layoutfx::overlaps(*b.manager, 0.01f)) {
        ++found;
        ADD_FAILURE() << "seed " << seed << " frame " << frame << ": " << o.a << " on " << o.square_a << " and "
                      << o.b << " on " << o.square_b << ", " << o.apart << " apart";
      }
    }
    if (crowded_frames > 0 || found > 0) break;
  }
  EXPECT_GT(resting_frames, 0) << "no piece ever rested on a square";
  EXPECT_GT(crowded_frames, 0) << "no square ever held two pieces: the matches showed the check nothing";
}

INSTANTIATE_TEST_SUITE_P(Boards, AutoplayedBoard, testing::ValuesIn(board_scenes()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });
