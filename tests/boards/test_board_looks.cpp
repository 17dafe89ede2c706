// What the boards show around the pieces: path hints only for colours that play and under
// the pieces, finished pieces at home apart, the six-colour kill tally apart, and one dark
// look that darkens every board while its squares stay light.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "eng/draw_list.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "harness.hpp"
#include "pieces4/piece4.hpp"
#include "scenes/kit/palette.hpp"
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

// The path hints drawn in this frame, by the hint objects whose pictures are in the drawn list.
std::vector<std::string> drawn_hints(boardfx::Game& g) {
  std::vector<std::string> out;
  const eng::DrawList d = g.world.build_draw_list();
  for (const char* name : {"hint blue", "hint red", "hint yellow"}) {
    eng::Node* h = g.world.find(name);
    if (!h) continue;
    const eng::Rgba tint = h->find<eng::SpriteView>()->colour();
    for (const auto& item : d.order)
      if (item.kind == eng::DrawList::Item::SpriteItem) {
        const auto& s = d.sprites[static_cast<std::size_t>(item.index)];
        if (s.image == "twinkle" && s.colour.r == tint.r && s.colour.g == tint.g && s.colour.b == tint.b) {
          out.push_back(name);
          break;
        }
      }
  }
  return out;
}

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
      ASSERT_NE(g.world.find("hint yellow"), nullptr) << scene;
      ASSERT_NE(g.world.find("hint red"), nullptr) << scene;
      auto shown = drawn_hints(g);
      auto has = [&](const char* n) { return std::find(shown.begin(), shown.end(), n) != shown.end(); };
      EXPECT_EQ(has("hint yellow"), c.yellow) << scene << " at " << c.players;
      EXPECT_EQ(has("hint yellow"), g.world.find("y4")->active_flag()) << scene;
      EXPECT_TRUE(has("hint red")) << scene;
    }
}

// Hints cycles the hints through three states: all of them, all but blue's (the group's first),
// none; then all again. A colour that does not play shows no hint in any state.
TEST(BoardHints, HintsButtonCyclesThroughThreeStates) {
  using V = std::vector<std::string>;
  struct Case {
    int players;
    V all;  // the hints of the colours in play
  };
  for (const char* scene : boardfx::kBoards)
    for (const Case& c : {Case{4, {"hint blue", "hint red", "hint yellow"}}, Case{2, {"hint blue", "hint red"}}}) {
      boardfx::Game g;
      g.open(scene, c.players);
      g.start();
      g.frame();
      eng::Node* button = g.world.find("hints button");
      ASSERT_NE(button, nullptr) << scene;
      const V without_blue(c.all.begin() + 1, c.all.end());
      const V cycle[] = {c.all, without_blue, V{}, c.all, without_blue, V{}, c.all};
      for (int press = 0; press < 7; ++press) {
        if (press > 0) {
          auto px = g.world.screen_point_of(*button);
          ASSERT_TRUE(px.has_value()) << scene;
          g.world.press(*px);
          g.frame();
          g.world.release(*px);
        }
        // The state lasts: it holds over many frames, not only the one after the press.
        for (int i = 0; i < 30; ++i) g.frame();
        EXPECT_EQ(drawn_hints(g), cycle[press]) << scene << " at " << c.players << " after " << press << " presses";
      }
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

namespace {

// Every progress label reads 0% before any move, in both modes: a computer colour's parked
// pieces are no progress.
TEST(BoardProgress, StartsAtZeroInBothModes) {
  for (const char* scene : {ludo::scene::kBoard2, ludo::scene::kBoard2n, ludo::scene::kBoard2s,
                            ludo::scene::kBoard2sh, ludo::scene::kBoard2gol, ludo::scene::kBoardGol6})
    for (bool vs : {false, true}) {
      boardfx::Game g;
      g.open(scene, std::string(scene) == ludo::scene::kBoardGol6 ? 6 : 4, vs);
      g.start();
      for (int i = 0; i < 3; ++i) g.frame();
      int seen = 0;
      for (const char* name : {"bp", "rp", "gp", "yp", "op", "vp"})
        if (eng::Node* n = g.world.find(name); n && n->is_active())
          if (auto* l = n->find<eng::UiLabel>()) {
            ++seen;
            EXPECT_EQ(l->text(), "0%") << scene << (vs ? " versus " : " pass ") << name;
          }
      EXPECT_GE(seen, 4) << scene;
    }
}

}  // namespace

namespace {

std::string read_asset(const std::string& name) {
  std::ifstream in(std::string(LUDO_SOURCE_DIR) + "/assets/sprites/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// No rule of the snake board makes a piece jump: its pictures, light and dark, draw the
// numbered track with no ladder rails (lines) and no snake bodies (curved paths).
TEST(SnakeBoard, PicturesDrawNoLaddersOrSnakes) {
  for (const char* name : {"board_snk.svg", "board_snk_dark.svg"}) {
    const std::string svg = read_asset(name);
    ASSERT_NE(svg.find("<text"), std::string::npos) << name << " is the numbered track";
    EXPECT_EQ(svg.find("<line "), std::string::npos) << name;
    EXPECT_EQ(std::regex_search(svg, std::regex("<path d=\"M[^\"]*Q")), false) << name;
  }
}

// The seat boxes above the snake board and the yards below it are those of the colours in play.
TEST(SnakeBoard, SeatBoxesOnlyForColoursInPlay) {
  for (int players : {2, 3, 4, 5, 6}) {
    boardfx::Game g;
    g.open(ludo::scene::kBoardSnake, players);
    g.start();
    g.frame();
    for (const char* part : {"seat box ", "yard box "}) {
      int drawn = 0;
      for (Colour c : ludo::kAllColours) {
        eng::Node* box = g.world.find(part + std::string(ludo::letter(c)));
        ASSERT_NE(box, nullptr) << part << ludo::letter(c);
        EXPECT_EQ(box->is_active(), !g.mgr().absent(c)) << part << players << " " << ludo::letter(c);
        drawn += box->is_active();
      }
      EXPECT_EQ(drawn, players) << part;
    }
  }
}

}  // namespace

namespace {

void press(boardfx::Game& g, const char* name) {
  eng::Node* n = g.world.find(name);
  ASSERT_NE(n, nullptr) << name;
  auto px = g.world.screen_point_of(*n);
  ASSERT_TRUE(px.has_value()) << name;
  g.world.press(*px);
  g.frame();
  g.world.release(*px);
  g.frame();
}

// The interface pictures drawn inside an element's rectangle, by image name.
std::vector<std::string> pictures_in(boardfx::Game& g, const char* name) {
  std::vector<std::string> out;
  auto* r = g.world.find(name)->find<eng::UiRect>();
  const Vec2 lo = r->screen_min(), hi = r->screen_max();
  for (const auto& u : g.world.build_draw_list().ui)
    if (u.kind == eng::DrawList::Ui::Picture && !u.image.empty() && u.min.x >= lo.x - 0.5f && u.max.x <= hi.x + 0.5f &&
        u.min.y >= lo.y - 0.5f && u.max.y <= hi.y + 0.5f)
      out.push_back(u.image);
  return out;
}

// In versus mode the auto-roll switches do nothing: they are drawn as labels (no pill) and a
// press on one changes nothing; in pass and play they are pills that switch to TAP.
TEST(BoardSwitches, AutoRollSwitchesAreLabelsInVersusMode) {
  for (const char* scene : {"ludo", "ludon", "ludos", "ludosh", "ludogol2", "ludogol", "snk"})
    for (bool vs : {false, true}) {
      boardfx::Game g;
      const int players = std::string(scene) == "ludogol" || std::string(scene) == "snk" ? 6 : 4;
      g.open(scene, players, vs);
      g.start();
      g.frame();
      eng::Node* sw = g.world.find("toggle r");
      ASSERT_NE(sw, nullptr) << scene;
      auto* r = sw->find<eng::UiRect>();
      bool pill = false;
      for (const auto& u : g.world.build_draw_list().ui)
        pill |= u.kind == eng::DrawList::Ui::Picture && u.min == r->screen_min() && u.max == r->screen_max();
      EXPECT_EQ(pill, !vs) << scene << (vs ? " versus" : " pass");
      press(g, "toggle r");
      EXPECT_EQ(g.dice().onoffr, vs) << scene;
      EXPECT_EQ(sw->find<eng::UiLabel>()->text(), vs ? "AUTO" : "TAP") << scene;
    }
}

// Each look switch's icon shows the pieces' look in force: the match manager's through its three
// looks (pawn with its mark, the pawn alone, the flat token), the dice's the pawn or the token.
TEST(BoardSwitches, LookIconsShowTheLookInForce) {
  using V = std::vector<std::string>;
  for (const char* scene : {"ludo", "ludon", "ludos", "ludosh", "ludogol2", "ludogol", "snk"}) {
    boardfx::Game g;
    const bool six = std::string(scene) == "ludogol" || std::string(scene) == "snk";
    g.open(scene, six ? 6 : 4);
    g.start();
    g.frame();
    const V looks[] = {{"pawn", "mark_circle"}, {"pawn"}, {"token", "mark_circle"}, {"pawn", "mark_circle"}};
    for (int i = 0; i < 4; ++i) {
      if (i) press(g, "looks button");
      EXPECT_EQ(pictures_in(g, "looks button"), looks[i]) << scene << " after " << i << " presses";
    }
    if (!g.world.find("style button")) continue;
    eng::Node& blue = *g.mgr().list(Colour::Blue)[0];
    for (int i = 0; i < 2; ++i) {
      press(g, "style button");
      const bool pawn = ludo::tree::z11(blue)->active_flag();
      const bool token = ludo::tree::z12(blue)->active_flag();
      const V want{pawn ? "pawn" : token ? "token" : "mark_circle"};
      EXPECT_EQ(pictures_in(g, "style button"), want) << scene << " after " << i + 1 << " presses";
    }
  }
}

}  // namespace

namespace {

// Relative luminance of a colour (its contrast with black is (L + 0.05) / 0.05).
float luminance(eng::Rgba c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// The dark look on every board: the colour marks beside the panels and the six-colour tally's
// marks and scores read on black (contrast at least 4:1), the tally's and strip's backing dark.
TEST(DarkLook, MarksAndTallyReadOnBlack) {
  for (const char* scene : {"ludo", "ludon", "ludos", "ludosh", "ludogol2", "ludogol", "snk"}) {
    boardfx::Game g;
    const bool six = std::string(scene) == "ludogol" || std::string(scene) == "snk";
    g.world.settings().set(scene, 1);
    g.open(scene, six ? 6 : 4);
    g.start();
    g.frame();
    int marks = 0;
    for (Colour c : ludo::kAllColours) {
      const std::string l(ludo::letter(c));
      if (eng::Node* n = g.world.find("panel shape " + l)) {
        ++marks;
        EXPECT_GE(luminance(n->find<eng::SpriteView>()->colour()), 0.15f) << scene << " mark " << l;
      }
      if (!six) continue;
      ++marks;
      EXPECT_GE(luminance(g.world.find("tally " + l)->find<eng::UiPicture>()->colour()), 0.15f) << scene << " " << l;
      for (Colour v : ludo::kAllColours)
        if (eng::Node* cell = g.world.find(l + std::string(ludo::letter(v)) + "t")) {
          EXPECT_GE(luminance(cell->find<eng::UiLabel>()->colour()), 0.6f) << scene << " " << cell->name();
          EXPECT_GE(luminance(g.world.find(cell->name() + " shape")->find<eng::UiPicture>()->colour()), 0.15f)
              << scene << " " << cell->name();
        }
    }
    EXPECT_GE(marks, 4) << scene;
    for (const char* back : {"kill tally", "colour strip"})
      if (eng::Node* n = g.world.find(back)) {
        EXPECT_LE(luminance(n->find<eng::UiPicture>()->colour()), 0.05f) << scene;
      }
  }
}

// The six-colour progress labels in the dark look read on the strip's face over the black
// backdrop (contrast at least 4.5:1) in their colour's own hue, not as a pale tint; in the
// light look they keep their dark shades.
TEST(DarkLook, SixColourProgressLabelsReadInTheirHue) {
  auto contrast = [](eng::Rgba a, eng::Rgba b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
  };
  int labels = 0;
  for (const char* scene : {"ludogol", "snk"})
    for (bool dark : {false, true}) {
      boardfx::Game g;
      g.world.settings().set(scene, dark ? 1 : 0);
      g.open(scene, 6);
      g.start();
      g.frame();
      const eng::Rgba strip = g.world.find("colour strip")->find<eng::UiPicture>()->colour();
      const eng::Rgba face{strip.r * strip.a, strip.g * strip.a, strip.b * strip.a, 1};
      for (Colour c : ludo::kAllColours) {
        eng::Node* n = g.world.find(std::string(ludo::letter(c)) + "p");
        if (!n || !n->is_active()) continue;
        ++labels;
        const eng::Rgba ink = n->find<eng::UiLabel>()->colour();
        if (!dark) {
          EXPECT_EQ(ink, ludo::ui::look(c).dark) << scene << " " << ludo::letter(c);
          continue;
        }
        EXPECT_GE(contrast(ink, face), 4.5f) << scene << " " << ludo::letter(c);
        const float chroma = std::max({ink.r, ink.g, ink.b}) - std::min({ink.r, ink.g, ink.b});
        EXPECT_GE(chroma, 0.3f) << scene << " " << ludo::letter(c) << ": a pale tint";
      }
    }
  EXPECT_GE(labels, 12);  // both looks of at least one board
}

}  // namespace
