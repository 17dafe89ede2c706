// The desktop backend drawing offscreen: frames are captured to PNG and read back.
#ifdef LUDO_HAVE_DESKTOP

#include <gtest/gtest.h>
#include <SDL.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "eng/ad_card.hpp"
#include "eng/desktop/desktop_backend.hpp"
#include "eng/desktop/letterbox.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "eng/world.hpp"
#include "png_pixels.hpp"

namespace {

namespace fs = std::filesystem;
using eng::Rgba;
using eng::DrawList;
using eng::Vec2;
using eng::Vec3;

// Pixel positions here use the same coordinates as eng::to_screen and the interface boxes of a
// draw list, so a test can look up a pixel straight from a world point or a box corner.
struct Image : testpng::Pixels {
  const unsigned char* at(Vec2 p) const { return px(p); }
  // Integer brightness from 0 to 255, weighted 3:6:1 for red, green and blue: white gives 255 and
  // pure red gives 76. The usual background of these tests comes to about 46, which the light and
  // dark thresholds below have to be read against.
  int luma(Vec2 p) const { const unsigned char* c = at(p); return (c[0] * 3 + c[1] * 6 + c[2]) / 10; }
};

Image read_png(const fs::path& file) { return {testpng::read_png(file)}; }

// Compares red, green and blue as 8-bit values and ignores alpha. The tolerance counts steps of
// 1/255 on each channel separately: 0.1 becomes 26, so the default accepts 23 to 29. Callers pass
// 8 where a picture is drawn over the background.
bool near(const unsigned char* px, Rgba c, int tolerance = 3) {
  return std::abs(px[0] - std::lround(c.r * 255)) <= tolerance && std::abs(px[1] - std::lround(c.g * 255)) <= tolerance &&
         std::abs(px[2] - std::lround(c.b * 255)) <= tolerance;
}

// Gives each test its own backend and its own directory for captures. The backend keeps its last
// frame between draws, so two calls of shoot in one test are a frame and its successor, not two
// independent drawings.
class DesktopOffscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a driver already named in the environment. Both variables must be set
    // before the backend is built, because SDL reads them when its video and audio start.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Process id and test name together keep captures apart when several test processes run at
    // once.
    dir_ = fs::temp_directory_path() / ("ludo-desktop-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    eng::DesktopOptions o;
    o.offscreen = true;
    backend_ = std::make_unique<eng::DesktopBackend>(o);
  }
  void TearDown() override {
    // The backend goes before its directory. The error_code form of remove_all keeps a failed
    // clean-up from throwing out of the teardown.
    backend_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Draws over whatever backend_ showed last and writes to the same frame.png on each call, so the
  // picture is read into memory before returning. The size checks hold for the default options,
  // which SetUp leaves at 540 x 960.
  Image shoot(const DrawList& d) {
    backend_->draw(d);
    fs::path file = dir_ / "frame.png";
    EXPECT_TRUE(backend_->capture(file.string()));
    Image img = read_png(file);
    EXPECT_EQ(img.w, 540);
    EXPECT_EQ(img.h, 960);
    return img;
  }
  // A half height of 5 puts 10 world units on 960 pixels, that is 96 pixels per unit, with world
  // (0, 0) at pixel (270, 480). The three background channels differ, so swapped channels would
  // show.
  static DrawList empty_list() {
    DrawList d;
    d.half_height = 5;
    d.background = {0.1f, 0.2f, 0.3f, 1};
    return d;
  }
  // The order entry holds an index into d.sprites, so the sprite is appended first and the index
  // taken from the new size. A sprite without an order entry stays in the list but is not drawn.
  static void add_sprite(DrawList& d, std::string image, Vec3 at, Vec2 size, Rgba c) {
    d.sprites.push_back({std::move(image), glm::translate(eng::Mat4(1), at), size, c});
    d.order.push_back({DrawList::Item::SpriteItem, static_cast<int>(d.sprites.size()) - 1});
  }
  static DrawList::Ui ui_item(DrawList::Ui::Kind kind, Vec2 mn, Vec2 mx, Rgba c, float corner = 12) {
    DrawList::Ui u;
    u.kind = kind;
    u.min = mn;
    u.max = mx;
    u.colour = c;
    u.corner = corner;
    return u;
  }
  // The dice entry goes to the front of the order, so sprites that overlap the dice are drawn over
  // it, whenever this is called. Sprite indices are unaffected; positions within d.order shift by
  // one.
  static void add_dice(DrawList& d, eng::Mat4 world, float edge) {
    d.dice.push_back({world, edge, {0.97f, 0.97f, 0.95f, 1}, {0.1f, 0.1f, 0.12f, 1}, eng::DiceMesh::standard_faces()});
    d.order.insert(d.order.begin(), {DrawList::Item::DiceItem, static_cast<int>(d.dice.size()) - 1});
  }

  fs::path dir_;
  std::unique_ptr<eng::DesktopBackend> backend_;
};

// The opener starts as a program with the address as its one argument; where none can start,
// the call says so.
TEST_F(DesktopOffscreen, OpeningAnAddressReportsWhenNoOpenerStarts) {
  eng::DesktopOptions o;
  o.offscreen = true;
  o.audio = false;
  o.opener = "ludo-no-such-opener-program";
  eng::DesktopBackend missing(o);
  EXPECT_FALSE(missing.open_address("https://example.org/help"));
  o.opener = "true";  // any program that starts
  // A second backend is needed because the first keeps the opener it was built with: further down,
  // missing still fails although o now names a program that starts.
  eng::DesktopBackend present(o);
  EXPECT_TRUE(present.open_address("https://example.org/help"));
  // This opener can start, so the refusal comes from the text of the address and not from a failed
  // launch.
  EXPECT_FALSE(present.open_address("--help")) << "never handed anything that reads as an option";
  // The same failure seen through the world's device, which also keeps a readable reason for it.
  eng::World w(missing);
  EXPECT_FALSE(w.device().open_address("https://example.org/help"));
  EXPECT_EQ(w.device().open_failure(), "no program to open web addresses could start");
}

// One frame holds all kinds of item in separate places, so each check reads pixels that a single
// item can have touched. At 96 pixels per unit the sprite at (-2, 2) is centred on pixel (78, 672)
// and is about 115 pixels wide.
TEST_F(DesktopOffscreen, DrawsSpritesDiceAndUiWhereTheListSays) {
  DrawList d = empty_list();
  // Unknown, unsafe and empty names all fall back to a plain square in the tint.
  const std::vector<std::pair<std::string, Vec3>> fallbacks = {
      {"no-such-picture", {-2, 2, 0}}, {"../../etc/passwd", {0, 2, 0}}, {"", {2, 2, 0}}};
  for (auto& [name, at] : fallbacks) add_sprite(d, name, at, {1.2f, 1.2f}, {1, 0, 0, 1});
  add_sprite(d, "piece_blue", {-2, -3, 0}, {1.2f, 1.2f}, {1, 1, 1, 1});
  add_dice(d, glm::translate(eng::Mat4(1), Vec3(1.5f, -1.5f, -1)), 1.6f);
  DrawList::Ui label;
  label.kind = DrawList::Ui::Label;
  label.min = {40, 820};
  label.max = {500, 900};
  label.colour = {1, 1, 1, 1};
  label.text = "Score 42";
  label.font_size = 48;
  label.bold = true;
  DrawList::Ui bar = ui_item(DrawList::Ui::Picture, {40, 100}, {500, 160}, {0, 0.8f, 0, 1}, 10);
  // Half of the span from 40 to 500 ends at x = 270. The checks at 150 and 380 lie well to either
  // side of that edge.
  bar.fill = 0.5f;
  d.ui = {label, bar};

  Image img = shoot(d);
  ASSERT_FALSE(img.rgb.empty());
  EXPECT_TRUE(near(img.at({3, 3}), d.background));
  EXPECT_TRUE(near(img.at({536, 956}), d.background));
  for (auto& [name, at] : fallbacks) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(near(img.at(eng::to_screen(d, at)), {1, 0, 0, 1}, 8));
    // The square reaches 0.6 units from its centre, so 0.8 units to the side is about 19 pixels
    // past its edge: the fallback keeps the sprite's size and does not spread.
    EXPECT_TRUE(near(img.at(eng::to_screen(d, at + Vec3(0.8f, 0, 0))), d.background));
  }
  const unsigned char* piece = img.at(eng::to_screen(d, {-2, -3, 0}));
  EXPECT_GT(piece[2], piece[0] + 60) << "a blue piece";

  // The dice at rest shows one pip in the middle of a light face.
  Vec2 dice = eng::to_screen(d, {1.5f, -1.5f, 0});
  // The dice is 1.6 units or about 154 pixels wide, so a point 40 pixels from the centre is still
  // on the face but clear of the middle pip.
  EXPECT_LT(img.luma(dice), 60);
  EXPECT_GT(img.luma(dice + Vec2(40, 0)), 200);
  EXPECT_GT(img.luma(dice + Vec2(0, -40)), 180);

  // With the background near 46, a brightness above 200 in the label's box can come from the white
  // letters alone.
  int lit = 0;
  for (int x = 40; x < 500; ++x)
    for (int y = 820; y < 900; ++y) lit += img.luma({x, y}) > 200;
  EXPECT_GT(lit, 1000) << "the label's letters";
  // A row 8 pixels outside the label's box must remain plain background, so the text does not
  // spill over that edge.
  for (int x = 40; x < 500; x += 10) EXPECT_TRUE(near(img.at({x, 812}), d.background)) << x;

  EXPECT_TRUE(near(img.at({150, 130}), {0, 0.8f, 0, 1}));
  EXPECT_TRUE(near(img.at({380, 130}), d.background)) << "the bar is half full";
}

// A frame drawn over the kept last frame (only where something changed) comes out as the
// same list drawn from nothing, and so does the way back to the first frame.
TEST_F(DesktopOffscreen, AChangedFrameMatchesTheSameFrameDrawnAfresh) {
  auto ui = [](DrawList::Ui::Kind kind, Vec2 mn, Vec2 mx, Rgba c) { return ui_item(kind, mn, mx, c); };
  // Builds a new list on each call, so a change applied to one copy cannot leak into another. The
  // changes below address items by index: sprites are 0 plate, 1 blue piece, 2 red piece, 3 plain
  // square, 4 rays; interface items are 0 button, 1 label, 2 bar. Adding an item in the middle
  // here would silently retarget them.
  auto first = [&] {
    DrawList d = empty_list();
    add_sprite(d, "board_plate", {0, 0, 0}, {5, 5}, {1, 1, 1, 1});
    add_sprite(d, "piece_blue", {-2, -3, 0}, {1.2f, 1.2f}, {1, 1, 1, 1});
    add_sprite(d, "piece_red", {-1.6f, -2.7f, 0}, {1.2f, 1.2f}, {1, 1, 1, 1});
    add_sprite(d, "no-such-picture", {2, 2, 0}, {2, 2}, {0.2f, 0.8f, 0.4f, 0.6f});
    add_dice(d, glm::translate(eng::Mat4(1), Vec3(1.5f, -1.5f, -1)), 1.6f);
    add_sprite(d, "rays", {-1, 3.5f, 0}, {4, 4}, {1, 0.85f, 0.35f, 0.5f});
    // Rotating after the translation already in the matrix turns the picture about its own centre
    // and not about the world's origin.
    d.sprites.back().world = glm::rotate(d.sprites.back().world, 0.2f, Vec3(0, 0, 1));
    d.ui.push_back(ui(DrawList::Ui::Picture, {60, 700}, {260, 780}, {0.9f, 0.6f, 0.1f, 1}));
    DrawList::Ui label = ui(DrawList::Ui::Label, {40, 820}, {500, 900}, {1, 1, 1, 1});
    label.text = "Score 42";
    label.font_size = 48;
    label.bold = true;
    d.ui.push_back(label);
    DrawList::Ui bar = ui(DrawList::Ui::Picture, {40, 100}, {500, 160}, {0, 0.8f, 0, 1});
    bar.fill = 0.5f;
    d.ui.push_back(bar);
    return d;
  };
  // Finds a sprite's place in the drawing order, which is not its index: with the dice entry in
  // front, sprite 2 stands at position 3. The sprite must be in the order, since callers erase or
  // swap the result without comparing it to end().
  auto order_of = [](DrawList& d, int sprite) {
    return std::find_if(d.order.begin(), d.order.end(), [&](const DrawList::Item& it) {
      return it.kind == DrawList::Item::SpriteItem && it.index == sprite;
    });
  };
  struct Change {
    const char* what;
    std::function<void(DrawList&)> apply;
  };
  // Some entries capture order_of and ui by reference, so the table must not outlive this
  // function. Each change is applied to a fresh first() and does not build on the one before.
  const Change changes[] = {
      {"a piece moves", [](DrawList& d) { d.sprites[1].world = glm::translate(eng::Mat4(1), Vec3(0.5f, 1, 0)); }},
      {"a piece turns a little",
       [](DrawList& d) { d.sprites[1].world = glm::rotate(d.sprites[1].world, 0.3f, Vec3(0, 0, 1)); }},
      {"a piece goes", [&](DrawList& d) { d.order.erase(order_of(d, 2)); }},
      {"the rays turn", [](DrawList& d) { d.sprites[4].world = glm::rotate(d.sprites[4].world, 0.15f, Vec3(0, 0, 1)); }},
      {"a piece comes on top", [](DrawList& d) { add_sprite(d, "piece_green", {-1.8f, -2.9f, 0}, {1.2f, 1.2f}, {1, 1, 1, 1}); }},
      {"two overlapping pieces swap", [&](DrawList& d) { std::iter_swap(order_of(d, 1), order_of(d, 2)); }},
      {"a picture fades", [](DrawList& d) { d.sprites[3].colour.a = 0.3f; }},
      {"the dice turns",
       [](DrawList& d) { d.dice[0].world = glm::rotate(d.dice[0].world, 0.7f, glm::normalize(Vec3(1, 1, 0))); }},
      {"a spark flies",
       [](DrawList& d) {
         // Index 0 is right because first() holds no sparks.
         d.sparks.push_back({{-1.8f, -2.8f, -0.5f}, {1, 0.9f, 0.4f, 1}, 0.4f});
         d.order.push_back({DrawList::Item::SparkItem, 0});
       }},
      {"a button darkens while pressed", [](DrawList& d) { d.ui[0].colour = {0.5f, 0.3f, 0.05f, 1}; }},
      {"a label's text changes", [](DrawList& d) { d.ui[1].text = "Score 43"; }},
      {"a bar fills", [](DrawList& d) { d.ui[2].fill = 0.8f; }},
      {"a dialog opens",
       [&](DrawList& d) {
         // Interface items are drawn in list order: the dimming sheet over the whole screen, then
         // the box, then its text.
         d.ui.push_back(ui(DrawList::Ui::Picture, {0, 0}, {540, 960}, {0, 0, 0, 0.6f}));
         d.ui.push_back(ui(DrawList::Ui::Picture, {90, 380}, {450, 620}, {0.95f, 0.95f, 0.95f, 1}));
         DrawList::Ui text = ui(DrawList::Ui::Label, {90, 460}, {450, 540}, {0.1f, 0.1f, 0.1f, 1});
         text.text = "Leave the game?";
         text.font_size = 30;
         d.ui.push_back(text);
       }},
      {"the advert strip shows", [](DrawList& d) { d.banner = true; }},
      {"the background changes", [](DrawList& d) { d.background = {0.3f, 0.1f, 0.1f, 1}; }},
  };
  // The largest difference of any channel of any pixel.
  auto difference = [](const Image& a, const Image& b) {
    // 256 is more than two 8-bit channels can differ by, so pictures of unequal size or without
    // pixels fail the checks for a difference of at most 1.
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 256;
    int most = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) most = std::max(most, std::abs(a.rgb[i] - b.rgb[i]));
    return most;
  };
  // A new backend for each call has no kept frame, so this is the full drawing to compare with. It
  // writes to its own file, apart from the one shoot uses.
  auto afresh = [&](const DrawList& d) {
    eng::DesktopOptions o;
    o.offscreen = true;
    eng::DesktopBackend fresh(o);
    fresh.draw(d);
    fs::path file = dir_ / "fresh.png";
    EXPECT_TRUE(fresh.capture(file.string()));
    return read_png(file);
  };
  const Image from_nothing = afresh(first());
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    DrawList a = first(), b = first();
    c.apply(b);
    // The first list has to be on backend_ before the changed one, or there would be no kept frame
    // to draw over. The last shoot(a) in this loop then tests the return, where what the change
    // added must be wiped out again.
    shoot(a);
    Image over = shoot(b);
    Image fresh = afresh(b);
    // Without this check a change that draws nothing would pass the comparison below. The
    // allowance of 1 there covers rounding in blending.
    EXPECT_GT(difference(over, from_nothing), 8) << "the change shows";
    EXPECT_LE(difference(over, fresh), 1);
    EXPECT_LE(difference(shoot(a), from_nothing), 1) << "and goes again";
  }
}

// Turned, tinted pictures blended in two steps come out exactly as the renderer blends them:
// any angle, tint, size and place, cut by the screen's edges, over other pictures, and over a
// kept frame where only they changed.
TEST_F(DesktopOffscreen, TurnedPicturesComeOutAsTheRendererDrawsThem) {
  struct Turn {
    const char* image;
    Vec3 at;
    float size, angle;
    Rgba tint;
  };
  const Turn turns[] = {
      {"rays", {0, 2, 0.5f}, 4.f, 0.37f, {1, 0.85f, 0.35f, 0.35f}},
      {"rays", {-2.6f, 4.6f, 0.4f}, 3.f, 1.91f, {1, 1, 1, 1}},          // past the top-left corner
      {"rays", {2.4f, -4.2f, 0.3f}, 9.f, -0.83f, {0.2f, 0.9f, 0.5f, 0.8f}},  // larger than the screen is wide
      {"piece_red", {0.4f, -1, 0.2f}, 1.5f, 2.71f, {1, 1, 1, 0.6f}},
      {"burst", {-1, -2.5f, 0.1f}, 2.2f, 0.05f, {0.9f, 0.4f, 1, 1}},
  };
  // The same extra turn goes to all the pictures while the plate beneath and the panel above stay
  // put. From one call to the next only the turned pictures differ, which lets backend_ redraw
  // over its kept frame.
  auto list = [&](float turn) {
    DrawList d = empty_list();
    add_sprite(d, "board_plate", {0, 0, 1}, {5, 5}, {1, 1, 1, 1});
    for (const Turn& t : turns) {
      add_sprite(d, t.image, t.at, {t.size, t.size}, t.tint);
      d.sprites.back().world = glm::rotate(d.sprites.back().world, t.angle + turn, Vec3(0, 0, 1));
    }
    d.ui.push_back(ui_item(DrawList::Ui::Picture, {60, 300}, {480, 420}, {0.15f, 0.18f, 0.25f, 1}, 16));
    return d;
  };
  eng::DesktopOptions o;
  o.offscreen = true;
  // Switches the two-step blending off for the reference backend, so its pictures are blended by
  // the renderer itself.
  o.two_step_blend = false;
  eng::DesktopBackend plain(o);
  auto by_renderer = [&](const DrawList& d) {
    plain.draw(d);
    fs::path file = dir_ / "plain.png";
    EXPECT_TRUE(plain.capture(file.string()));
    return read_png(file);
  };
  auto differing = [](const Image& a, const Image& b) {
    // A negative count for pictures that cannot be compared fails both uses below, the one that
    // wants 0 and the one that wants more than 1000. Otherwise the count is of differing colour
    // bytes, not pixels.
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i];
    return n;
  };
  // The first turn is drawn from nothing and the later ones over the previous frame, so both ways
  // of drawing are compared.
  for (float turn : {0.f, 0.011f, 0.5236f, 1.3f, 3.9f}) {
    SCOPED_TRACE(turn);
    const DrawList d = list(turn);
    const Image mine = shoot(d), theirs = by_renderer(d);
    EXPECT_EQ(differing(mine, theirs), 0);
    // Guards the equality above against passing when neither backend turns anything: a further 0.2
    // radians must change many bytes.
    EXPECT_GT(differing(mine, by_renderer(list(turn + 0.2f))), 1000) << "the pictures do turn";
  }
}

// Each value turned toward the camera reads with its number of pips.
TEST_F(DesktopOffscreen, DiceShowsTheValueFacingTheCamera) {
  // Gives the shortest rotation that brings a face normal to (0, 0, -1), the side facing the
  // camera. For (1, 0, 0) the dot product is 0 and the cross product (0, 1, 0), so it is a quarter
  // turn about y. When the normal is parallel or opposite to the target the cross product vanishes
  // and cannot be normalised, hence the two early returns: no turn, or a half turn about y.
  auto toward_camera = [](Vec3 n) {
    Vec3 to{0, 0, -1};
    float c = glm::dot(n, to);
    if (c > 0.999f) return eng::Quat(1, 0, 0, 0);
    if (c < -0.999f) return glm::angleAxis(static_cast<float>(M_PI), Vec3(0, 1, 0));
    return glm::angleAxis(std::acos(c), glm::normalize(glm::cross(n, to)));
  };
  // Counts dark pixels around the middle of a dice 4 units or 384 pixels wide. The window reaches
  // 170 pixels each way, inside the 192 to the edge of the face; it must not go past that, because
  // the background is itself darker than 100 and would count as pips. The second value tells
  // whether the very centre is dark.
  auto dark_pixels = [&](int value) {
    DrawList d = empty_list();
    add_dice(d, glm::mat4_cast(toward_camera(eng::DiceMesh::standard_faces()[static_cast<std::size_t>(value - 1)])), 4.f);
    Image img = shoot(d);
    int dark = 0;
    for (int x = 270 - 170; x < 270 + 170; ++x)
      for (int y = 480 - 170; y < 480 + 170; ++y) dark += img.luma({x, y}) < 100;
    return std::make_pair(dark, img.luma({270, 480}) < 100);
  };
  auto [one, centre_one] = dark_pixels(1);
  // The area of the single pip is the unit for the other faces, so it has to be a real pip before
  // it is divided by.
  ASSERT_GT(one, 100);
  EXPECT_TRUE(centre_one);
  for (int v = 2; v <= 6; ++v) {
    SCOPED_TRACE(v);
    auto [dark, centre] = dark_pixels(v);
    // The pips are alike in size, so dark area divided by one pip's area gives their number:
    // anywhere between 2.5 and 3.5 times counts as three. Odd values have a pip in the centre,
    // even ones do not.
    EXPECT_EQ(std::lround(static_cast<double>(dark) / one), v);
    EXPECT_EQ(centre, v % 2 == 1);
  }
}

// Takes the positions from the shared rectangle helpers instead of fixed numbers, so the drawn
// advert and the areas those helpers report cannot drift apart unnoticed.
TEST_F(DesktopOffscreen, AdvertPicturesSitWhereTheHelpersSay) {
  DrawList d = empty_list();
  d.banner = true;
  d.interstitial = true;
  Image img = shoot(d);
  ASSERT_FALSE(img.rgb.empty());
  Vec2 screen{540, 960};
  eng::Rect2 close = eng::interstitial_close_rect(screen), card = eng::interstitial_card_rect(screen);
  EXPECT_TRUE(card.contains(close.min) && card.contains(close.max));
  // Samples 6 pixels to each side of the button's left edge at mid height, which pins that edge to
  // within a few pixels.
  float mid = (close.min.y + close.max.y) * 0.5f;
  EXPECT_LT(img.luma({close.min.x + 6, mid}), 80) << "the dark close button";
  EXPECT_GT(img.luma({close.min.x - 6, mid}), 230) << "the light card beside it";
  // Halfway between the screen's left edge and the card. The plain background is about 46 here, so
  // a value under 40 shows that it was dimmed.
  EXPECT_LT(img.luma({card.min.x * 0.5f, 480}), 40) << "the dimmed game around the card";
}

// The first capture must come before any draw, as it tests a backend with no frame yet. The next
// two fail for the place alone: a directory that is not created on demand, and an empty path.
TEST_F(DesktopOffscreen, CaptureNeedsAFrameAndAWritablePlace) {
  EXPECT_FALSE(backend_->capture((dir_ / "none.png").string()));
  backend_->draw(empty_list());
  EXPECT_FALSE(backend_->capture((dir_ / "missing" / "frame.png").string()));
  EXPECT_FALSE(backend_->capture(""));
  EXPECT_TRUE(backend_->capture((dir_ / "frame.png").string()));
  // Offscreen, frames advance by a fixed sixtieth of a second, which keeps results independent of
  // the machine's speed.
  EXPECT_DOUBLE_EQ(backend_->next_frame(), 1.0 / 60.0);
}

TEST_F(DesktopOffscreen, SoundSourcesRestartAndStop) {
  if (!backend_->audio_ready()) GTEST_SKIP() << "no audio device, not even the dummy one";
  // Three seconds of sound, long enough to be still playing when the next line asks.
  eng::SoundClip tone{"tone", 22050, std::vector<float>(22050 * 3)};
  for (std::size_t i = 0; i < tone.samples.size(); ++i) tone.samples[i] = 0.2f * std::sin(i * 0.05f);
  backend_->sound({eng::SoundEvent::Play, "dice", "tone", 0}, &tone);
  EXPECT_TRUE(backend_->playing("dice"));
  backend_->sound({eng::SoundEvent::PlayOnce, "dice", "tone", 0}, &tone);
  // One Stop ends the source after both Play and PlayOnce were sent to it, so the second sound
  // leaves nothing behind that keeps playing.
  backend_->sound({eng::SoundEvent::Stop, "dice", "", 0}, nullptr);
  EXPECT_FALSE(backend_->playing("dice"));
  backend_->sound({eng::SoundEvent::Play, "dice", "tone", 0}, nullptr);  // nothing to play
  EXPECT_FALSE(backend_->playing("dice"));
  // A sample rate of 0 and a sample that is not a number: such a clip must leave its source
  // silent. Stopping a source that was not played is likewise accepted without effect.
  eng::SoundClip bad{"bad", 0, {0.5f, NAN}};
  backend_->sound({eng::SoundEvent::Play, "piece", "bad", 0}, &bad);
  EXPECT_FALSE(backend_->playing("piece"));
  backend_->sound({eng::SoundEvent::Stop, "never-played", "", 0}, nullptr);
  EXPECT_FALSE(backend_->playing("never-played"));
}

// Window events reach the world as its input, with pixels turned y up.
TEST_F(DesktopOffscreen, PollHandsEventsToTheWorld) {
  // Records pause and focus calls in the order they arrive, so one comparison checks their number,
  // kind and sequence.
  struct Notes : eng::Script {
    std::vector<std::string> seen;
    void app_paused(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void app_focused(bool f) override { seen.push_back(f ? "focus" : "blur"); }
  };
  eng::World world(*backend_);
  auto& canvas = world.make("canvas");
  canvas.add<eng::Canvas>();
  auto& corner = world.make("corner", &canvas);  // the top-left 100 x 100 pixels
  corner.add<eng::UiRect>(Vec2(0, 1), Vec2(0, 1), Vec2(0, -100), Vec2(100, 0));
  int clicks = 0;
  corner.add<eng::UiButton>().clicked.add([&] { ++clicks; });
  Notes& notes = world.make("notes").add<Notes>();
  // The button needs its laid-out rectangle before a press can be tested against it.
  world.layout_ui();
  world.run_frame();

  // The lambda returns nothing because ASSERT_EQ leaves by a plain return, and that leaves the
  // lambda alone, not the test. SDL copies the event, so passing a local one is fine.
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  auto mouse = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;  // window pixels, y down
    e.button.y = y;
    push(e);
  };
  auto window = [&](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
  };
  // Creating the backend can leave events of its own in SDL's queue; they are dropped so that the
  // world sees just the ones pushed here.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // Window y 910 is 50 from the bottom with y up. Taken without the flip, 910 would fall within
  // the button's 860 to 960 and count as a click, so this press proves the direction.
  mouse(SDL_MOUSEBUTTONDOWN, 50, 910);  // the bottom left: not the button
  mouse(SDL_MOUSEBUTTONUP, 50, 910);
  backend_->poll(world);
  world.run_frame();
  EXPECT_EQ(clicks, 0);
  mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
  mouse(SDL_MOUSEBUTTONUP, 50, 50);
  // Polling hands the events over and the frame after it acts on them, so the click count is read
  // after both.
  backend_->poll(world);
  world.run_frame();
  EXPECT_EQ(clicks, 1);

  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_MINIMIZED);  // told once
  window(SDL_WINDOWEVENT_RESTORED);
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  push(key);
  backend_->poll(world);
  world.run_frame();
  EXPECT_EQ(notes.seen, (std::vector<std::string>{"pause", "resume", "blur", "focus"}));
  EXPECT_TRUE(world.keys().back_went_down());
  // Escape counts as the back key and does not by itself ask the program to quit; the quit event
  // below does.
  EXPECT_FALSE(world.device().quit_requested());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  backend_->poll(world);
  EXPECT_TRUE(world.device().quit_requested());
}

// A minimised (or hidden) window draws nothing until it is shown again; a capture
// still has the last frame.
TEST_F(DesktopOffscreen, MinimisedWindowStopsDrawing) {
  eng::World world(*backend_);
  // Pushes one window event and polls at once, so the backend has taken it in before the next
  // draw.
  auto window = [&](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    backend_->poll(world);
  };
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  DrawList d = empty_list();
  backend_->draw(d);
  EXPECT_EQ(backend_->presented(), 1u);
  // The number of frames expected to have reached the window. It stays put while the window is
  // away and grows by one with each return.
  std::uint64_t shown = 1;
  const std::pair<Uint8, Uint8> ways[] = {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                                          {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                                          {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED}};
  for (auto [away, back] : ways) {
    window(away);
    backend_->draw(d);
    backend_->draw(d);
    EXPECT_EQ(backend_->presented(), shown) << int(away);
    EXPECT_TRUE(backend_->capture((dir_ / "away.png").string()));
    window(SDL_WINDOWEVENT_FOCUS_LOST);  // other notices leave it away
    backend_->draw(d);
    EXPECT_EQ(backend_->presented(), shown) << int(away);
    window(back);
    backend_->draw(d);
    EXPECT_EQ(backend_->presented(), ++shown) << int(back);
  }
}

// F11 switches a window to full screen and back (a window of the dummy video driver,
// which has no screen of its own to show it on).
TEST(DesktopWindow, F11SwitchesFullScreen) {
  // The final 1 replaces a driver named in the environment, so this test does not open a window on
  // a real screen.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  eng::DesktopOptions o;
  o.audio = false;
  o.vsync = false;
  std::unique_ptr<eng::DesktopBackend> b;
  // Where no window can be made at all, the test is skipped rather than failed.
  try {
    b = std::make_unique<eng::DesktopBackend>(o);
  } catch (const std::exception& e) {
    GTEST_SKIP() << e.what();
  }
  eng::World world(*b);
  auto f11 = [&] {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    b->poll(world);
  };
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  EXPECT_FALSE(b->full_screen());
  f11();
  EXPECT_TRUE(b->full_screen());
  f11();
  EXPECT_FALSE(b->full_screen());
}

// A picture as large as a big screen's board, turned, comes out whole: the software
// renderer's triangles of a large texture are kept small enough for its arithmetic.
TEST(DesktopOffscreenLarge, DrawsALargeTurnedPictureWhole) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  eng::DesktopOptions o;
  o.offscreen = true;
  o.audio = false;
  o.width = 2160;
  o.height = 3840;
  eng::DesktopBackend backend(o);
  DrawList d;
  // The list's screen has to match the backend's size, since the test works out its sample points
  // from these numbers.
  d.screen = {2160, 3840};
  d.half_height = 5;
  d.background = {0.1f, 0.2f, 0.3f, 1};
  // 4.2 world units: about 1600 pixels a side, turned by 30 degrees.
  eng::Mat4 m = glm::rotate(eng::Mat4(1), glm::radians(30.f), Vec3(0, 0, 1));
  d.sprites.push_back({"no-such-picture", m, {4.2f, 4.2f}, {1, 0, 0, 1}});
  d.order.push_back({DrawList::Item::SpriteItem, 0});
  backend.draw(d);
  const fs::path file = fs::temp_directory_path() / ("ludo-large-" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(backend.capture(file.string()));
  Image img = read_png(file);
  // Removed before the size checks, which would leave the test early and the file behind.
  std::error_code ec;
  fs::remove(file, ec);
  ASSERT_EQ(img.w, 2160);
  ASSERT_EQ(img.h, 3840);
  // Red along both diagonals of the turned square, the background beyond its corners.
  const Vec2 mid{1080, 1920};
  const float ppu = 3840.f / 10.f;
  for (float k : {-0.6f, -0.3f, 0.f, 0.3f, 0.6f})
    for (float deg : {30.f, 120.f}) {
      // The farthest sample is 0.6 x 2.1 x 1.41421 x 384, about 684 pixels from the centre, while
      // the sides are about 806 away. All samples therefore lie inside the square, spread across
      // it so that a lost triangle would show.
      const float a = glm::radians(deg + 45.f), r = k * 2.1f * 1.41421f * ppu;
      EXPECT_TRUE(near(img.at(mid + Vec2(std::cos(a), -std::sin(a)) * r), {1, 0, 0, 1}, 8)) << k << " " << deg;
    }
  EXPECT_TRUE(near(img.at({40, 40}), d.background));
  EXPECT_TRUE(near(img.at({2120, 3800}), d.background));
}

// The scale is the smaller of the width and height ratios, and the rest is split into two equal
// bars. For 1000 x 960 the ratios are 1.85 and 1, so the scale is 1 and each side bar is (1000 -
// 540) / 2 = 230. Drawable y runs down and screen y runs up: in the 540 x 2000 case pixel row 1000
// is 480 below the top bar, which is 960 - 480 = 480.
TEST(DesktopLetterbox, MapsDrawablePixelsToTheLogicalScreen) {
  struct Case { Vec2 drawable; float scale; Vec2 origin; Vec2 px; bool inside; Vec2 screen; };
  const Case cases[] = {
      {{1080, 1920}, 2, {0, 0}, {0, 0}, true, {0, 960}},            // high density, no bars
      {{1080, 1920}, 2, {0, 0}, {1080, 1920}, true, {540, 0}},
      {{1000, 960}, 1, {230, 0}, {500, 480}, true, {270, 480}},     // bars left and right
      {{1000, 960}, 1, {230, 0}, {229, 480}, false, {}},
      {{540, 2000}, 1, {0, 520}, {100, 519}, false, {}},            // bars above and below
      {{540, 2000}, 1, {0, 520}, {100, 1000}, true, {100, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drawable.x << "x" << c.drawable.y << " at " << c.px.x << "," << c.px.y);
    eng::Letterbox b = eng::Letterbox::fit({540, 960}, c.drawable);
    EXPECT_FLOAT_EQ(b.scale, c.scale);
    EXPECT_EQ(b.origin, c.origin);
    auto p = b.to_screen(c.px);
    // A pixel on a bar has no screen position, so the result is empty and the expected screen
    // value of that case is not read.
    ASSERT_EQ(p.has_value(), c.inside);
    if (p) {
      EXPECT_NEAR(p->x, c.screen.x, 1e-3);
      EXPECT_NEAR(p->y, c.screen.y, 1e-3);
      // Mapping back must return the starting pixel, which ties the two directions together.
      Vec2 back = b.to_drawable(*p);
      EXPECT_NEAR(back.x, c.px.x, 1e-3);
      EXPECT_NEAR(back.y, c.px.y, 1e-3);
    }
  }
  eng::Letterbox b = eng::Letterbox::fit({540, 960}, {1000, 960});
  // This pixel is in the left bar and above the drawable, so it is out in both directions and
  // lands on the nearest corner, the top left.
  EXPECT_EQ(b.to_screen_clamped({0, -50}), Vec2(0, 960));
}

}  // namespace

#endif  // LUDO_HAVE_DESKTOP
