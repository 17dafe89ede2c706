// Every board fits its screen at every size: the whole board on the screen under the advert
// strip; the buttons along the top on the screen, under the advert strip, apart from each
// other, the kill tally and the board; on the four-colour boards the
// dice corners (at the dice's largest pulse) and the player panels on the screen, apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/ad_card.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "harness.hpp"
#include "layouts/square_layout.hpp"
#include "scenes/boards/kit.hpp"
#include "scenes/kit/ui.hpp"
#include "turn/piece_base.hpp"

namespace {

using eng::Vec2;
using eng::Vec3;
using ludo::Colour;

struct Box {
  std::string name;
  Vec2 lo, hi;
};

bool apart(const Box& a, const Box& b) {
  return a.hi.x <= b.lo.x || b.hi.x <= a.lo.x || a.hi.y <= b.lo.y || b.hi.y <= a.lo.y;
}

bool inside(const Box& b, Vec2 lo, Vec2 hi) {
  return b.lo.x >= lo.x && b.lo.y >= lo.y && b.hi.x <= hi.x && b.hi.y <= hi.y;
}

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << b.name << " [" << b.lo.x << "," << b.lo.y << " .. " << b.hi.x << "," << b.hi.y << "]";
}

// A world-space box on the screen, in pixels.
Box on_screen(const eng::Camera& cam, const std::string& name, Vec3 lo, Vec3 hi) {
  Vec3 a = cam.to_screen(lo), b = cam.to_screen(hi);
  return {name, {a.x, a.y}, {b.x, b.y}};
}

struct Case {
  const char* scene;
  Vec2 screen;
};

class BoardScreen : public ::testing::TestWithParam<Case> {};

TEST_P(BoardScreen, EverythingOnScreenAndApart) {
  const Case c = GetParam();
  boardfx::Game g;
  g.backend.screen = c.screen;
  g.open(c.scene, 4);
  g.start();
  g.frame();
  const Vec2 scr = g.world.screen();
  const float banner = eng::banner_rect(scr).min.y;  // the advert strip's lower edge
  eng::Camera* cam = g.world.main_camera();
  ASSERT_NE(cam, nullptr);
  const bool six = std::string(c.scene) == ludo::scene::kBoardGol6 || std::string(c.scene) == ludo::scene::kBoardSnake;

  // The buttons along the top.
  std::vector<Box> row;
  for (const char* n : {"quit-button", "home button", "hints button", "look button", "share", "looks button",
                        "style button"}) {
    eng::Node* node = g.world.find(n);
    if (!node || !node->active_flag()) continue;
    auto* r = node->find<eng::UiRect>();
    ASSERT_NE(r, nullptr) << n;
    row.push_back({n, r->screen_min(), r->screen_max()});
  }
  ASSERT_GE(row.size(), 5u);  // quit, home, look, share and the match manager's look switch
  for (std::size_t i = 0; i < row.size(); ++i) {
    EXPECT_TRUE(inside(row[i], {0, 0}, {scr.x, banner})) << row[i];
    for (std::size_t j = i + 1; j < row.size(); ++j) EXPECT_TRUE(apart(row[i], row[j])) << row[i] << " / " << row[j];
  }
  if (eng::Node* tally = g.world.find("kill tally")) {
    auto* r = tally->find<eng::UiRect>();
    ASSERT_NE(r, nullptr);
    Box t{"kill tally", r->screen_min(), r->screen_max()};
    for (const Box& b : row) EXPECT_TRUE(apart(b, t)) << b << " / " << t;
  }
  EXPECT_EQ(g.world.find("kill tally") != nullptr, six);

  // The board picture lies under the buttons.
  auto* board = g.world.find("board") ? g.world.find("board")->find<eng::SpriteView>() : nullptr;
  ASSERT_NE(board, nullptr);
  const auto bb = board->world_bounds();
  const Box plate = on_screen(*cam, "board", bb.min, bb.max);
  for (const Box& b : row) EXPECT_TRUE(apart(b, plate)) << b << " / " << plate;
  EXPECT_TRUE(inside(plate, {0, 0}, {scr.x, banner})) << plate;  // the whole board is seen
  if (six) return;

  // Four-colour boards: the dice corners and the panels behind them.
  std::vector<Box> panels;
  for (Colour col : {Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow}) {
    const Vec3 corner = g.mgr().corner(col);  // the set's, or where a wide layout put it
    const Vec3 pulse(0.25f, 0.25f, 0);  // a dice of edge 1 at its largest scale, 0.5
    const Box dice = on_screen(*cam, "dice corner", corner - pulse, corner + pulse);
    EXPECT_TRUE(inside(dice, {0, 0}, {scr.x, scr.y})) << dice;
    const std::string name = "panel " + std::string(ludo::letter(col));
    eng::Node* p = g.world.find(name);
    ASSERT_NE(p, nullptr) << name;
    const auto pb = p->find<eng::SpriteView>()->world_bounds();
    panels.push_back(on_screen(*cam, name, pb.min, pb.max));
    EXPECT_TRUE(inside(panels.back(), {0, 0}, {scr.x, scr.y})) << panels.back();
    EXPECT_TRUE(apart(panels.back(), plate)) << panels.back();
    for (const Box& b : row) EXPECT_TRUE(apart(b, panels.back())) << b << " / " << panels.back();
  }
  for (std::size_t i = 0; i < panels.size(); ++i)
    for (std::size_t j = i + 1; j < panels.size(); ++j)
      EXPECT_TRUE(apart(panels[i], panels[j])) << panels[i] << " / " << panels[j];
}

std::string case_name(const Case& c) {
  return std::string(c.scene) + "_" + std::to_string(static_cast<int>(c.screen.x)) + "x" +
         std::to_string(static_cast<int>(c.screen.y));
}
void PrintTo(const Case& c, std::ostream* os) { *os << case_name(c); }

// Every board at portrait, squarer and landscape sizes.
std::vector<Case> cases() {
  std::vector<Case> out;
  for (const char* s : {"ludo", "ludon", "ludos", "ludosh", "ludogol2", "ludogol", "snk"})
    for (Vec2 z : {Vec2{360, 640}, Vec2{540, 960}, Vec2{540, 720}, Vec2{960, 540}, Vec2{1080, 1920}})
      out.push_back({s, z});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardScreen, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return case_name(info.param); });

}  // namespace

namespace {

// However far the square layouts lift a piece's layers, the shape on its look-C token stays
// over the token and over the piece's other layers.
TEST(BoardPieces, TokenMarkStaysOverLiftedTokens) {
  boardfx::Game g;
  g.open(ludo::scene::kBoard2, 4);
  g.start();
  eng::Node& sq = g.world.make("crowded square");
  std::vector<eng::Node*> pieces;
  for (const char* n : {"b1", "b2", "r1", "r2"}) {
    eng::Node* p = g.world.find(n);
    ASSERT_NE(p, nullptr) << n;
    p->set_parent_local(&sq);
    pieces.push_back(p);
  }
  ASSERT_EQ(ludo::spread_children(sq, ludo::layout_traits::waypt4), 4);
  auto order = [](eng::Node* n) {
    auto* sv = n ? n->find<eng::SpriteView>() : nullptr;
    return sv ? sv->order() : -1000;
  };
  for (eng::Node* p : pieces) {
    eng::Node* z12 = ludo::tree::z12(*p);
    ASSERT_NE(z12, nullptr);
    ASSERT_EQ(z12->child_count(), 1);
    const int mark = order(z12->child(0));
    using namespace ludo::tree;
    for (eng::Node* layer : {sprite_root(*p), z1(*p), z11(*p), z12, z110(*p)})
      EXPECT_GT(mark, order(layer)) << p->name();
  }
}

}  // namespace
