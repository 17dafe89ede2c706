// Which squares of a board get which layout.
#include <gtest/gtest.h>

#include "layouts/square_layout.hpp"
#include "pieces4/piece4.hpp"
#include "scenes/boards/kit.hpp"

namespace {

// Two colours on a toy board of set s: each path is exit, a shared ring of squares, its own
// column and its own home square; the paths meet on the ring. Paths are cut to the set's
// home index by padding the ring.
struct ToyBoard {
  eng::HeadlessBackend backend;
  eng::World world{backend};
  ludo::BoardBuild b;
  std::vector<eng::Node*> ring;
  std::array<eng::Node*, 2> exits{}, columns{}, homes{};

  explicit ToyBoard(ludo::BoardSet s) {
    world.add_scene("toy", [](eng::World& w) { w.make("camera").add<eng::Camera>(); });
    world.open_scene("toy");
    b.world = &world;
    b.set = s;
    const int home = ludo::home_index(s);
    for (int i = 0; i < home - 2; ++i) ring.push_back(&world.make("ring" + std::to_string(i)));
    for (int c = 0; c < 2; ++c) {
      exits[c] = &world.make("exit" + std::to_string(c));
      columns[c] = &world.make("column" + std::to_string(c));
      homes[c] = &world.make("home" + std::to_string(c));
      auto& path = b.paths[static_cast<std::size_t>(c)];
      path.push_back(exits[c]);
      for (int i = 0; i < home - 2; ++i) path.push_back(ring[static_cast<std::size_t>((i + c * 3) % (home - 2))]);
      path.push_back(columns[c]);
      path.push_back(homes[c]);
    }
  }
};

const char* layout_on(eng::Node* sq) {
  auto all = sq->find_all<ludo::SquareLayout>();
  if (all.size() > 1) return "several";
  return all.empty() ? "none" : all[0]->kind();
}

}  // namespace

TEST(SquareLayoutPlacement, SharedOwnExitAndHomeSquares) {
  struct Row {
    ludo::BoardSet set;
    const char *shared, *own, *exit;
  };
  for (const Row& r : {Row{ludo::BoardSet::S2, "waypt4", "waypt4", "none"},
                       Row{ludo::BoardSet::S2n, "waypoint", "waypoint", "waypoint"},
                       Row{ludo::BoardSet::S2s, "waypoint", "waypoint", "waypoint"},
                       Row{ludo::BoardSet::S2sh, "waypt4", "waypt4", "none"},
                       Row{ludo::BoardSet::LsGol, "waypt4", "waypt4", "none"},
                       Row{ludo::BoardSet::Gol, "waypoint", "waypoint", "none"}}) {
    ToyBoard t(r.set);
    ludo::place_square_layouts(t.b);
    const std::string set = std::to_string(static_cast<int>(r.set));
    for (eng::Node* sq : t.ring) EXPECT_STREQ(layout_on(sq), r.shared) << set << " " << sq->name();
    for (int c = 0; c < 2; ++c) {
      EXPECT_STREQ(layout_on(t.columns[c]), r.own) << set;
      EXPECT_STREQ(layout_on(t.exits[c]), r.exit) << set;
      EXPECT_STREQ(layout_on(t.homes[c]), "none") << set;
    }
  }
}

// A square already holding something that is not a piece would break the layouts' contract.
TEST(SquareLayoutPlacement, SquareWithItsOwnChildrenStaysBare) {
  ToyBoard t(ludo::BoardSet::S2gol);
  t.world.make("star", t.ring[0]);
  ludo::place_square_layouts(t.b);
  EXPECT_STREQ(layout_on(t.ring[0]), "none");
  EXPECT_STREQ(layout_on(t.ring[1]), "waypt4");
  EXPECT_TRUE(t.world.log().contains("square layouts: ring0 has children of its own, left bare"));
}

// A piece already resting on a square is no reason to leave it bare.
TEST(SquareLayoutPlacement, SquareHoldingAPieceStillGetsItsLayout) {
  ToyBoard t(ludo::BoardSet::S2gol);
  auto& piece = t.world.make("r1", t.ring[0]);
  piece.add<ludo::sre2gol>();
  ludo::place_square_layouts(t.b);
  EXPECT_STREQ(layout_on(t.ring[0]), "waypt4");
}
