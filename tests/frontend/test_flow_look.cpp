// The flow screens drawn offscreen: the winner's colour reaches the cup, the
// chosen board stands out, and each screen is kept as a picture in the build.
#ifdef LUDO_HAVE_DESKTOP

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "eng/desktop/desktop_backend.hpp"
#include "eng/world.hpp"
#include "png_pixels.hpp"
#include "scenes/boards/kit.hpp"
#include "scenes/kit/ui.hpp"
#include "scenes/screens/screens.hpp"
#include "turn/admob.hpp"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

struct Shot : testpng::Pixels {
  Rgb at(eng::Vec2 p) const {  // screen pixels, y up
    const unsigned char* c = px(p);
    return {c[0], c[1], c[2]};
  }
};

// The braces fill the Pixels base. Shot adds no data of its own, so it can be built directly from
// what the reader returns.
Shot read_png(const fs::path& file) { return {testpng::read_png(file)}; }

struct Screens {
  // The world refers to the backend, so the backend is declared first and outlives it.
  std::unique_ptr<eng::DesktopBackend> backend;
  std::unique_ptr<eng::World> world;
  fs::path dir = fs::path(LUDO_BINARY_DIR) / "flow_look";

  Screens() {
    eng::DesktopOptions o;
    o.offscreen = true;
    o.audio = false;
    backend = std::make_unique<eng::DesktopBackend>(o);
    world = std::make_unique<eng::World>(*backend);
    world->settings().set("terms", 1);  // the terms were accepted on an earlier run
    // This scene creates the shared state that state() returns. It has to run before a test uses
    // state(), and the values set there must last into the scene opened next.
    world->add_scene("boot", [](eng::World& w) { w.make("admob").add<ludo::admob>().currentScene = "ludo"; });
    world->add_scene("menu", ludo::screens::build_menu);
    world->add_scene("ludowin", ludo::screens::build_winner);
    world->open_scene("boot");
    world->run_frame(1.0 / 60, 0);
    fs::create_directories(dir);
  }
  ludo::admob& state() { return *ludo::admob::adinstance(*world).get(); }
  void open(const std::string& scene) {
    world->request_scene(scene);
    // The request is not carried out at once; these frames let the scene change and be drawn
    // before a picture is taken.
    for (int i = 0; i < 4; ++i) world->run_frame(1.0 / 60, 0);
  }
  Shot shot(const std::string& name) {
    fs::path file = dir / (name + ".png");
    // A fatal assertion cannot be used in a function that returns a value. A failed capture is
    // recorded here, and the callers check the picture's width before they read pixels from it.
    EXPECT_TRUE(backend->capture(file.string()));
    return read_png(file);
  }
  eng::Vec2 centre(const std::string& node) { return *world->screen_point_of(*world->find(node)); }
};

TEST(FlowLook, WinnerCupWearsTheFirstFinishersColour) {
  Screens s;
  // The first entry decides the cup's colour. The 3 stands for green here, so green must lead both
  // red and blue by more than 40.
  s.state().owin = {3, 1, 2};
  s.state().gbcount = 3;
  s.state().rgcount = -1;
  s.open("ludowin");
  Shot img = s.shot("winner");
  ASSERT_GT(img.w, 0);
  eng::Vec2 cup = s.centre("wincup") + eng::Vec2{0, 30};  // inside the bowl
  Rgb c = img.at(cup);
  EXPECT_GT(c.g, c.r + 40) << c.r << " " << c.g << " " << c.b;  // green
  EXPECT_GT(c.g, c.b + 40);
}

TEST(FlowLook, TheChosenBoardStandsOut) {
  Screens s;
  s.state().currentScene = "ludosh";
  s.open("menu");
  Shot img = s.shot("menu");
  ASSERT_GT(img.w, 0);
  // Just outside the chosen button's face its frame shows; not so around another one.
  auto edge = [&](const std::string& b) {
    auto* r = s.world->find(b)->find<eng::UiRect>();
    // Three pixels to the left of the button's face, halfway up its height.
    return img.at({r->screen_min().x - 3, (r->screen_min().y + r->screen_max().y) * 0.5f});
  };
  Rgb chosen = edge("ludosh"), other = edge("ludos");
  EXPECT_GT(chosen.r + chosen.g, other.r + other.g + 200);
  s.open("menu");
  s.world->find("quit")->find<eng::UiButton>()->click();
  s.world->run_frame(1.0 / 60, 0);
  // Nothing is compared here. The picture is only kept, and the capture itself must succeed.
  s.shot("menu quit");
}

TEST(FlowLook, TheQuitDialogCoversTheBoard) {
  Screens s;
  s.world->add_scene("ludo", [](eng::World& w) {
    // Only a camera, a canvas and the panels are built, without pieces or dice, so the background
    // is plain when the two shots are compared.
    ludo::BoardBuild b;
    b.world = &w;
    b.scene = "ludo";
    b.camera = &ludo::ui::camera(w, {0.85f, 0.86f, 0.9f, 1});
    b.canvas = &ludo::ui::canvas(w);
    ludo::add_board_panels(b);
  });
  s.open("ludo");
  // The same pixel, away from the dialog's face, is read before and after the dialog opens.
  Rgb before = s.shot("board").at({20, 200});
  s.world->find("quit-button")->find<eng::UiButton>()->click();
  s.world->run_frame(1.0 / 60, 0);
  Shot img = s.shot("board quit dialog");
  ASSERT_GT(img.w, 0);
  Rgb resume = img.at(s.centre("resume") + eng::Vec2{0, 20});
  EXPECT_GT(resume.g, resume.r + 40);          // the green face of "Resume"
  Rgb after = img.at({20, 200});
  // Twice the later sum must stay below the earlier one, so the shade has to take away more than
  // half of the brightness: from a sum of 660, for example, to under 330.
  EXPECT_LT(2 * (after.r + after.g + after.b), before.r + before.g + before.b);  // the board is shaded
}

}  // namespace

#endif
