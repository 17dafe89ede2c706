// What the boards show around the pieces: path hints only for colours that play and under
// the pieces, finished pieces at home apart, the six-colour kill tally apart, and one dark
// look that darkens every board while its squares stay light.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "harness.hpp"
#include "pieces4/piece4.hpp"
#include "turn/piece_base.hpp"

#ifdef LUDO_HAVE_DESKTOP
#include <filesystem>
#include <memory>

#include "eng/desktop/desktop_backend.hpp"
#include "png_pixels.hpp"
#endif

namespace {

using eng::Vec2;
using eng::Vec3;
using ludo::Colour;

// A colour that does not play has no path hint; one that plays keeps its own.
TEST(BoardHints, OnlyColoursInPlayShowAHint) {
  struct Case {
    int players;
    bool yellow;
  };
  for (const char* scene : boardfx::kBoards)
    for (Case c : {Case{2, false}, Case{4, true}}) {
      boardfx::Game g;
      g.open(scene, c.players);
      g.start();
      g.frame();
      eng::Node* yellow = g.world.find("hint yellow");
      eng::Node* red = g.world.find("hint red");
      ASSERT_NE(yellow, nullptr) << scene;
      ASSERT_NE(red, nullptr) << scene;
      EXPECT_EQ(yellow->active_flag(), c.yellow) << scene << " at " << c.players;
      EXPECT_EQ(yellow->active_flag(), g.world.find("y4")->active_flag()) << scene;
      EXPECT_TRUE(red->active_flag()) << scene;
    }
}

// A hint resting on a home square lies under the pieces there: it is drawn before every layer
// of every piece, whatever order the highlights and layouts give them.
TEST(BoardHints, DrawnUnderEveryPieceLayer) {
  for (const char* scene : boardfx::kBoards) {
    boardfx::Game g;
    g.open(scene, 4);
    g.start();
    int lowest = 1 << 30;
    auto walk = [&](auto&& self, eng::Node& n) -> void {
      if (auto* s = n.find<eng::SpriteView>()) lowest = std::min(lowest, s->order());
      for (eng::Node* c : n.children()) self(self, *c);
    };
    for (Colour c : {Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow})
      for (auto& p : g.mgr().list(c)) walk(walk, *p->child(0));
    // The highlights of set 2 give piece 4 its lowest orders, down to the ring's -15.
    lowest = std::min(lowest, -15);
    for (const char* h : {"hint blue", "hint red", "hint yellow"}) {
      eng::Node* n = g.world.find(h);
      ASSERT_NE(n, nullptr) << scene << " " << h;
      EXPECT_LT(n->find<eng::SpriteView>()->order(), lowest) << scene << " " << h;
    }
  }
}

// On the six-colour boards a colour's last piece home gets no home look from its own step;
// once the colour has finished, each of its pieces rests where the home look puts it.
TEST(BoardHomes, FinishedColoursRestApartOnTheSharedHome) {
  for (const char* scene : {ludo::scene::kBoardGol6, ludo::scene::kBoardSnake}) {
    boardfx::Game g;
    g.open(scene, 6);
    g.start();
    auto& m = g.mgr();
    eng::Node& home = *m.ggb.back();
    std::vector<Vec3> shown;
    for (Colour c : {Colour::Red, Colour::Green}) {
      for (auto& ref : m.list(c)) {
        eng::Node& p = *ref;
        auto& pc = *p.find<ludo::Piece4>();
        pc.cwaypt = ludo::home_index(std::string(scene) == ludo::scene::kBoardSnake ? ludo::BoardSet::Gol
                                                                                     : ludo::BoardSet::LsGol);
        p.set_position(home.position());
        // The last one arrives as it moved: full size, on the home square itself.
        p.child(0)->set_local_position(Vec3(0.f));
        p.child(0)->set_local_scale(1.5f);
      }
      m.finished(c) = true;
    }
    g.frame();
    for (Colour c : {Colour::Red, Colour::Green})
      for (auto& ref : m.list(c)) {
        eng::Node& p = *ref;
        EXPECT_EQ(p.child(0)->local_position(), p.find<ludo::Piece4>()->mylastpos) << scene << " " << p.name();
        EXPECT_FLOAT_EQ(p.child(0)->local_scale().x, 0.8f) << scene << " " << p.name();
        shown.push_back(p.child(0)->position());
      }
    for (std::size_t i = 0; i < shown.size(); ++i)
      for (std::size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_GT(glm::length(Vec2(shown[i] - shown[j])), 0.1f) << scene << " " << i << " " << j;
  }
}

}  // namespace
