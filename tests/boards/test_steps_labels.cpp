// The remaining-steps labels over the pieces, as drawn: over whole autoplayed matches on every
// board, no two labels' texts meet, and a number shared by pieces side by side is shown once
// with their count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/ui.hpp"
#include "eng/world.hpp"
#include "frontend/text_fit.hpp"
#include "harness.hpp"
#include "scenes/catalogue.hpp"

namespace {

using eng::Vec2;


struct TextBox {
  std::string name, text;
  Vec2 lo, hi;
};

// The text rectangles of the steps labels shown now (screen pixels).
std::vector<TextBox> steps_texts(eng::World& w) {
  std::vector<TextBox> out;
  const float k = eng::ui_scale(w.screen());
  std::vector<eng::Node*> twins;
  for (const char* l : {"b", "r", "g", "y", "o", "v"})
    for (int i = 1; i <= 4; ++i)
      if (eng::Node* n = w.find(std::string(l) + std::to_string(i) + " steps")) twins.push_back(n);
  for (eng::Node* n : twins) {
    auto* r = n->find<eng::UiRect>();
    auto* l = n->find<eng::UiLabel>();
    if (!r || !l || !n->is_active() || l->text().empty()) continue;
    const Vec2 mid = (r->screen_min() + r->screen_max()) * 0.5f;
    const Vec2 half{ludo::text_width(l->text(), l->font_size * k, l->bold) * 0.5f, l->font_size * k * 0.5f};
    out.push_back({n->name(), l->text(), mid - half, mid + half});
  }
  return out;
}

bool meet(const TextBox& a, const TextBox& b) {
  return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

TEST(StepsLabels, NeverRunIntoEachOtherOverWholeMatches) {
  struct Case {
    const char* scene;
    int players;
    bool labels;  // the board shows steps labels
  };
  const Case cases[] = {{"ludo", 4, false},    {"ludon", 4, true}, {"ludos", 4, true}, {"ludosh", 4, false},
                        {"ludogol2", 4, false}, {"ludogol", 6, false}, {"snk", 6, false}};
  for (const Case& c : cases)
    for (std::uint64_t seed : {3u, 11u}) {
      boardfx::DrawnMatch match(c.scene, c.players, seed);
      eng::World& w = match.world;
      int seen = 0, shared = 0;
      for (int f = 0; f < 60 * 90; ++f) {
        match.frame(f % 6 == 0);  // looked at every tenth of a second
        if (f % 6) continue;
        const auto boxes = steps_texts(w);
        seen += !boxes.empty();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
          shared += boxes[i].text.find("\xC3\x97") != std::string::npos;
          for (std::size_t j = i + 1; j < boxes.size(); ++j)
            ASSERT_FALSE(meet(boxes[i], boxes[j]))
                << c.scene << " seed " << seed << " frame " << f << ": " << boxes[i].name << " \"" << boxes[i].text
                << "\" and " << boxes[j].name << " \"" << boxes[j].text << "\"";
        }
      }
      if (c.labels) {
        EXPECT_GT(seen, 100) << c.scene;
        EXPECT_GT(shared, 0) << c.scene << ": the yard's four pieces share their number";
      } else {
        EXPECT_EQ(seen, 0) << c.scene;
      }
    }
}

}  // namespace
