// Pieces on one spot, as drawn over whole autoplayed matches on every board at 540x960: each
// piece stands clear of the others there, or a badge under the spot names each colour there
// with its count.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "eng/world.hpp"
#include "scenes/kit/palette.hpp"
#include "harness.hpp"
#include "scenes/catalogue.hpp"
#include "turn/ludomanager.hpp"
#include "turn/piece_base.hpp"

namespace {

using eng::Vec2;
using eng::Vec3;
using ludo::Colour;


struct Drawn {
  Vec3 at;
  float width;
};
Drawn drawn(const eng::Node& piece) {
  const eng::Node* z = ludo::tree::sprite_root(piece);
  const auto* s = z->find<eng::SpriteView>();
  return {z->position(), s->size.x * std::abs(z->lossy_scale().x)};
}

// The colour counts that the badges shown now tell, each with the screen x of its middle.
std::vector<std::pair<float, std::map<Colour, int>>> badges(eng::World& w, const std::vector<Colour>& colours) {
  std::vector<std::pair<float, std::map<Colour, int>>> out;
  for (int i = 0;; ++i) {
    eng::Node* b = w.find("crowd badge " + std::to_string(i));
    if (!b) break;
    if (!b->is_active()) continue;
    std::map<Colour, int> told;
    for (eng::Node* mark : b->children()) {
      if (!mark->is_active()) continue;
      const std::string& image = mark->find<eng::UiPicture>()->image;
      for (Colour c : colours)
        if (image == ludo::ui::look(c).shape) told[c] = std::stoi(mark->child(0)->find<eng::UiLabel>()->text());
    }
    out.push_back({b->position().x, told});
  }
  return out;
}

TEST(CrowdPictures, EveryPieceOnASpotIsSeenOverWholeMatches) {
  struct Case {
    const char* scene;
    int players;
  };
  const Case cases[] = {{"ludo", 4},     {"ludon", 4},   {"ludos", 4}, {"ludosh", 4},
                        {"ludogol2", 4}, {"ludogol", 6}, {"snk", 6}};
  int told_crowds = 0;
  for (const Case& c : cases)
    for (std::uint64_t seed : {3u, 11u}) {
      boardfx::DrawnMatch match(c.scene, c.players, seed);
      eng::World& w = match.world;
      std::vector<Colour> colours(ludo::kAllColours.begin(), ludo::kAllColours.begin() + (c.players > 4 ? 6 : 4));
      for (int f = 0; f < 60 * 90; ++f) {
        match.frame(f % 6 == 0);  // looked at every tenth of a second
        if (f % 6) continue;
        auto* m = ludo::ludomanager::ludoinstance(w).get();
        ASSERT_NE(m, nullptr);
        // Pieces by the spot they stand on.
        std::vector<std::pair<Vec3, std::vector<std::pair<Colour, eng::Node*>>>> spots;
        for (Colour col : colours)
          for (auto& ref : m->list(col)) {
            eng::Node* p = ref.get();
            if (!p || !p->is_active() || p->find<ludo::PieceBase>()->amichose) continue;  // on its way
            auto it = std::find_if(spots.begin(), spots.end(),
                                   [&](const auto& s) { return ludo::same_position(s.first, p->position()); });
            if (it == spots.end()) {
              spots.push_back({p->position(), {}});
              it = spots.end() - 1;
            }
            it->second.push_back({col, p});
          }
        const auto shown = badges(w, colours);
        for (const auto& [spot, members] : spots) {
          if (members.size() < 2) continue;
          bool all_clear = true;
          std::map<Colour, int> there;
          for (std::size_t a = 0; a < members.size(); ++a) {
            ++there[members[a].first];
            for (std::size_t b = a + 1; b < members.size(); ++b) {
              const Drawn da = drawn(*members[a].second), db = drawn(*members[b].second);
              all_clear &= glm::length(Vec2(da.at) - Vec2(db.at)) >= 0.55f * std::min(da.width, db.width);
            }
          }
          if (all_clear) continue;
          const float x = w.main_camera()->to_screen(spot).x;
          const bool told = std::any_of(shown.begin(), shown.end(), [&](const auto& b) {
            return std::abs(b.first - x) < 2.f && b.second == there;
          });
          told_crowds += told;
          ASSERT_TRUE(told) << c.scene << " seed " << seed << " frame " << f << ": " << members.size()
                            << " pieces hide each other at " << spot.x << "," << spot.y << " with no badge telling them";
        }
      }
    }
  EXPECT_GT(told_crowds, 0) << "no crowd in any match: the check saw nothing";
}

}  // namespace
