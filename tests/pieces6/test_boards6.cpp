// The two six-colour boards: geometry that the match rules depend on, and what
// each built scene holds.
#include <gtest/gtest.h>

#include <set>

#include "pieces6/piece6.hpp"
#include "scenes/boards/six_colour.hpp"
#include "turn/admob.hpp"
#include "turn/dice.hpp"
#include "turn/ludomanager.hpp"

using ludo::Colour;
using ludo::same_position;
using namespace ludo::boards6;

namespace {

// The comparison is strict: two points exactly d apart are not near.
bool near(eng::Vec3 a, eng::Vec3 b, float d) { return glm::length(a - b) < d; }

// Each safe index of colour c, as a position; the lsgol list is 1 + 13k and 9 + 13k.
std::vector<eng::Vec3> ludogol_safe(Colour c) {
  // The loop gives 12 indices, from 1 and 9 for k = 0 up to 66 and 74 for k = 5.
  auto p = ludogol_path(c);
  std::vector<eng::Vec3> out;
  for (int k = 0; k < 6; ++k)
    for (int i : {1 + 13 * k, 9 + 13 * k}) out.push_back(p[static_cast<std::size_t>(i)]);
  return out;
}

bool contains(const std::vector<eng::Vec3>& v, eng::Vec3 p) {
  for (auto q : v)
    if (same_position(p, q)) return true;
  return false;
}

}  // namespace

// Blue's path is the reference for the other colours. A colour on arm 1 starts on blue's index 14,
// which is 1 + 13 * 1, and the colour on arm 5 starts on 66. Because the safe indices repeat every
// 13 as well, that turn maps safe squares onto safe squares: index 9 on arm 1 is blue's 22.
TEST(LudogolGeometry, PathsAreRotationsOfOneRingAndShareTheCentre) {
  const Ludogol& g = ludogol();
  for (std::size_t i = 0; i < g.ring.size(); ++i)
    for (std::size_t j = i + 1; j < g.ring.size(); ++j)
      ASSERT_FALSE(near(g.ring[i], g.ring[j], 0.2f)) << i << " " << j;
  for (Colour c : kArmOrder) {
    auto p = ludogol_path(c);
    // Indices run from 0 to 83, and the last is the home square that all the paths share.
    ASSERT_EQ(p.size(), 84u);
    EXPECT_TRUE(same_position(p[83], ludogol_path(Colour::Blue)[83]));
    // Starts at 1 because each square is compared with the one before it. The distance limit
    // leaves out the last hop, from 82 into the centre.
    for (std::size_t i = 1; i < p.size(); ++i) {
      EXPECT_FALSE(same_position(p[i - 1], p[i])) << i;
      // Neighbours along the path touch: at most a diagonal step apart, so a hop never jumps a square.
      if (i < 83) { EXPECT_LT(glm::length(p[i] - p[i - 1]), 1.6f * Ludogol::kSquare) << ludo::letter(c) << " " << i; }
    }
    // Starts lie 13 ring squares apart in arm order.
    EXPECT_TRUE(same_position(p[1], ludogol_path(Colour::Blue)[static_cast<std::size_t>(1 + 13 * arm_of(c))]));
    // The same physical squares are safe for every colour.
    for (auto q : ludogol_safe(c)) EXPECT_TRUE(contains(ludogol_safe(Colour::Blue), q));
  }
}

TEST(LudogolGeometry, YardsExitsAndHomeKeepClearOfEverySquare) {
  const Ludogol& g = ludogol();
  // Ring and home columns are gathered into one list, so yards and exits are tested against every
  // square a piece can walk before home.
  std::vector<eng::Vec3> squares(g.ring.begin(), g.ring.end());
  for (auto& col : g.column) squares.insert(squares.end(), col.begin(), col.end());
  for (std::size_t k = 0; k < 6; ++k) {
    for (auto y : g.yard[k]) {
      EXPECT_GT(glm::length(y), 0.5f) << "a yard spot at the origin would never pulse";
      for (auto s : squares) EXPECT_FALSE(near(y, s, 0.15f));
      for (auto e : g.exit) EXPECT_FALSE(near(y, e, 0.15f));
      // The distance is measured from the centre, so a spot with a margin of 0.25 stays within
      // half the picture's width in any direction.
      EXPECT_LT(glm::length(y) + 0.25f, kLudogolPicture.size.x / 2) << "inside the board picture";
    }
    for (auto s : squares) EXPECT_FALSE(near(g.exit[k], s, 0.2f));
    // Squares keep the same distance from the origin as the yard spots do.
    for (auto s : squares) EXPECT_GT(glm::length(s), 0.5f);
  }
}

TEST(SnakeGeometry, SerpentineTrackOfNeighboursWithGateAndYardsApart) {
  const Snake& g = snake();
  // Cells are column and row, counted from 0. Row 0 runs right and ends at column 9, cell 11 lies
  // above cell 10 in that same column, and the direction turns with each row, so row 9 runs left
  // and ends at column 0.
  EXPECT_EQ(snake_cell(1), (std::array<int, 2>{0, 0}));
  EXPECT_EQ(snake_cell(10), (std::array<int, 2>{9, 0}));
  EXPECT_EQ(snake_cell(11), (std::array<int, 2>{9, 1}));
  EXPECT_EQ(snake_cell(100), (std::array<int, 2>{0, 9}));
  // Index 0 is not one of the 100 cells, so the first step measured is the one from 1 to 2.
  for (std::size_t i = 2; i <= 100; ++i)
    EXPECT_NEAR(glm::length(g.track[i] - g.track[i - 1]), Snake::kSquare, 1e-4f) << i;
  // This list does include index 0, so the spot before cell 1 must also keep clear of the cells
  // and the yards.
  std::vector<eng::Vec3> all(g.track.begin(), g.track.end());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_GT(glm::length(all[i]), 0.1f);
    for (std::size_t j = i + 1; j < all.size(); ++j) ASSERT_FALSE(near(all[i], all[j], 0.3f)) << i << " " << j;
  }
  for (auto& yard : g.yard)
    for (auto y : yard)
      for (auto s : all) EXPECT_FALSE(near(y, s, 0.3f));
}

// A built board scene, opened after a boot scene that holds the persistent state.
class SixBoardScene : public ::testing::TestWithParam<const char*> {
 protected:
  eng::HeadlessBackend backend;
  // The world holds on to the backend, so the backend is declared first: it is built before the
  // world and destroyed after it.
  eng::World world{backend};
  void open(const std::string& name) {
    world.add_scene("boot", [](eng::World& w) { w.make("admob").add<ludo::admob>(); });
    world.add_scene(ludo::scene::kBoardGol6, build_ludogol);
    world.add_scene(ludo::scene::kBoardSnake, build_snk);
    world.open_scene("boot");
    // This frame creates the persistent state before the board scene is opened, the same order
    // that Board6 uses.
    world.run_frame(1.0 / 60, 0);
    world.open_scene(name);
    world.run_frame(1.0 / 60, 0);
  }
};

TEST_P(SixBoardScene, HoldsWhatTheMatchNeeds) {
  const std::string name = GetParam();
  open(name);
  auto* m = ludo::ludomanager::ludoinstance(world).get();
  ASSERT_NE(m, nullptr);
  const bool ls = name == ludo::scene::kBoardGol6;
  const auto set = ls ? ludo::BoardSet::LsGol : ludo::BoardSet::Gol;
  // Home is the last index, 83 or 100, so each track has one square more than its home index.
  const std::size_t squares = ls ? 84 : 101;
  ASSERT_TRUE(m->bd.get());
  auto* dice = m->bd->find<ludo::DiceController>();
  ASSERT_NE(dice, nullptr);
  EXPECT_EQ(dice->traits().set, set);
  EXPECT_TRUE(same_position(m->bd->position(), m->bpos)) << "blue opens";
  // An enabled collider means the dice is waiting to be rolled; after a roll it is off.
  EXPECT_TRUE(m->bd->find<eng::BoxArea>()->enabled());
  for (Colour c : ludo::kAllColours) {
    // The size is asserted first because the loop below indexes the list without a range check.
    ASSERT_EQ(m->list(c).size(), 4u);
    for (int i = 0; i < 4; ++i) {
      eng::Node& p = *m->list(c)[static_cast<std::size_t>(i)];
      EXPECT_EQ(p.name(), std::string(ludo::letter(c)) + std::to_string(i + 1));
      auto* pc = ludo::piece_of(p, set, c);
      ASSERT_NE(pc, nullptr);
      EXPECT_EQ(pc->home(), ls ? 83 : 100);
      ASSERT_NE(p.find<eng::CircleArea>(), nullptr);
      // A piece's collider is switched on only while the piece is offered for a move, so a fresh
      // board must have them all off.
      EXPECT_FALSE(p.find<eng::CircleArea>()->enabled());
      for (auto* part : {ludo::tree::ring(p), ludo::tree::z1(p), ludo::tree::z11(p), ludo::tree::z12(p),
                         ludo::tree::z110(p)})
        ASSERT_TRUE(part && part->find<eng::SpriteView>());
      EXPECT_NE(ludo::tree::trail(p)->find<eng::TrailView>(), nullptr);
      EXPECT_EQ(p.parent(), nullptr) << "pieces are root objects";
    }
    auto& path = ls ? m->path(c) : m->ggb;
    ASSERT_EQ(path.size(), squares);
    // This compares the objects and not their positions: on ludogol the six separate paths must
    // end in the very same node.
    EXPECT_EQ(path.back().get(), (ls ? m->ggb : m->ggb).back().get()) << "one home object";
    // A colour has no tally against itself, which leaves 6 * 5 = 30 texts, one for each ordered
    // pair.
    for (Colour x : ludo::kAllColours)
      if (x != c) { EXPECT_TRUE(m->tally(c, x)->get()) << "kill tally text"; }
  }
  // A colour path filled in on this board would be a second track beside ggb. Blue is left out of
  // the check.
  if (!ls)
    for (Colour c : ludo::kAllColours)
      if (c != Colour::Blue) { EXPECT_TRUE(m->path(c).empty()) << "the shared track is ggb alone"; }
  EXPECT_TRUE(m->token2.get() && m->token2->child(0));
}

// The names serve both as the scene to open and as the key that selects the expected set, track
// and home, so they must match the scene constants.
INSTANTIATE_TEST_SUITE_P(Boards, SixBoardScene, ::testing::Values("ludogol", "snk"));
