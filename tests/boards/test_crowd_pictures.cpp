// Boards drawn offscreen: two, three and four pieces of different colours resting on one
// square, each still showing its colour; the six-colour kill tally with two-character
// scores; the remaining-steps labels at home; each board's dark look. The pictures are kept
// in the build folder (crowd_shots/) for a look by eye.
#ifdef LUDO_HAVE_DESKTOP

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "eng/desktop/desktop_backend.hpp"
#include "eng/node.hpp"
#include "eng/view.hpp"
#include "eng/world.hpp"
#include "png_pixels.hpp"
#include "scenes/boards/kit.hpp"
#include "scenes/catalogue.hpp"
#include "eng/ui.hpp"
#include "turn/ludomanager.hpp"
#include "turn/piece_base.hpp"

namespace {

namespace fs = std::filesystem;
using eng::Vec2;
using eng::Vec3;
using ludo::Colour;

// One board scene drawn offscreen at a screen size.
struct Drawn {
  std::unique_ptr<eng::DesktopBackend> backend;
  std::unique_ptr<eng::World> world;
  ludo::GameHooks hooks;

  Drawn(const std::string& scene, int w, int h, int players) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::DesktopOptions o;
    o.offscreen = true;
    o.audio = false;
    o.width = w;
    o.height = h;
    backend = std::make_unique<eng::DesktopBackend>(o);
    world = std::make_unique<eng::World>(*backend);
    ludo::register_scenes(*world, hooks);
    world->settings().set("plyr", players);
    world->open_scene(scene);
    for (int i = 0; i < 3; ++i) world->run_frame(1.0 / 60, 0);  // no physics step: nothing moves
  }
  ludo::ludomanager& mgr() { return *ludo::ludomanager::ludoinstance(*world).get(); }
  eng::Node& piece(const std::string& name) const { return *world->find(name); }
  Vec2 px(Vec3 p) const {
    Vec3 s = world->main_camera()->to_screen(p);
    return {s.x, s.y};
  }
  testpng::Pixels shot(const std::string& name) const {
    fs::path dir = fs::path(LUDO_BINARY_DIR) / "crowd_shots";
    fs::create_directories(dir);
    fs::path file = dir / (name + ".png");
    EXPECT_TRUE(backend->capture(file.string()));
    return testpng::read_png(file);
  }
};

// Puts pieces onto a square as resting pieces get there: standing on it, then its children.
void rest(Drawn& d, eng::Node& square, const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    eng::Node& p = d.piece(n);
    p.set_position(square.position());
    p.set_parent(&square);
  }
  d.world->run_frame(1.0 / 60, 0);
}

// Pixels near `at` (within `radius` pixels) whose hue is colour c's.
bool hue_of(const unsigned char* p, Colour c) {
  const int r = p[0], g = p[1], b = p[2];
  switch (c) {
    case Colour::Blue: return b > r + 60 && b > g + 30;
    case Colour::Red: return r > g + 80 && r > b + 80 && g < 120;
    case Colour::Green: return g > r + 50 && g > b + 15;
    case Colour::Yellow: return r > b + 100 && g > b + 90 && std::abs(r - g) < 50;
    default: return false;
  }
}
struct Box {
  Vec2 lo, hi;
};
// Pixels near `at` whose hue is c's, leaving out those under `skip` (what the board lays over
// the spot, such as a badge that tells the crowd).
int hue_pixels(const testpng::Pixels& img, Vec2 at, float radius, Colour c, const std::vector<Box>& skip = {}) {
  int n = 0;
  for (int y = int(at.y - radius); y <= int(at.y + radius); ++y)
    for (int x = int(at.x - radius); x <= int(at.x + radius); ++x) {
      const Vec2 p{float(x), float(y)};
      if (std::any_of(skip.begin(), skip.end(),
                      [&](const Box& b) { return p.x >= b.lo.x && p.x <= b.hi.x && p.y >= b.lo.y && p.y <= b.hi.y; }))
        continue;
      if (x >= 0 && y >= 0 && x < img.w && y < img.h && hue_of(img.px(p), c)) ++n;
    }
  return n;
}

struct Size {
  int w, h;
};

struct Crowd {
  const char* scene;
  int players;
  int index;  // a square of blue's path that other colours rest on too
  int w = 540, h = 960;
};

class CrowdPicture : public ::testing::TestWithParam<Crowd> {};

// Red, green, yellow and blue pieces come to rest on one square in turn. What each shows of
// its own hue near the square (beyond what the bare board shows there) is compared with what
// it shows alone on that square: each keeps at least a third of it with up to four there.
TEST_P(CrowdPicture, EveryPieceOnACrowdedSquareShowsItsColour) {
  const Crowd crowd = GetParam();
  const std::vector<std::string> names{"r1", "g1", "y1", "b1"};
  const std::vector<Colour> colours{Colour::Red, Colour::Green, Colour::Yellow, Colour::Blue};
  const std::string tag = std::string(crowd.scene) + "-" + std::to_string(crowd.w);
  Drawn d(crowd.scene, crowd.w, crowd.h, crowd.players);
  eng::Node* sq = d.mgr().ggb[static_cast<std::size_t>(crowd.index)].get();
  ASSERT_NE(sq, nullptr);
  const Vec2 at = d.px(sq->position());
  const float radius = d.px(sq->position() + Vec3(0.6f, 0, 0)).x - at.x;
  {  // where the square lies in the pictures (y down), for a look by eye
    std::ofstream where(fs::path(LUDO_BINARY_DIR) / "crowd_shots" / (tag + ".where"));
    where << int(at.x) << " " << crowd.h - int(at.y) << " " << int(radius) << "\n";
  }
  auto count = [&](const testpng::Pixels& img, std::size_t i) { return hue_pixels(img, at, radius, colours[i]); };
  std::vector<int> bare, alone;
  const testpng::Pixels bare_img = d.shot(tag + "-0");
  for (std::size_t i = 0; i < names.size(); ++i) bare.push_back(count(bare_img, i));
  for (std::size_t i = 0; i < names.size(); ++i) {
    eng::Node& p = d.piece(names[i]);
    const Vec3 yard = p.position();
    rest(d, *sq, {names[i]});
    alone.push_back(count(d.shot(tag + "-1-" + names[i]), i) - bare[i]);
    EXPECT_GT(alone.back(), 20) << names[i];
    p.set_parent(nullptr);
    p.set_position(yard);
  }
  for (std::size_t n = 1; n <= names.size(); ++n) {
    rest(d, *sq, {names[n - 1]});
    if (n < 2) continue;
    auto img = d.shot(tag + "-" + std::to_string(n));
    // The crowd's badge covers board and pieces alike: what lies under it counts on neither side.
    std::vector<Box> badges;
    for (int b = 0; eng::Node* badge = d.world->find("crowd badge " + std::to_string(b)); ++b)
      if (badge->is_active())
        if (auto* r = badge->find<eng::UiRect>()) badges.push_back({r->screen_min(), r->screen_max()});
    for (std::size_t i = 0; i < n; ++i) {
      const int shown = hue_pixels(img, at, radius, colours[i], badges) - hue_pixels(bare_img, at, radius, colours[i], badges);
      EXPECT_GE(shown * 3, alone[i]) << crowd.scene << " " << n << " pieces: " << names[i] << " shows " << shown
                                     << " of " << alone[i] << " pixels";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, CrowdPicture,
                         ::testing::Values(Crowd{"ludo", 4, 18}, Crowd{"ludon", 4, 10}, Crowd{"ludos", 4, 6},
                                           Crowd{"ludosh", 4, 18}, Crowd{"ludogol2", 4, 12},
                                           Crowd{"ludogol", 6, 20}, Crowd{"snk", 6, 15},
                                           Crowd{"ludo", 4, 18, 1080, 1920}, Crowd{"ludogol", 6, 20, 1080, 1920},
                                           Crowd{"snk", 6, 15, 1080, 1920}),
                         [](const auto& info) { return std::string(info.param.scene) + "_" + std::to_string(info.param.w); });


// Each score of the six-colour kill tally, however wide ("-4"), ends before the next icon.
TEST(TallyPicture, TwoCharacterScoresKeepClearOfTheNextIcon) {
  for (const char* scene : {"ludogol", "snk"}) {
    Drawn d(scene, 540, 960, 6);
    std::vector<eng::UiRect*> icons;
    for (Colour c : ludo::kAllColours)
      for (Colour v : ludo::kAllColours) {
        eng::Ref<eng::UiLabel>* slot = d.mgr().tally(c, v);
        if (!slot || !slot->get()) continue;
        slot->get()->set_text("-4");
        const std::string name = std::string(ludo::letter(c)) + std::string(ludo::letter(v)) + "t";
        icons.push_back(d.world->find(name + " shape")->find<eng::UiRect>());
      }
    ASSERT_EQ(icons.size(), 30u);
    d.world->run_frame(1.0 / 60, 0);
    auto img = d.shot(std::string(scene) + "-tally");
    // Left of each icon that follows a score, the two pixel columns hold no ink of that score.
    int inked = 0;
    for (eng::UiRect* r : icons) {
      const Vec2 lo = r->screen_min(), hi = r->screen_max();
      if (lo.x < 200 && r == icons.front()) continue;
      for (int x = int(lo.x) - 2; x < int(lo.x); ++x)
        for (int y = int(lo.y) - 3; y <= int(hi.y) + 3; ++y) {
          const unsigned char* p = img.px({float(x), float(y)});
          inked += p[0] + p[1] + p[2] < 3 * 110;
        }
    }
    EXPECT_EQ(inked, 0) << scene;
  }
}

// A piece at home has no steps left: its label is not shown over the shared centre.
TEST(StepsLabelPicture, NoLabelForAPieceAtHome) {
  for (const char* scene : {"ludon", "ludos"}) {
    Drawn d(scene, 540, 960, 4);
    eng::Node& p = d.piece("b1");
    auto& pc = *p.find<ludo::PieceBase>();
    auto* label = ludo::tree::steps_label(p)->find<eng::UiLabel>();
    label->set_text("7");
    d.world->run_frame(1.0 / 60, 0);
    EXPECT_TRUE(d.world->find("b1 steps")->active_flag()) << scene;
    pc.cwaypt = ludo::home_index(std::string(scene) == "ludon" ? ludo::BoardSet::S2n : ludo::BoardSet::S2s);
    label->set_text("0");
    d.world->run_frame(1.0 / 60, 0);
    EXPECT_FALSE(d.world->find("b1 steps")->active_flag()) << scene;
  }
}

// The dark look of each board: the surround black, much more of the board dark than in the
// light look (its face), its light squares as light as ever (no veil over the board's colours).
class DarkPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(DarkPicture, DarkensTheBoardAndKeepsItsSquaresLight) {
  const std::string scene = GetParam();
  struct Look {
    double dark = 0;  // the share of the board that is dark
    int light = 0;  // the 97th percentile of brightness on the board
    int corner = 0;
  };
  auto look = [&](bool dark) {
    Drawn d(scene, 540, 960, 4);
    if (dark) {
      d.world->find("look button")->find<eng::UiButton>()->click();
      d.world->run_frame(1.0 / 60, 0);
    }
    auto img = d.shot(scene + (dark ? "-dark" : "-light"));
    auto* board = d.world->find("board")->find<eng::SpriteView>();
    auto bounds = board->world_bounds();
    const Vec2 lo = d.px(bounds.min), hi = d.px(bounds.max);
    std::vector<int> v;
    for (int y = int(lo.y) + 12; y < int(hi.y) - 12; y += 2)
      for (int x = int(lo.x) + 12; x < int(hi.x) - 12; x += 2) {
        if (x < 0 || y < 0 || x >= img.w || y >= img.h) continue;
        const unsigned char* p = img.px({float(x), float(y)});
        v.push_back((p[0] + p[1] + p[2]) / 3);
      }
    Look l;
    for (int b : v) l.dark += b < 80;
    l.dark /= double(std::max<std::size_t>(v.size(), 1));
    std::sort(v.begin(), v.end());
    l.light = v.empty() ? 0 : v[v.size() * 97 / 100];
    const unsigned char* c = img.px({2, 2});  // beside the board
    l.corner = (c[0] + c[1] + c[2]) / 3;
    return l;
  };
  const Look light = look(false), dark = look(true);
  EXPECT_GT(dark.dark, light.dark + 0.08) << scene << ": the board's face stays light";
  EXPECT_GT(dark.light, 225) << scene << ": the light squares are veiled";
  EXPECT_LT(dark.corner, 30) << scene;
}

// One dark look on every board: along the middle of each edge of the board picture its frame is
// the slate of the four-colour plates, with no warm wood or beige left of the light look.
TEST_P(DarkPicture, FrameIsSlateAlongEveryEdge) {
  const std::string scene = GetParam();
  Drawn d(scene, 540, 960, 4);
  d.world->find("look button")->find<eng::UiButton>()->click();
  d.world->run_frame(1.0 / 60, 0);
  auto img = d.shot(scene + "-dark-frame");
  auto bounds = d.world->find("board")->find<eng::SpriteView>()->world_bounds();
  const Vec2 lo = d.px(bounds.min), hi = d.px(bounds.max);
  int warm = 0, seen = 0;
  // Wood and beige: warm greys, neither a colour's strong tone nor its pale tint.
  auto is_warm = [](const unsigned char* p) {
    const int spread = p[0] - p[2], light = (p[0] + p[1] + p[2]) / 3;
    return spread > 20 && spread < 90 && light > 50 && light < 210;
  };
  for (float t : {0.2f, 0.5f, 0.8f}) {
    const Vec2 at_t = lo + (hi - lo) * t;
    for (int i = 2; i <= 8; ++i)
      for (Vec2 at : {Vec2{lo.x + i, at_t.y}, Vec2{hi.x - i, at_t.y}, Vec2{at_t.x, lo.y + i}, Vec2{at_t.x, hi.y - i}}) {
        if (at.x < 0 || at.y < 0 || at.x >= img.w || at.y >= img.h) continue;
        ++seen;
        warm += is_warm(img.px(at));
      }
  }
  EXPECT_GT(seen, 20) << scene;
  EXPECT_EQ(warm, 0) << scene << ": warm frame pixels in the dark look";
}

INSTANTIATE_TEST_SUITE_P(Boards, DarkPicture,
                         ::testing::Values("ludo", "ludon", "ludos", "ludosh", "ludogol2", "ludogol", "snk"));


// Late in a six-player match: four colours have finished, their last pieces arrived as they
// moved (full size on the shared home square). Each finished piece still shows its colour.
TEST(HomePicture, FinishedPiecesShowApartAtHome) {
  for (const char* scene : {"ludogol", "snk"})
    for (Size sz : {Size{540, 960}}) {
      Drawn d(scene, sz.w, sz.h, 6);
      auto& m = d.mgr();
      eng::Node& home = *m.ggb.back();
      const std::vector<Colour> done{Colour::Red, Colour::Green, Colour::Yellow, Colour::Blue};
      for (Colour c : done) {
        for (auto& ref : m.list(c)) {
          eng::Node& p = *ref;
          p.find<ludo::PieceBase>()->cwaypt = static_cast<std::uint8_t>(m.ggb.size() - 1);
          p.set_position(home.position());
          p.child(0)->set_local_position(Vec3(0.f));
          p.child(0)->set_local_scale(1.5f);
        }
        m.finished(c) = true;
      }
      d.world->run_frame(1.0 / 60, 0);
      auto img = d.shot(std::string(scene) + "-homes-" + std::to_string(sz.w));
      // Every finished colour is seen, blue's too with the dice on blue's corner.
      for (Colour c : done)
        for (auto& ref : m.list(c)) {
          const Vec2 at = d.px(ref->child(0)->position());
          const float r = d.px(ref->child(0)->position() + Vec3(0.06f, 0, 0)).x - at.x;
          EXPECT_GT(hue_pixels(img, at, r, c), 4) << scene << " " << ref->name() << " at " << sz.w;
        }
    }
}

}  // namespace

#endif
