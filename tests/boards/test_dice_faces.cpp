// The dice drawn offscreen shows the value it stands for: turned by the face
// table's rotation for a value, its face toward the camera carries that many pips.
#ifdef LUDO_HAVE_DESKTOP

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "eng/desktop/desktop_backend.hpp"
#include "eng/node.hpp"
#include "eng/view.hpp"
#include "eng/world.hpp"
#include "png_pixels.hpp"
#include "scenes/catalogue.hpp"
#include "turn/dice.hpp"
#include "turn/ludomanager.hpp"

namespace {

namespace fs = std::filesystem;

// Draws only while asked to: the frames on the way to a picture cost nothing.
struct Backend : eng::DesktopBackend {
  using eng::DesktopBackend::DesktopBackend;
  bool drawing = true;
  bool draws() const override { return drawing; }
};

struct Shot {
  std::unique_ptr<Backend> backend;
  std::unique_ptr<eng::World> w;
  ludo::GameHooks hooks;
  explicit Shot(const std::string& scene) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::DesktopOptions o;
    o.offscreen = true;
    o.audio = false;
    backend = std::make_unique<Backend>(o);
    w = std::make_unique<eng::World>(*backend);
    ludo::register_scenes(*w, hooks);
    w->settings().set("plyr", 4);
    w->open_scene(scene);
    for (int i = 0; i < 3; ++i) w->run_frame(1.0 / 60, 0);  // no physics step: the dice waits
  }
  eng::Node& dice() { return *ludo::ludomanager::ludoinstance(*w).get()->bd.get(); }
  testpng::Pixels take(const std::string& name) {
    fs::path dir = fs::path(LUDO_BINARY_DIR) / "dice_shots";
    fs::create_directories(dir);
    fs::path file = dir / (name + ".png");
    EXPECT_TRUE(backend->capture(file.string()));
    return testpng::read_png(file);
  }
};

int luma(const unsigned char* p) { return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000; }

// The dark spots on the face round the dice's middle: the pips, counted as
// connected patches of dark pixels within the face.
int pips_on_face(const testpng::Pixels& img, eng::Vec2 centre, float edge_px) {
  const int half = static_cast<int>(edge_px * 0.38f);  // the pips reach 0.345 of the edge
  const int side = 2 * half + 1;
  std::vector<int> mark(static_cast<std::size_t>(side * side), 0);
  auto dark = [&](int dx, int dy) {
    eng::Vec2 p{centre.x + static_cast<float>(dx), centre.y + static_cast<float>(dy)};
    if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(img.w) || p.y >= static_cast<float>(img.h)) return false;
    return luma(img.px(p)) < 110;
  };
  auto at = [&](int dx, int dy) -> int& { return mark[static_cast<std::size_t>((dy + half) * side + dx + half)]; };
  int patches = 0;
  for (int y = -half; y <= half; ++y)
    for (int x = -half; x <= half; ++x) {
      if (at(x, y) || !dark(x, y)) continue;
      // Flood the patch.
      int size = 0;
      std::vector<std::pair<int, int>> stack{{x, y}};
      at(x, y) = 1;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        ++size;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& s : steps) {
          int nx = cx + s[0], ny = cy + s[1];
          if (nx < -half || nx > half || ny < -half || ny > half || at(nx, ny) || !dark(nx, ny)) continue;
          at(nx, ny) = 1;
          stack.push_back({nx, ny});
        }
      }
      patches += size >= 3;
    }
  return patches;
}

// The dice's middle on the screen and its edge in pixels.
std::pair<eng::Vec2, float> dice_on_screen(eng::World& w, eng::Node& dice) {
  eng::Camera* cam = w.main_camera();
  eng::Vec3 c = cam->to_screen(dice.position());
  eng::Vec3 side = cam->to_screen(dice.position() + eng::Vec3(dice.lossy_scale().x, 0, 0));
  return {{c.x, c.y}, side.x - c.x};
}

class DiceFaces : public ::testing::TestWithParam<const char*> {};

// Turned by the table's rotation, the dice shows its value's pips.
TEST_P(DiceFaces, TheTablesRotationShowsItsValue) {
  const std::string scene = GetParam();
  Shot s(scene);
  ASSERT_EQ(s.w->scene_name(), scene);
  eng::Node& dice = s.dice();
  dice.find<ludo::DiceController>()->set_enabled(false);  // no pulse, no roll: the dice stays as set
  // Big enough to count on, in the middle of the board, clear of the interface.
  dice.set_local_scale(eng::Vec3(1.f));
  eng::Vec3 mid = s.w->main_camera()->node().position();
  dice.set_position({mid.x, mid.y, dice.position().z});
  for (int v = 1; v <= 6; ++v) {
    SCOPED_TRACE(v);
    dice.set_local_rotation(eng::euler_deg(ludo::face_angles(v)));
    s.w->run_frame(1.0 / 60, 0);
    auto img = s.take(scene + "-" + std::to_string(v));
    ASSERT_GT(img.w, 0);
    auto [centre, edge] = dice_on_screen(*s.w, dice);
    ASSERT_GT(edge, 30.f);
    EXPECT_EQ(pips_on_face(img, centre, edge), v);
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, DiceFaces, ::testing::Values("ludo", "ludogol", "snk"));

// A forced roll of each value, played through: the log names the roll, and the
// dice resting afterwards shows that value.
TEST(DiceFaces, ARolledValueRestsOnItsFace) {
  Shot s("ludo");
  eng::Node& dice = s.dice();
  auto& ctl = *dice.find<ludo::DiceController>();
  for (int v = 1; v <= 6; ++v) {
    SCOPED_TRACE(v);
    ctl.bbb = static_cast<std::uint8_t>(v);
    s.w->log().clear();
    const int before = ctl.evaluations();
    s.backend->drawing = false;
    for (int i = 0; i < 3000 && ctl.evaluations() == before; ++i) s.w->run_frame(1.0 / 60, -1);
    s.backend->drawing = true;
    ASSERT_GT(ctl.evaluations(), before);
    bool logged = false;
    for (const std::string& l : s.w->log().lines()) logged |= l.rfind("roll ", 0) == 0 && l.back() == char('0' + v);
    EXPECT_TRUE(logged);
    // At rest, wherever the hand-over put it; held there for the picture.
    ctl.set_enabled(false);
    s.w->run_frame(1.0 / 60, 0);
    ctl.set_enabled(true);
    auto img = s.take("rolled-" + std::to_string(v));
    auto [centre, edge] = dice_on_screen(*s.w, dice);
    EXPECT_EQ(pips_on_face(img, centre, edge), v) << "edge " << edge;
  }
}

}  // namespace

#endif
