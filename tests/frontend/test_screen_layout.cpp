// Every scene lays out whole at every screen size: each interface element that is drawn
// lies on the screen and under the advert strip, and overlaps no other element unless it
// belongs to it: one holds the other; or they are parts of one element laid one wholly
// over the other (a ring under a button's text, a bar over its track); or the one lies
// wholly on a backing strip (a plain panel that lets presses through). A full-screen
// element (a shade, a backdrop) covers what was drawn before it by design: elements are
// compared within the layer it starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "eng/ad_card.hpp"
#include "eng/ui.hpp"
#include "eng/world.hpp"
#include "scenes/catalogue.hpp"
#include "turn/admob.hpp"

namespace {

using eng::Vec2;

struct Element {
  eng::Node* node;
  Vec2 lo, hi;
};

std::string path_of(const eng::Node* n) {
  std::string s = n->name();
  for (const eng::Node* p = n->parent(); p; p = p->parent()) s = p->name() + "/" + s;
  return s;
}

std::ostream& operator<<(std::ostream& os, const Element& e) {
  return os << "\"" << path_of(e.node) << "\" [" << e.lo.x << "," << e.lo.y << " .. " << e.hi.x << "," << e.hi.y << "]";
}

bool drawn(const eng::Node& n) {
  if (auto* p = n.find<eng::UiPicture>(); p && p->enabled() && p->colour().a > 0.f && p->fill() > 0.f) return true;
  auto* l = n.find<eng::UiLabel>();
  return l && l->enabled() && l->colour().a > 0.f && !l->text().empty();
}

bool holds(const eng::Node* a, const eng::Node* b) {
  for (const eng::Node* p = b->parent(); p; p = p->parent())
    if (p == a) return true;
  return false;
}

bool within(const Element& a, const Element& b) {  // a wholly inside b
  return a.lo.x >= b.lo.x - 0.5f && a.lo.y >= b.lo.y - 0.5f && a.hi.x <= b.hi.x + 0.5f && a.hi.y <= b.hi.y + 0.5f;
}

bool backing(const eng::Node& n) {
  auto* r = n.find<eng::UiRect>();
  auto* p = n.find<eng::UiPicture>();
  return r && p && !r->blocks_taps && p->image.empty() && !n.find<eng::UiLabel>();
}

bool belong(const Element& a, const Element& b) {
  if (holds(a.node, b.node) || holds(b.node, a.node)) return true;
  const bool nested = within(a, b) || within(b, a);
  const eng::Node* parent = a.node->parent();
  if (nested && parent == b.node->parent() && parent && parent->find<eng::UiRect>()) return true;
  return (within(a, b) && backing(*b.node)) || (within(b, a) && backing(*a.node));
}

// Interiors meet by more than a pixel each way.
bool overlap(const Element& a, const Element& b) {
  return std::min(a.hi.x, b.hi.x) - std::max(a.lo.x, b.lo.x) > 1.f &&
         std::min(a.hi.y, b.hi.y) - std::max(a.lo.y, b.lo.y) > 1.f;
}

// The drawn elements in drawing order, each layer (from a full-screen element on) apart.
std::vector<std::vector<Element>> layers(eng::World& w) {
  std::vector<std::pair<int, eng::Node*>> canvases;
  for (eng::Node* n : w.roots())
    if (auto* c = n->find<eng::Canvas>(); c && n->is_active() && !n->dying()) canvases.push_back({c->order, n});
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  const Vec2 scr = w.screen();
  std::vector<std::vector<Element>> out(1);
  for (auto& [order, root] : canvases) {
    std::vector<eng::Node*> stack{root};
    while (!stack.empty()) {
      eng::Node* n = stack.back();
      stack.pop_back();
      if (!n->active_flag()) continue;
      if (auto* r = n->find<eng::UiRect>(); r && drawn(*n)) {
        Element e{n, r->screen_min(), r->screen_max()};
        if (e.lo.x <= 0.5f && e.lo.y <= 0.5f && e.hi.x >= scr.x - 0.5f && e.hi.y >= scr.y - 0.5f)
          out.emplace_back();
        else
          out.back().push_back(e);
      }
      for (auto it = n->children().rbegin(); it != n->children().rend(); ++it) stack.push_back(*it);
    }
  }
  return out;
}

struct Case {
  const char* scene;
  Vec2 screen;
  bool terms = true;  // the terms accepted on an earlier run
};

std::string case_name(const Case& c) {
  std::string s = std::string(c.scene) + "_" + std::to_string(static_cast<int>(c.screen.x)) + "x" +
                  std::to_string(static_cast<int>(c.screen.y));
  if (!c.terms) s += "_terms";
  for (char& ch : s)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
}

void PrintTo(const Case& c, std::ostream* os) { *os << case_name(c); }

class ScreenLayout : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenLayout, EveryElementOnScreenAndApart) {
  const Case c = GetParam();
  eng::HeadlessBackend backend;
  backend.screen = c.screen;
  eng::World w{backend};
  ludo::GameHooks hooks;
  ludo::register_scenes(w, hooks);
  w.random().reseed(1);
  w.backend().local_ads().load_seconds = 0.2f;
  w.settings().set(ludo::key::kPlayers, 4);
  if (c.terms) w.settings().set(ludo::key::kTerms, 1);
  // The opening scene makes the persistent state and asks for the banner.
  w.open_scene(ludo::opening_scene());
  w.run_frame(1.0 / 60, 0);
  if (std::string(c.scene) != ludo::opening_scene()) w.request_scene(c.scene);
  for (int i = 0; i < 90; ++i) w.run_frame(1.0 / 60, -1);
  ASSERT_EQ(w.scene_name(), c.scene);

  const Vec2 scr = w.screen();
  const float banner = w.ads().banner_shown() ? eng::banner_rect(scr).min.y : scr.y;
  std::size_t count = 0;
  for (const auto& layer : layers(w)) {
    for (std::size_t i = 0; i < layer.size(); ++i) {
      const Element& e = layer[i];
      ++count;
      EXPECT_TRUE(e.lo.x >= -0.5f && e.lo.y >= -0.5f && e.hi.x <= scr.x + 0.5f && e.hi.y <= banner + 0.5f)
          << "off the screen or under the advert strip: " << e;
      for (std::size_t j = i + 1; j < layer.size(); ++j) {
        const Element& f = layer[j];
        if (!belong(e, f)) {
          EXPECT_FALSE(overlap(e, f)) << e << " overlaps " << f;
        }
      }
    }
  }
  EXPECT_GT(count, 2u);  // the scene has an interface to look at
}

std::vector<Case> cases() {
  const Vec2 sizes[] = {{360, 640}, {540, 960}, {540, 720}, {960, 540}, {1080, 1920}};
  std::vector<Case> out;
  for (const char* s : {"splash", "menu", "ludo", "ludon", "ludos", "ludosh", "ludogol2", "ludogol", "snk", "ludowin",
                        "submenu3", "fekon", "on", "fekludo", "6", "s"})
    for (Vec2 z : sizes) out.push_back({s, z});
  for (Vec2 z : sizes) out.push_back({"menu", z, false});  // the terms dialog over the menu
  return out;
}

INSTANTIATE_TEST_SUITE_P(AllScenes, ScreenLayout, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return case_name(info.param); });

}  // namespace
