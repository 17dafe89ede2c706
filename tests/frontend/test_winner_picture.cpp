// The winner screen drawn offscreen after a four-colour and a six-colour match:
// the capture table holds the colours that played, and the fireworks fly behind
// the texts. The pictures are kept in the build folder (winner_shots/).
#ifdef LUDO_HAVE_DESKTOP

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "eng/ad_card.hpp"
#include "eng/desktop/desktop_backend.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "eng/world.hpp"
#include "frontend/effects.hpp"
#include "png_pixels.hpp"
#include "scenes/catalogue.hpp"
#include "scenes/kit/ui.hpp"
#include "turn/admob.hpp"

namespace {

namespace fs = std::filesystem;
using ludo::Colour;

// Opens the winner screen without playing a match, by writing the results it reads straight into
// the admob object. The world refers to the backend, so the backend is declared first and
// destroyed last.
struct WinnerShot {
  std::unique_ptr<eng::DesktopBackend> backend;
  std::unique_ptr<eng::World> w;
  ludo::GameHooks hooks;
  WinnerShot(std::vector<Colour> played, std::vector<std::uint8_t> owin) {
    // The last argument 0 keeps a driver already set in the environment. Both variables have to be
    // in place before the backend is made.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::DesktopOptions o;
    o.offscreen = true;
    o.audio = false;
    backend = std::make_unique<eng::DesktopBackend>(o);
    w = std::make_unique<eng::World>(*backend);
    ludo::register_scenes(*w, hooks);
    // The opening scene and one frame come first, because the admob instance is dereferenced
    // straight after.
    w->open_scene(ludo::opening_scene());
    w->run_frame(1.0 / 60, 0);
    ludo::admob& a = *ludo::admob::adinstance(*w).get();
    // The results go in before the winner scene is requested, so they are there when it is built.
    a.played = std::move(played);
    a.owin = std::move(owin);
    a.brcount = 3;
    a.gycount = 2;
    w->request_scene(ludo::scene::kWinner);
    for (int i = 0; i < 4; ++i) w->run_frame(1.0 / 60, 0);
  }
  // Runs a frame first, so that changes made since the last one are in the picture. A failed
  // capture does not end the test here, which is why callers check the width of what was read
  // back.
  testpng::Pixels take(const std::string& name) {
    w->run_frame(1.0 / 60, 0);
    fs::path dir = fs::path(LUDO_BINARY_DIR) / "winner_shots";
    fs::create_directories(dir);
    fs::path file = dir / (name + ".png");
    EXPECT_TRUE(backend->capture(file.string()));
    return testpng::read_png(file);
  }
  // A missing object fails the test but still returns an empty rectangle, so the caller carries
  // on. An object without a UiRect returns the same without a failure.
  eng::Rect2 rect_of(const std::string& name) {
    eng::Node* n = w->find(name);
    EXPECT_NE(n, nullptr) << name;
    auto* r = n ? n->find<eng::UiRect>() : nullptr;
    return r ? eng::Rect2{r->screen_min(), r->screen_max()} : eng::Rect2{};
  }
};

// What the table draws: the heads of each colour, and the cells inside the table.
void expect_table_of(WinnerShot& s, const std::vector<Colour>& played) {
  const eng::DrawList d = s.w->build_draw_list();
  eng::Rect2 table = s.rect_of("kill table");
  for (Colour c : ludo::kAllColours) {
    int heads = 0;
    // A head is known by its colour's exact screen shade, and both corners must lie inside the
    // table, so pictures of that shade elsewhere are not counted.
    for (const auto& u : d.ui)
      heads += u.kind == eng::DrawList::Ui::Picture && u.colour == ludo::ui::look(c).screen && table.contains(u.min) &&
               table.contains(u.max);
    bool plays = std::find(played.begin(), played.end(), c) != played.end();
    // A colour that played heads one row and one column, hence two.
    EXPECT_EQ(heads, plays ? 2 : 0) << ludo::colour_name(c);
  }
  int cells = 0;
  // Labels are judged by their centre, so a text box that runs slightly over the table's edge
  // still counts.
  for (const auto& u : d.ui) cells += u.kind == eng::DrawList::Ui::Label && table.contains((u.min + u.max) * 0.5f);
  const int n = static_cast<int>(played.size());
  // Four colours give 16 labels, 12 scores and 4 dashes; two colours give 4.
  EXPECT_EQ(cells, n * n) << "a score for each pair, a dash on the diagonal";
}

TEST(WinnerPicture, TheTableHoldsTheColoursThatPlayed) {
  struct Match {
    const char* name;
    std::vector<Colour> played;
    std::vector<std::uint8_t> owin;
  };
  const Match matches[] = {
      {"four", {Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow}, {3, 1, 2}},
      {"six", {Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow, Colour::Orange, Colour::Violet}, {5, 6, 1, 2, 4}},
      {"two", {Colour::Blue, Colour::Red}, {2}},
  };
  for (const Match& m : matches) {
    SCOPED_TRACE(m.name);
    WinnerShot s(m.played, m.owin);
    ASSERT_EQ(s.w->scene_name(), ludo::scene::kWinner);
    expect_table_of(s, m.played);
    for (Colour c : ludo::kAllColours) {
      bool plays = std::find(m.played.begin(), m.played.end(), c) != m.played.end();
      EXPECT_EQ(s.w->find("kill head col " + std::string(ludo::letter(c))) != nullptr, plays);
    }
    // The table stands clear of the buttons under it.
    EXPECT_GT(s.rect_of("captures plate").min.y, s.rect_of("replay").max.y);
    s.w->run_frame(1.0 / 60, 0);
    auto img = s.take(std::string("after-") + m.name + "-colour-match");
    ASSERT_GT(img.w, 0);
  }
}

// Whole-number brightness from 0 to 255; the weights add up to 1000. Pure red gives 255 * 299 /
// 1000 = 76.
int luma(const unsigned char* p) { return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000; }

// Bursts put right on the texts change none of their pixels: they are behind.
TEST(WinnerPicture, FireworksFlyBehindTheTexts) {
  WinnerShot s({Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow}, {1, 3, 2});
  eng::Node* fireworks = s.w->find("fireworks");
  ASSERT_NE(fireworks, nullptr);
  // One burst for each of the four texts below, paired by index.
  ASSERT_GE(fireworks->child_count(), 4);
  ASSERT_NE(fireworks->find<ludo::firwa>(), nullptr);
  // Left running, it could move or switch the bursts between placing them and taking the picture.
  fireworks->find<ludo::firwa>()->set_enabled(false);  // placed by hand below
  const char* texts[] = {"winner-name", "order heading", "kills heading", "winner title"};
  // Places the bursts at the same spots for both pictures, so the active flag is the one thing
  // that differs.
  auto bursts = [&](bool on) {
    eng::Camera* cam = s.w->main_camera();
    for (int i = 0; i < 4; ++i) {
      eng::Node* b = fireworks->child(i);
      eng::Rect2 r = s.rect_of(texts[i]);
      // The text's centre is in screen units and the burst lives in the world, so the camera
      // converts it; z is then set to 0.
      eng::Vec3 at = cam->to_world((r.min + r.max) * 0.5f);
      b->set_position({at.x, at.y, 0});
      b->set_active(on);
    }
  };
  bursts(false);
  auto quiet = s.take("fireworks-off");
  bursts(true);
  auto loud = s.take("fireworks-on-the-texts");
  ASSERT_GT(quiet.w, 0);
  // The same point is looked up in both pictures, so their sizes must agree.
  ASSERT_EQ(loud.w, quiet.w);
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    eng::Rect2 r = s.rect_of(t);
    int changed = 0, lit = 0;
    // One pixel is left off each side, where the box's edge may cover a pixel only in part.
    for (int y = static_cast<int>(r.min.y) + 1; y < static_cast<int>(r.max.y) - 1; ++y)
      for (int x = static_cast<int>(r.min.x) + 1; x < static_cast<int>(r.max.x) - 1; ++x) {
        eng::Vec2 p{static_cast<float>(x), static_cast<float>(y)};
        // A difference of up to 8 is tolerated: 200 against 208 passes, 200 against 209 counts as
        // changed. The whole box is compared, gaps between the letters included.
        changed += std::abs(luma(quiet.px(p)) - luma(loud.px(p))) > 8;
        lit += luma(loud.px(p)) > 90;  // well above the plate
      }
    EXPECT_EQ(changed, 0);
    // Without this, two pictures with no text at all would also show no change and pass.
    EXPECT_GT(lit, 20) << "the text itself is drawn";
  }
}

}  // namespace

#endif
