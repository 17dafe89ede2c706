// The boards on wide screens: the board picture fills the height under the advert strip, the
// numbers printed in the board art read at 12 px or more, and the built-in player still reaches
// the dice and the pieces through the screen. On portrait screens the board spans the width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "boards/harness.hpp"
#include "eng/ad_card.hpp"
#include "eng/draw_list.hpp"
#include "eng/view.hpp"
#include "scenes/boards/autoplay.hpp"

namespace {

using eng::Vec2;
using eng::Vec3;

const char* const kAllBoards[] = {"ludo", "ludon", "ludos", "ludosh", "ludogol2", "ludogol", "snk"};
const Vec2 kWide[] = {{960, 540}, {1280, 720}, {1920, 1080}};
// Landscape screens squarer than 16:9: 16:10, 3:2, 4:3 and 5:4.
const Vec2 kSquarer[] = {{864, 540}, {1280, 800}, {810, 540}, {675, 540}, {720, 540}, {800, 600}, {960, 720},
                         {1024, 768}, {1152, 864}, {1280, 1024}};
std::vector<Vec2> landscape() {
  std::vector<Vec2> out(std::begin(kWide), std::end(kWide));
  out.insert(out.end(), std::begin(kSquarer), std::end(kSquarer));
  return out;
}

std::string size_name(Vec2 z) { return std::to_string(int(z.x)) + "x" + std::to_string(int(z.y)); }

// The board picture's box on the screen, in pixels.
struct Box {
  Vec2 lo, hi;
};
Box board_box(boardfx::Game& g) {
  eng::Node* n = g.world.find("board");
  auto* sv = n ? n->find<eng::SpriteView>() : nullptr;
  eng::Camera* cam = g.world.main_camera();
  if (!sv || !cam) return {};
  const auto b = sv->world_bounds();
  const Vec3 lo = cam->to_screen(b.min), hi = cam->to_screen(b.max);
  return {{lo.x, lo.y}, {hi.x, hi.y}};
}

TEST(WideBoards, BoardFillsTheHeightUnderTheAdvert) {
  for (const char* scene : kAllBoards)
    for (Vec2 z : landscape())
      for (bool vs : {false, true}) {
        boardfx::Game g;
        g.backend.screen = z;
        g.open(scene, 4, vs);
        g.start();
        g.frame();
        const float room = eng::banner_rect(z).min.y;  // the height under the advert strip
        const Box b = board_box(g);
        const std::string where = std::string(scene) + " " + size_name(z) + (vs ? " versus" : " pass");
        EXPECT_GE(b.hi.y - b.lo.y, 0.8f * room) << where;
        EXPECT_GE(b.lo.y, 0.f) << where;
        EXPECT_LE(b.hi.y, room) << where;
        EXPECT_GE(b.lo.x, 0.f) << where;
        EXPECT_LE(b.hi.x, z.x) << where;
      }
}

// Portrait and squarer screens keep the 9:16 view: the board picture as wide as that view
// (the screen's width on a 9:16 screen), in the middle.
TEST(WideBoards, PortraitBoardKeepsTheTallView) {
  for (const char* scene : kAllBoards)
    for (Vec2 z : {Vec2{540, 960}, Vec2{360, 640}, Vec2{540, 720}, Vec2{1080, 1920}}) {
      boardfx::Game g;
      g.backend.screen = z;
      g.open(scene, 4);
      g.start();
      const Box b = board_box(g);
      const float width = std::min(z.x, z.y * 540.f / 960.f);
      EXPECT_NEAR(b.hi.x - b.lo.x, width, 0.5f) << scene << " " << size_name(z);
      EXPECT_NEAR(b.lo.x + b.hi.x, z.x, 0.5f) << scene << " " << size_name(z);
    }
}

std::string read_asset(const std::string& name) {
  std::ifstream in(std::string(LUDO_SOURCE_DIR) + "/assets/sprites/" + name + ".svg");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A picture's width in its own pixels and the smallest font size it prints text in (0: no text).
struct Art {
  float width = 0, smallest_font = 0;
};
Art art_of(const std::string& image) {
  const std::string svg = read_asset(image);
  Art a;
  std::smatch m;
  if (std::regex_search(svg, m, std::regex("viewBox=\"[-0-9.]+ [-0-9.]+ ([0-9.]+) [0-9.]+\""))) a.width = std::stof(m[1]);
  const std::regex text("<text[^>]*font-size=\"([0-9.]+)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it) {
    const float f = std::stof((*it)[1]);
    a.smallest_font = a.smallest_font > 0 ? std::min(a.smallest_font, f) : f;
  }
  return a;
}

// The board art's printed text (the snake board's square numbers), drawn at its scale on the
// screen, in both looks: 12 px or more on a screen whose short side is at least 540 px.
TEST(WideBoards, BoardArtTextReadsAtTwelvePixels) {
  for (const char* scene : kAllBoards)
    for (Vec2 z : {Vec2{960, 540}, Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{540, 960}, Vec2{1080, 1920}, Vec2{810, 540},
                   Vec2{720, 540}, Vec2{675, 540}, Vec2{800, 600}, Vec2{1024, 768}})
      for (bool dark : {false, true}) {
        boardfx::Game g;
        g.backend.screen = z;
        g.world.settings().set(scene, dark ? 1 : 0);  // the board's stored look
        g.open(scene, 4);
        g.start();
        g.frame();
        const eng::DrawList d = g.world.build_draw_list();
        int with_text = 0;
        for (const auto& s : d.sprites) {
          if (s.image.rfind("board_", 0) != 0 || s.colour.a <= 0.f) continue;
          const Art art = art_of(s.image);
          if (art.smallest_font <= 0) continue;
          ++with_text;
          ASSERT_GT(art.width, 0.f) << s.image;
          const Vec3 l(s.world * eng::Vec4(-s.size.x * 0.5f, 0, 0, 1));
          const Vec3 r(s.world * eng::Vec4(s.size.x * 0.5f, 0, 0, 1));
          const float drawn = std::abs(eng::to_screen(d, r).x - eng::to_screen(d, l).x);
          EXPECT_GE(art.smallest_font * drawn / art.width, 12.f)
              << scene << " " << size_name(z) << " " << s.image << ": font " << art.smallest_font << " drawn "
              << drawn << " px wide of " << art.width;
        }
        if (std::string(scene) == ludo::scene::kBoardSnake) EXPECT_GT(with_text, 0) << "the numbered track";
      }
}

// The built-in player taps through the screen: on a wide screen it still reaches blue's dice,
// which waits for taps, and the pieces it offers, so that blue's pieces leave the yard.
TEST(WideBoards, AutoplayReachesTheDiceAndThePieces) {
  for (const char* scene : kAllBoards)
    for (Vec2 z : {Vec2{960, 540}, Vec2{1280, 720}, Vec2{810, 540}, Vec2{720, 540}, Vec2{675, 540}, Vec2{1280, 1024}}) {
      boardfx::Game g(7);
      g.backend.screen = z;
      g.open(scene, 4);
      g.start();
      g.dice().toglb();  // blue rolls by tap
      g.hooks.set_autoplay(true);
      for (int i = 0; i < 4000; ++i) g.frame();
      auto& ap = ludo::Autoplay::install(g.world);
      EXPECT_GT(ap.dice_taps(), 3) << scene << " " << size_name(z);
      EXPECT_GT(ap.piece_taps(), 0) << scene << " " << size_name(z);
      int out = 0;
      for (auto& ref : g.mgr().list(ludo::Colour::Blue))
        if (eng::Node* p = ref.get()) out += p->find<ludo::PieceBase>()->cwaypt > 0;
      EXPECT_GT(out, 0) << scene << " " << size_name(z);
    }
}

// Over autoplayed matches, what follows the pieces (the steps labels, the crowd badges) reads at
// 12 px or more, as every other text does, where the screen's short side is at least 540 px:
// portrait screens squarer than 9:16 and landscape ones squarer than 16:9 among them.
TEST(WideBoards, TextOverAPlayedMatchReadsAtTwelvePixels) {
  for (const char* scene : {"ludon", "ludos", "ludogol2", "ludogol"})
    for (Vec2 z : {Vec2{540, 720}, Vec2{600, 800}, Vec2{675, 540}, Vec2{810, 540}}) {
      boardfx::DrawnMatch match(scene, 4, 11, z);
      const std::string where = std::string(scene) + " " + size_name(z);
      int over_pieces = 0;
      float smallest = 1e9f;
      std::string which;
      for (int f = 0; f < 60 * 60; ++f) {
        match.frame(f % 6 == 0);
        if (f % 6) continue;
        for (const auto& u : match.world.build_draw_list().ui) {
          if (u.kind != eng::DrawList::Ui::Label || u.text.empty() || u.colour.a <= 0.f) continue;
          if (u.font_size < smallest) smallest = u.font_size, which = u.text;
          over_pieces += u.text.find_first_not_of("0123456789\xC3\x97") == std::string::npos;
        }
      }
      EXPECT_GE(std::round(smallest), 12.f) << where << ": \"" << which << "\"";
      EXPECT_GT(over_pieces, 0) << where << ": some steps label or crowd badge was drawn";
    }
}

}  // namespace
