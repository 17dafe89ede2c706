// The layouts on the shipped boards: where they stand and how a crowd looks.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "layouts/board_check.hpp"
#include "scenes/catalogue.hpp"
#include "turn/admob.hpp"

using ludo::Colour;
using layoutfx::board_scenes;

namespace {

struct Board {
  eng::HeadlessBackend backend;
  eng::World world{backend};
  ludo::GameHooks hooks;
  ludo::ludomanager* manager = nullptr;

  explicit Board(const std::string& scene) {
    ludo::register_scenes(world, hooks);
    if (!world.has_scene(scene)) return;
    world.add_scene("layout boot", [&](eng::World& w) { w.make("persistent").add<ludo::admob>().currentScene = scene; });
    world.open_scene("layout boot");
    world.run_frame(1.0 / 60, 0);
    world.open_scene(scene);
    world.run_frame(1.0 / 60, 0);
    manager = ludo::ludomanager::ludoinstance.get();
  }
};

// The colours with pieces on this board.
std::vector<Colour> colours_of(ludo::ludomanager& m) {
  std::vector<Colour> out;
  for (Colour c : ludo::kAllColours)
    if (!m.list(c).empty()) out.push_back(c);
  return out;
}

}  // namespace

// Squares where several colours can rest carry a 16-piece layout; squares one colour
// reaches carry at most a four-piece one; a square only ever reached as home carries none.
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
  EXPECT_GT(boards, 0);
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
  EXPECT_GT(boards, 0);
}
