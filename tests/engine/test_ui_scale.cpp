// One interface scale rule: layouts made for 540 x 960 scale with the screen by the smaller
// ratio; the canvas spans the screen in those units, so edges stay at the screen's edges.
#include <gtest/gtest.h>

#include "eng/ui.hpp"
#include "eng/world.hpp"

namespace {

using eng::Vec2;

TEST(UiScale, SmallerRatioOfTheScreenToTheReference) {
  struct Case { Vec2 screen; float scale; Vec2 units; };
  const Case cases[] = {
      {{540, 960}, 1.f, {540, 960}},      {{1080, 1920}, 2.f, {540, 960}},   {{360, 640}, 2.f / 3, {540, 960}},
      {{2160, 3840}, 4.f, {540, 960}},    {{540, 720}, 0.75f, {720, 960}},   {{960, 540}, 0.5625f, {1706.667f, 960}},
      {{1080, 2400}, 2.f, {540, 1200}},   {{0, 960}, 1.f, {0, 960}},  // a screen of no width keeps scale 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    EXPECT_NEAR(eng::ui_scale(c.screen), c.scale, 1e-5f);
    EXPECT_NEAR(eng::ui_size(c.screen).x, c.units.x, 1e-2f);
    EXPECT_NEAR(eng::ui_size(c.screen).y, c.units.y, 1e-2f);
  }
}

// A canvas with a card in the middle holding a labelled button, and a badge at the top
// left: the same layout, in pixels scaled by k, wherever the screen's edges are.
struct Screen {
  eng::HeadlessBackend backend;
  eng::World world{backend};
  eng::Node* card = nullptr;
  eng::Node* button = nullptr;
  eng::Node* badge = nullptr;
  explicit Screen(Vec2 size) {
    backend.screen = size;
    world.add_scene("screen", [this](eng::World& w) {
      auto& canvas = w.make("canvas");
      canvas.add<eng::Canvas>();
      card = &w.make("card", &canvas);
      card->add<eng::UiRect>(Vec2(0.5f), Vec2(0.5f), Vec2(-200, -100), Vec2(200, 140));
      card->add<eng::UiPicture>().corner = 12;
      button = &w.make("button", card);
      button->add<eng::UiRect>(Vec2(0.5f, 0.f), Vec2(0.5f, 0.f), Vec2(-80, 20), Vec2(80, 70));
      button->add<eng::UiPicture>();
      button->add<eng::UiLabel>("Go", 28.f);
      button->add<eng::UiButton>();
      badge = &w.make("badge", &canvas);
      badge->add<eng::UiRect>(Vec2(0.f, 1.f), Vec2(0.f, 1.f), Vec2(10, -50), Vec2(110, -10));
      badge->add<eng::UiPicture>();
    });
    world.open_scene("screen");
    world.run_frame(1.0 / 60, 0);
  }
};

TEST(UiScale, OneLayoutAtEverySize) {
  for (Vec2 size : {Vec2{540, 960}, Vec2{360, 640}, Vec2{1080, 1920}, Vec2{540, 720}, Vec2{960, 540}}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    Screen s(size);
    const float k = eng::ui_scale(size);
    const Vec2 mid = size * 0.5f;
    auto* card = s.card->find<eng::UiRect>();
    EXPECT_NEAR(card->screen_min().x, mid.x - 200 * k, 1e-3f);
    EXPECT_NEAR(card->screen_max().y, mid.y + 140 * k, 1e-3f);
    auto* button = s.button->find<eng::UiRect>();
    EXPECT_NEAR(button->screen_min().x, mid.x - 80 * k, 1e-3f);
    EXPECT_NEAR(button->screen_min().y, mid.y - 100 * k + 20 * k, 1e-3f);
    EXPECT_NEAR(button->screen_max().x - button->screen_min().x, 160 * k, 1e-3f);
    // The badge keeps to the screen's top-left corner.
    auto* badge = s.badge->find<eng::UiRect>();
    EXPECT_NEAR(badge->screen_min().x, 10 * k, 1e-3f);
    EXPECT_NEAR(badge->screen_max().y, size.y - 10 * k, 1e-3f);

    // Drawn at that size: text and corners too.
    eng::DrawList d = s.world.build_draw_list();
    ASSERT_EQ(d.ui.size(), 4u);
    EXPECT_NEAR(d.ui[0].corner, 12 * k, 1e-4f);
    EXPECT_EQ(d.ui[2].kind, eng::DrawList::Ui::Label);
    EXPECT_NEAR(d.ui[2].font_size, 28 * k, 1e-4f);

    // A press where the button is drawn takes it.
    auto px = s.world.screen_point_of(*s.button);
    ASSERT_TRUE(px);
    EXPECT_EQ(s.world.ui_at(*px), button);
    EXPECT_EQ(s.world.ui_at(*px + Vec2(0, 60 * k)), card);
  }
}

TEST(UiScale, ACanvasMadeDuringPlayIsScaledAtOnce) {
  Screen s({1080, 1920});
  auto& late = s.world.make("late canvas");
  late.add<eng::Canvas>().order = 5;
  auto& box = s.world.make("late box", &late);
  auto& r = box.add<eng::UiRect>(Vec2(0.5f), Vec2(0.5f), Vec2(-50, -50), Vec2(50, 50));
  EXPECT_NEAR(r.screen_min().x, 540 - 100, 1e-3f);
  EXPECT_NEAR(r.screen_max().y, 960 + 100, 1e-3f);
}

}  // namespace
