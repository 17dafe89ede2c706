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


// Where and how wide a piece is seen, taken from its sprite and not from the piece's own node,
// because pieces sharing a square can be shifted and shrunk inside it.
struct Drawn {
  Vec3 at;
  float width;
};
Drawn drawn(const eng::Node& piece) {
  const eng::Node* z = ludo::tree::sprite_root(piece);
  const auto* s = z->find<eng::SpriteView>();
  // The absolute value keeps the width positive for a mirrored sprite: size 1 at scale -0.5 gives
  // 0.5.
  return {z->position(), s->size.x * std::abs(z->lossy_scale().x)};
}

struct Shown {
  float x;  // the screen x of its middle
  // Holds only colours the badge shows, with no zero entries, so it can be compared directly with
  // a count of the pieces there.
  std::map<Colour, int> told;
  eng::Node* node;
};

// The colour counts that the badges shown now tell.
std::vector<Shown> badges(eng::World& w, const std::vector<Colour>& colours) {
  std::vector<Shown> out;
  // Badges are found by number until a name is missing, so the numbering must have no gaps. An
  // inactive badge is skipped but does not end the search.
  for (int i = 0;; ++i) {
    eng::Node* b = w.find("crowd badge " + std::to_string(i));
    if (!b) break;
    if (!b->is_active()) continue;
    std::map<Colour, int> told;
    for (eng::Node* mark : b->children()) {
      if (!mark->is_active()) continue;
      const std::string& image = mark->find<eng::UiPicture>()->image;
      // A mark tells its colour by its shape picture and its count by the label on its first
      // child. Text that is not a number makes stoi throw, which fails the test.
      for (Colour c : colours)
        if (image == ludo::ui::look(c).shape) told[c] = std::stoi(mark->child(0)->find<eng::UiLabel>()->text());
    }
    out.push_back({b->position().x, told, b});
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
  // Counts looks, not separate crowds: one that rests for a second adds about ten.
  int told_crowds = 0;
  for (const Case& c : cases)
    for (std::uint64_t seed : {3u, 11u}) {
      boardfx::DrawnMatch match(c.scene, c.players, seed);
      eng::World& w = match.world;
      std::vector<Colour> colours(ludo::kAllColours.begin(), ludo::kAllColours.begin() + (c.players > 4 ? 6 : 4));
      // 5400 frames are 90 seconds of play, looked at 900 times. The argument to frame() and the
      // skip below use the same condition and have to change together.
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
            // Positions are floats, so spots are matched with same_position in a plain search
            // instead of serving as map keys.
            auto it = std::find_if(spots.begin(), spots.end(),
                                   [&](const auto& s) { return ludo::same_position(s.first, p->position()); });
            if (it == spots.end()) {
              spots.push_back({p->position(), {}});
              // push_back may move the storage, so the iterator is taken anew.
              it = spots.end() - 1;
            }
            it->second.push_back({col, p});
          }
        const auto shown = badges(w, colours);
        for (const auto& [spot, members] : spots) {
          if (members.size() < 2) continue;
          // One overlapping pair is enough to make the whole spot need a badge, which must then
          // count every piece there, including those standing clear.
          bool all_clear = true;
          std::map<Colour, int> there;
          for (std::size_t a = 0; a < members.size(); ++a) {
            ++there[members[a].first];
            for (std::size_t b = a + 1; b < members.size(); ++b) {
              const Drawn da = drawn(*members[a].second), db = drawn(*members[b].second);
              // Depth is dropped, as only the distance on the board matters. Widths of 0.4 and 0.3
              // need middles at least 0.55 * 0.3 = 0.165 apart.
              all_clear &= glm::length(Vec2(da.at) - Vec2(db.at)) >= 0.55f * std::min(da.width, db.width);
            }
          }
          if (all_clear) continue;
          const eng::Camera& cam = *w.main_camera();
          const float x = cam.to_screen(spot).x;
          const auto badge = std::find_if(shown.begin(), shown.end(), [&](const Shown& b) {
            // The counts must agree in full: two reds and a blue are not told by a badge showing
            // two reds. The 2 pixels allow for rounding in the badge's placing.
            return std::abs(b.x - x) < 2.f && b.told == there;
          });
          const bool told = badge != shown.end();
          told_crowds += told;
          // Being fatal, this also guards the uses of badge below, which would otherwise
          // dereference the end iterator.
          ASSERT_TRUE(told) << c.scene << " seed " << seed << " frame " << f << ": " << members.size()
                            << " pieces hide each other at " << spot.x << "," << spot.y << " with no badge telling them";
          // The badge is compact: it reaches at most 16 pixels (at 540x960) below the spot's pieces
          // and hides the middle of no piece elsewhere; its counts are at least 12 pixels high.
          float width = 0;
          for (const auto& mb : members) width = std::max(width, drawn(*mb.second).width);
          const auto* r = badge->node->find<eng::UiRect>();
          // Screen y grows upwards, so the foot is the lower edge of the widest piece centred on
          // the spot. With a foot at 300 and a scale of 1 the badge may reach down to 284.
          const float foot = cam.to_screen(spot - Vec3(0, width * 0.5f, 0)).y;
          ASSERT_GE(r->screen_min().y, foot - 16.f * eng::ui_scale(w.screen())) << c.scene << " seed " << seed << " frame " << f
                                                  << ": the badge reaches below the spot";
          for (Colour col : colours)
            for (auto& ref : m->list(col)) {
              eng::Node* p = ref.get();
              if (!p || !p->is_active() || p->find<ludo::PieceBase>()->amichose) continue;
              // The spot's own pieces are exempt: the badge may cover them because it tells their
              // colours.
              if (ludo::same_position(p->position(), spot)) continue;
              const Vec3 mid = cam.to_screen(drawn(*p).at);
              // Strict comparisons, so a middle exactly on the badge's edge does not count as
              // hidden.
              ASSERT_FALSE(mid.x > r->screen_min().x && mid.x < r->screen_max().x && mid.y > r->screen_min().y &&
                           mid.y < r->screen_max().y)
                  << c.scene << " seed " << seed << " frame " << f << ": the badge hides " << p->name() << " " << mid.x << "," << mid.y << " crowd at " << x << "," << cam.to_screen(spot).y << " members " << members.size() << " foot " << foot;
            }
          for (eng::Node* mark : badge->node->children())
            if (mark->is_active()) {
              ASSERT_GE(mark->child(0)->find<eng::UiLabel>()->font_size * eng::ui_scale(w.screen()), 12.f);
            }
        }
      }
    }
  EXPECT_GT(told_crowds, 0) << "no crowd in any match: the check saw nothing";
}

}  // namespace
