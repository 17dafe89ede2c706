// The extras as the built board scenes carry them.
#include <gtest/gtest.h>

#include "common/types.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "frontend/board_objects.hpp"
#include "frontend/indicators.hpp"
#include "frontend/themes.hpp"
#include "extras_rig.hpp"
#include "turn/ludomanager.hpp"

using namespace ludo;

using extrasfx::Game;

namespace {

const char* const kBoards[] = {scene::kBoard2,    scene::kBoard2n,    scene::kBoard2s,   scene::kBoard2sh,
                               scene::kBoard2gol, scene::kBoardGol6, scene::kBoardSnake};

int shown_children(eng::Node& n) {
  int k = 0;
  for (eng::Node* c : n.children()) k += c->active_flag();
  return k;
}

}  // namespace

class BoardExtras : public testing::TestWithParam<const char*> {};

TEST_P(BoardExtras, IndicatorArrowsCameraAndTheStoredLook) {
  const std::string name = GetParam();
  Game g;
  ASSERT_TRUE(g.world.has_scene(name)) << "no board scene " << name;
  g.world.settings().set(key::kPlayers, 4);
  g.load(name);
  ASSERT_EQ(g.world.scene_name(), name);
  EXPECT_TRUE(g.world.errors().empty()) << g.world.errors().front();

  // The opening colour's halo (blue, child 0) and only it.
  eng::Node& ind = g.at("turn indicator");
  EXPECT_TRUE(ind.child(0)->active_flag());
  EXPECT_EQ(shown_children(ind), 1);
  EXPECT_EQ(ind.position().z, 9.f);  // behind the dice
  // Four colours play: four arrows.
  EXPECT_EQ(shown_children(g.at("turn arrows")), 4);
  if (name == scene::kBoardGol6 || name == scene::kBoardSnake) {
    // The switches of the colours out of play at four players are taken away.
    for (const char* n : {"toggle y", "toggle o", "toggle v"}) ASSERT_NE(g.world.find(n), nullptr) << n;
    EXPECT_TRUE(g.at("toggle y").active_flag());
    EXPECT_FALSE(g.at("toggle o").active_flag());
    EXPECT_FALSE(g.at("toggle v").active_flag());
  }

  // The board picture spans the screen's width.
  eng::Camera* cam = g.world.main_camera();
  ASSERT_NE(cam, nullptr);
  auto* board = g.world.find("board") ? g.world.find("board")->find<eng::SpriteView>() : nullptr;
  ASSERT_NE(board, nullptr);
  auto box = board->world_bounds();
  eng::Vec2 scr = g.world.screen();
  EXPECT_NEAR(cam->half_height * 2.f * scr.x / scr.y, box.max.x - box.min.x, 1e-3f);

  // Light at first; the look button makes it dark and stores that under this board's name only.
  auto& back = *g.at("backdrop").find<eng::SpriteView>();
  EXPECT_EQ(back.colour(), (eng::Rgba{1, 1, 1, 1}));
  auto& look = *g.at("look button").find<eng::UiButton>();
  EXPECT_EQ(g.at("look button").find<eng::UiLabel>()->text(), "Dark");
  look.click();
  EXPECT_EQ(back.colour(), (eng::Rgba{0, 0, 0, 1}));
  EXPECT_EQ(g.at("look button").find<eng::UiLabel>()->text(), "Light");
  EXPECT_EQ(g.world.settings().get(name), 1);
  for (const char* other : kBoards) {
    if (other != name) {
      EXPECT_EQ(g.world.settings().get(other), 0);
    }
  }

  // Opened again, the board comes back dark, its label agreeing.
  g.load(name);
  EXPECT_EQ(g.at("backdrop").find<eng::SpriteView>()->colour(), (eng::Rgba{0, 0, 0, 1}));
  EXPECT_EQ(g.at("look button").find<eng::UiLabel>()->text(), "Light");
  g.at("look button").find<eng::UiButton>()->click();
  EXPECT_EQ(g.world.settings().get(name), 0);
  EXPECT_EQ(g.at("look button").find<eng::UiLabel>()->text(), "Dark");

  // A capture's walk home is heard while it lasts.
  ludomanager* m = ludomanager::ludoinstance(g.world).get();
  ASSERT_NE(m, nullptr);
  m->goback = true;
  g.world.run_frame(1.0 / 60, 0);
  g.world.run_frame(1.0 / 60, 0);
  EXPECT_TRUE(g.at("walk-home rush").active_flag());
  m->goback = false;
  g.world.run_frame(1.0 / 60, 0);
  EXPECT_FALSE(g.at("walk-home rush").active_flag());

  // A piece walking onto a chime's square rings it once; walking off again it stays silent.
  {
    eng::Node& chime = g.at("chime 0");
    eng::Node& piece = *m->b[0];
    piece.set_parent(nullptr);
    auto rings = [&] {
      int n = 0;
      for (auto& e : g.world.sounds()) n += e.source == "chime 0" && e.kind == eng::SoundEvent::Play;
      return n;
    };
    const eng::Vec3 to = chime.position(), from = to + eng::Vec3(1.f, 0, 0);
    for (int i = 0; i <= 10; ++i) {
      piece.set_position(from + (to - from) * (static_cast<float>(i) / 10.f));
      g.world.run_frame(1.0 / 60, 1);
    }
    g.world.run_frame(1.0 / 60, 1);
    EXPECT_EQ(rings(), 1);
    for (int i = 10; i >= 0; --i) {
      piece.set_position(from + (to - from) * (static_cast<float>(i) / 10.f));
      g.world.run_frame(1.0 / 60, 1);
    }
    EXPECT_EQ(rings(), 1);
  }

  // Home leaves for the menu at once.
  g.at("home button").find<eng::UiButton>()->click();
  g.world.run_frame(1.0 / 60, 0);
  EXPECT_EQ(g.world.scene_requests().back(), scene::kMenu);
  EXPECT_TRUE(g.world.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardExtras, testing::ValuesIn(kBoards),
                         [](const auto& info) { return std::string(info.param); });

// On the six-colour boards each corner lights its own colour's halo and no other: the
// drawn picture holds one halo, on the dice's corner, in the tint of the colour on turn.
TEST(BoardExtras, EveryCornerOfASixColourBoardLightsItsOwnHalo) {
  for (const char* name : {scene::kBoardGol6, scene::kBoardSnake}) {
    SCOPED_TRACE(name);
    Game g;
    g.world.settings().set(key::kPlayers, 6);
    g.load(name);
    ASSERT_EQ(g.world.scene_name(), name);
    auto& m = *ludomanager::ludoinstance(g.world).get();
    eng::Node& dice = g.at("bd");
    // The cycle's order, back to blue: every corner after every other kind of corner.
    for (Colour c : {Colour::Orange, Colour::Green, Colour::Red, Colour::Violet, Colour::Yellow, Colour::Blue,
                     Colour::Violet, Colour::Orange}) {
      SCOPED_TRACE(std::string(colour_name(c)));
      dice.set_position(m.corner(c));
      g.world.run_frame(1.0 / 60, 0);
      eng::Node* halo = g.world.find("turn " + std::string(colour_name(c)));
      ASSERT_NE(halo, nullptr) << "no halo of its own";
      const eng::SpriteView* own = halo->find<eng::SpriteView>();
      int halos = 0;
      for (const auto& s : g.world.build_draw_list().sprites) {
        if (s.image != "glow") continue;
        ++halos;
        eng::Vec3 at(s.world[3]);
        EXPECT_LT(glm::length(eng::Vec2(at) - eng::Vec2(m.corner(c))), 1e-3f);
        EXPECT_EQ(s.colour, own->colour());
      }
      EXPECT_EQ(halos, 1);
    }
  }
}
