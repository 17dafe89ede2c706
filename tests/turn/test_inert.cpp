// Components that scenes may carry without anything reading them.
#include <gtest/gtest.h>

#include "eng/world.hpp"
#include "turn/inert.hpp"

// Values are set while the scene is being built, so reading them back after a frame shows that
// running the components left them alone.
TEST(TurnInert, LoadRunAndKeepTheirPlainValues) {
  eng::HeadlessBackend backend;
  eng::World w(backend);
  w.add_scene("s", [](eng::World& ww) {
    auto& n = ww.make("holder");
    n.set_position({1.5f, -2.f, 3.f});
    n.add<ludo::adHandler>();
    n.add<ludo::AudioManager>();
    n.add<ludo::GameManager>().player = {1, 2};
    n.add<ludo::Got>().set_Cwaypt(7);
    n.add<ludo::nono>();
    n.add<ludo::speedscript>();
    n.add<ludo::Goti>();
  });
  w.open_scene("s");
  w.run_frame(1.0 / 60, 2);
  auto* n = w.find("holder");
  EXPECT_EQ(ludo::GameManager::GMInstance(w).get(), n->find<ludo::GameManager>());
  EXPECT_EQ(n->find<ludo::Got>()->Cwaypt(), 7);
  // The node sits at z 3, but the stored start position has two dimensions, so only 1.5 and -2
  // come back.
  EXPECT_EQ(n->find<ludo::Goti>()->initial_position(), eng::Vec2(1.5f, -2.f));
  ludo::Toke t;
  t.set_Position({4, 5});
  EXPECT_EQ(t.Position(), eng::Vec2(4, 5));
  EXPECT_TRUE(w.errors().empty());
  n->destroy();
  // The handle is read again only after a frame has followed destroy().
  w.run_frame(1.0 / 60, 0);
  EXPECT_FALSE(ludo::GameManager::GMInstance(w));
}

// Both worlds share one backend and are alive together, so a handle shared between them would fail
// one of the two address checks.
TEST(TurnInert, EachWorldKeepsItsOwnGameManager) {
  eng::HeadlessBackend backend;
  eng::World a(backend), b(backend);
  auto& ga = a.make("gm").add<ludo::GameManager>();
  auto& gb = b.make("gm").add<ludo::GameManager>();
  a.run_frame(1.0 / 60, 0);
  b.run_frame(1.0 / 60, 0);
  EXPECT_EQ(ludo::GameManager::GMInstance(a).get(), &ga);
  EXPECT_EQ(ludo::GameManager::GMInstance(b).get(), &gb);
}
