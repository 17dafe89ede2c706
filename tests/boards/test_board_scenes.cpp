/*
 * Holds five four-colour boards against a table of expected path geometry, then tests the scene
 * check itself. The board tests open a scene, start it and read the paths through the match
 * manager, comparing squares by node address, since colours that share a square must share one
 * object. The fault tests go the other way: they damage a sound board through the same manager and
 * expect the check's summary to name the damage. Every case opens a fresh Game, so no damage
 * reaches the next one.
 */
#include <gtest/gtest.h>

#include <set>

#include "boards/harness.hpp"
#include "eng/touch.hpp"
#include "eng/view.hpp"
#include "scenes/boards/scene_check.hpp"
#include "turn/admob.hpp"

namespace {

using boardfx::Game;
using ludo::BoardSet;
using ludo::Colour;

constexpr Colour kFour[] = {Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow};

struct Shape {
  const char* scene;
  BoardSet set;
  // For ludo this is 52 + 20 + 4 + 4 = 80. Its red path has 58 entries, so four such paths without
  // sharing would give 232.
  int squares;                // distinct squares over the four paths
  // In ludo these repeat every 13 steps, a quarter of 52: 1, 14, 27, 40 and 9, 22, 35, 48. Each
  // index must lie within every colour's path, as the lookups are unchecked.
  std::vector<int> safe;      // indices that must be one set of squares for every colour
};

const Shape kShapes[] = {
    {"ludo", BoardSet::S2, 52 + 20 + 4 + 4, {1, 9, 14, 22, 27, 35, 40, 48}},
    {"ludon", BoardSet::S2n, 24 + 16 + 8 + 1 + 4, {1, 7, 13, 19, 25, 29, 33, 37, 49}},
    {"ludos", BoardSet::S2s, 16 + 8 + 1 + 4, {1, 5, 9, 13, 25}},
    {"ludosh", BoardSet::S2sh, 56 + 20 + 4 + 4, {1, 15, 29, 43}},
    {"ludogol2", BoardSet::S2gol, 36 + 20 + 4 + 4, {1, 10, 19, 28}},
};

class BoardScene : public ::testing::TestWithParam<Shape> {};

TEST_P(BoardScene, PassesTheSceneCheckAndSharesTheTrack) {
  const Shape& s = GetParam();
  Game g;
  g.open(s.scene, 4);
  g.start();
  ASSERT_EQ(g.world.scene_name(), s.scene);
  ludo::SceneCheck r = ludo::check_board_scene(g.world, s.set);
  EXPECT_TRUE(r.ok()) << r.summary();
  ASSERT_EQ(r.set, s.set);
  EXPECT_TRUE(g.world.log().contains("scene check " + std::string(s.scene) + ": ok"));

  auto& m = g.mgr();
  // A set of addresses, so two separate nodes at one position count as two squares.
  std::set<const eng::Node*> all;
  for (Colour c : kFour)
    for (auto& sq : m.path(c)) all.insert(sq.get());
  EXPECT_EQ(static_cast<int>(all.size()), s.squares);

  // The listed indices name the same physical squares whatever the colour.
  std::set<const eng::Node*> blue_safe;
  for (int i : s.safe) blue_safe.insert(m.path(Colour::Blue)[static_cast<std::size_t>(i)].get());
  for (Colour c : kFour) {
    // Compared as sets because a colour may meet the same squares in another order, at other
    // indices of the list.
    std::set<const eng::Node*> mine;
    for (int i : s.safe) mine.insert(m.path(c)[static_cast<std::size_t>(i)].get());
    EXPECT_EQ(mine, blue_safe) << ludo::colour_name(c);
  }

  // Each step of a path is a short hop; the yard exit leads onto the start square.
  const int E = ludo::home_index(s.set);
  for (Colour c : kFour) {
    auto& p = m.path(c);
    // Starts at 1 because the hop from the yard, 0 to 1, has no fixed length; the last hop
    // measured is E - 1 to E.
    for (int i = 1; i < E; ++i) {
      // The lower bound catches two entries on one spot, the upper one a skipped or misplaced
      // square.
      float d = glm::length(p[static_cast<std::size_t>(i + 1)]->position() - p[static_cast<std::size_t>(i)]->position());
      EXPECT_GT(d, 0.2f) << ludo::colour_name(c) << " " << i;
      EXPECT_LT(d, 0.9f) << ludo::colour_name(c) << " " << i;
    }
  }

  // Portrait view: the whole board and the four dice spots are on the screen.
  eng::Camera* cam = g.world.main_camera();
  ASSERT_NE(cam, nullptr);
  auto on_screen = [&](eng::Vec3 p) {
    eng::Vec3 px = cam->to_screen(p);
    return px.x >= 0 && px.x <= 540 && px.y >= 0 && px.y <= 960;
  };
  for (Colour c : kFour) EXPECT_TRUE(on_screen(m.corner(c))) << ludo::colour_name(c);
  // The four outer corners stand for the whole board.
  for (float x : {-2.45f, 2.45f})
    for (float y : {-2.45f, 2.45f}) EXPECT_TRUE(on_screen({x, y, 0}));
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardScene, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(BoardOpening, OpenedDirectlyCarriesThePersistentStateAndTheMode) {
  Game g;
  g.open("ludosh", 4, /*vs=*/true);
  // Asked before start(), so the advert object must already exist once the scene is open.
  ASSERT_NE(ludo::admob::adinstance(g.world).get(), nullptr);
  g.start();
  EXPECT_EQ(g.world.scenes_loaded(), (std::vector<std::string>{"ludosh", "ludosh"}));
  EXPECT_EQ(g.world.scene_name(), "ludosh");
  EXPECT_TRUE(g.mgr().vsone);
  EXPECT_EQ(ludo::admob::adinstance(g.world)->currentScene, "ludosh");
}

// Faults a made-up board could have, each caught by the check.
TEST(SceneCheck, ReportsWhatABoardBreaks) {
  // expect is a piece of the summary text that the damage made by breakit must bring up.
  struct Case {
    const char* what;
    std::function<void(ludo::ludomanager&)> breakit;
    const char* expect;
  };
  const Case cases[] = {
      {"dice off its corner", [](ludo::ludomanager& m) { m.bd->set_position({0.5f, 0.5f, -5}); }, "no corner"},
      {"dice collider off", [](ludo::ludomanager& m) { m.bd->find<eng::BoxArea>()->set_enabled(false); }, "dice collider is disabled"},
      {"piece collider on",
       [](ludo::ludomanager& m) { m.r[2]->find<eng::BoxArea>()->set_enabled(true); }, "r3: collider enabled"},
      {"piece renamed", [](ludo::ludomanager& m) { m.g[0]->set_name("g9"); }, "g1: the object is named"},
      {"short list", [](ludo::ludomanager& m) { m.y.pop_back(); }, "yellow list holds 3"},
      {"short path", [](ludo::ludomanager& m) { m.ggr.pop_back(); }, "path of red holds 57"},
      {"tree without z110",
       [](ludo::ludomanager& m) { ludo::tree::z11(*m.b[1])->child(0)->set_parent(nullptr); }, "b2: no z110"},
      {"shared square split",
       [](ludo::ludomanager& m) {
         // The twin stands exactly where the shared square stood, so only its identity differs; a
         // check that compared positions alone would miss it.
         auto& twin = m.world().make("twin");
         twin.set_position(m.ggg[5]->position());
         m.ggg[5] = &twin;
       },
       "share one object"},
      {"yard on the track",
       [](ludo::ludomanager& m) { m.y[3]->set_position(m.ggb[20]->position()); }, "y4: its yard lies on square"},
  };
  for (const Case& c : cases) {
    Game g;
    g.open("ludo", 4);
    g.start();
    // The board must pass before it is damaged, or the complaint below could have another cause.
    ASSERT_TRUE(ludo::check_board_scene(g.world).ok()) << c.what;
    c.breakit(g.mgr());
    ludo::SceneCheck r = ludo::check_board_scene(g.world);
    // Searches for a part of the summary, as one fault may bring up several complaints: a moved
    // square, say, can upset more than one rule.
    EXPECT_NE(r.summary().find(c.expect), std::string::npos) << c.what << ":\n" << r.summary();
  }
}

TEST(SceneCheck, NeedsAMatchManager) {
  Game g;
  ASSERT_TRUE(g.world.open_scene(ludo::opening_scene()));
  g.start();
  // An exact match: without a manager the check reports this and nothing further.
  EXPECT_EQ(ludo::check_board_scene(g.world).summary(), "no match manager");
}

}  // namespace
