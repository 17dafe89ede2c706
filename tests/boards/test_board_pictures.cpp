// Each board drawn offscreen at its start. The pictures are kept in the build
// folder (board_shots/<scene>.png) for a look by eye.
#ifdef LUDO_HAVE_DESKTOP

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "eng/desktop/desktop_backend.hpp"
#include "eng/ads.hpp"
#include "eng/node.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "eng/world.hpp"
#include "png_pixels.hpp"
#include "scenes/catalogue.hpp"
#include "turn/ludomanager.hpp"

namespace {

namespace fs = std::filesystem;
using ludo::Colour;

struct Picture : testpng::Pixels {
  // The pixel at screen coordinates, y up.
  std::array<int, 3> at(eng::Vec2 p) const {
    const unsigned char* c = px(p);
    return {c[0], c[1], c[2]};
  }
};

Picture read(const fs::path& file) { return {testpng::read_png(file)}; }

// Which hue dominates a pixel, by the colours' own hues.
bool looks_like(std::array<int, 3> p, Colour c) {
  auto [r, g, b] = p;
  switch (c) {
    case Colour::Blue: return b > r + 40 && b > g + 10;
    case Colour::Red: return r > g + 60 && r > b + 60;
    case Colour::Green: return g > r + 40 && g > b + 10;
    case Colour::Yellow: return r > b + 80 && g > b + 60;
    default: return false;
  }
}

class BoardPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(BoardPicture, ShowsTheBoardTheDiceAndEveryColour) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string scene = GetParam();
  eng::DesktopOptions o;
  o.offscreen = true;
  o.audio = false;
  auto backend = std::make_unique<eng::DesktopBackend>(o);
  eng::World w(*backend);
  ludo::GameHooks hooks;
  ludo::register_scenes(w, hooks);
  w.settings().set("plyr", 4);
  ASSERT_TRUE(w.open_scene(scene));
  for (int i = 0; i < 3; ++i) w.run_frame(1.0 / 60, 0);  // no physics step: the dice waits, unturned
  ASSERT_EQ(w.scene_name(), scene);

  fs::path dir = fs::path(LUDO_BINARY_DIR) / "board_shots";
  fs::create_directories(dir);
  fs::path file = dir / (scene + ".png");
  ASSERT_TRUE(backend->capture(file.string()));
  Picture img = read(file);
  ASSERT_EQ(img.w, 540);
  ASSERT_EQ(img.h, 960);

  auto& m = *ludo::ludomanager::ludoinstance(w).get();
  eng::Camera* cam = w.main_camera();
  ASSERT_NE(cam, nullptr);
  auto px = [&](eng::Vec3 p) {
    eng::Vec3 s = cam->to_screen(p);
    return eng::Vec2(s.x, s.y);
  };
  for (Colour c : {Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow}) {
    // The dice stands on blue's spot only, unturned: it shows 5, the value it holds until the
    // first roll. Beside its middle pip, between the corner pips, the face is white.
    auto p = img.at(px(m.corner(c)) + eng::Vec2(11, 0));
    bool white = p[0] > 225 && p[1] > 225 && p[2] > 225 && std::abs(p[0] - p[2]) < 15;
    EXPECT_EQ(white, c == Colour::Blue) << ludo::colour_name(c) << " " << p[0] << "," << p[1] << "," << p[2];
    // The start square shows its colour beside its star.
    eng::Node& start = *m.path(c)[1];
    auto* sprite = start.find<eng::SpriteView>();
    ASSERT_NE(sprite, nullptr);
    auto s = img.at(px(start.to_world({-0.38f * sprite->size.x, 0, 0})));
    EXPECT_TRUE(looks_like(s, c)) << ludo::colour_name(c) << " start " << s[0] << "," << s[1] << "," << s[2];
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardPicture, ::testing::Values("ludo", "ludon", "ludos", "ludosh", "ludogol2"));

// A board on a large screen is drawn for that size: the interface twice as large as at
// 540 x 960, its letters whole (no row of the advert strip's word skipped, as the software
// renderer's triangles once left them).
TEST(BoardPictureLarge, DrawnForTheScreensSize) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::DesktopOptions o;
  o.offscreen = true;
  o.audio = false;
  o.width = 1080;
  o.height = 1920;
  auto backend = std::make_unique<eng::DesktopBackend>(o);
  eng::World w(*backend);
  ludo::GameHooks hooks;
  ludo::register_scenes(w, hooks);
  w.backend().local_ads().load_seconds = 0;
  w.settings().set("plyr", 4);
  ASSERT_TRUE(w.open_scene("ludo"));
  for (int i = 0; i < 6; ++i) w.run_frame(1.0 / 60, 0);
  ASSERT_EQ(w.scene_name(), "ludo");
  ASSERT_TRUE(w.ads().banner_shown());
  eng::Node* quit = w.find("quit-button");
  ASSERT_NE(quit, nullptr);
  auto* r = quit->find<eng::UiRect>();
  EXPECT_NEAR(r->screen_max().x - r->screen_min().x, 2 * r->size().x, 1e-3f);

  fs::path dir = fs::path(LUDO_BINARY_DIR) / "board_shots";
  fs::create_directories(dir);
  fs::path file = dir / "ludo-1080x1920.png";
  ASSERT_TRUE(backend->capture(file.string()));
  Picture img = read(file);
  ASSERT_EQ(img.w, 1080);
  ASSERT_EQ(img.h, 1920);
  // The word in the middle of the strip: every row from its top to its bottom has ink.
  std::vector<int> ink(135, 0);
  for (int y = 0; y < 135; ++y)
    for (int x = 400; x < 680; ++x) {
      auto p = img.at({static_cast<float>(x), 1919.f - static_cast<float>(y)});
      ink[static_cast<std::size_t>(y)] += (p[0] + p[1] + p[2]) / 3 < 150;
    }
  auto first = std::find_if(ink.begin(), ink.end(), [](int n) { return n > 0; });
  auto last = std::find_if(ink.rbegin(), ink.rend(), [](int n) { return n > 0; });
  ASSERT_NE(first, ink.end()) << "the strip's word";
  const int top = static_cast<int>(first - ink.begin()), bottom = 134 - static_cast<int>(last - ink.rbegin());
  EXPECT_GT(bottom - top, 20);
  for (int y = top; y <= bottom; ++y) EXPECT_GT(ink[static_cast<std::size_t>(y)], 0) << "row " << y;
}

}  // namespace

#endif
