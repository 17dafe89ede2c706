#pragma once
// Looks at a built board scene the way a player sees its resting pieces: every
// piece that is a child of a square of the board's paths is resting, and no two
// resting pieces may show their sprite roots on (nearly) the same spot.
#include <set>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "eng/world.hpp"
#include "layouts/square_layout.hpp"
#include "scenes/catalogue.hpp"
#include "turn/admob.hpp"
#include "turn/ludomanager.hpp"
#include "turn/piece_base.hpp"

namespace layoutfx {

// The board's board scenes, in the catalogue's order.
inline const std::vector<std::string>& board_scenes() {
  static const std::vector<std::string> names{ludo::scene::kBoard2,   ludo::scene::kBoard2n,   ludo::scene::kBoard2s,
                                              ludo::scene::kBoard2sh, ludo::scene::kBoard2gol, ludo::scene::kBoardGol6,
                                              ludo::scene::kBoardSnake};
  return names;
}

// A colour's path; on the shared track every colour walks blue's.
inline ludo::ludomanager::NodeList& path_of(ludo::ludomanager& m, ludo::Colour c) {
  return m.path(c).empty() ? m.ggb : m.path(c);
}

inline std::set<eng::Node*> path_squares(ludo::ludomanager& m) {
  std::set<eng::Node*> out;
  for (ludo::Colour c : ludo::kAllColours)
    for (auto& r : m.path(c))
      if (r) out.insert(r.get());
  return out;
}

struct Overlap {
  std::string a, b, square_a, square_b;
  float apart;
};

// Resting pieces closer than `min_apart` (in the picture's plane). A square holding more
// pieces than its layout's table is left out: its layout writes nothing by design.
inline std::vector<Overlap> overlaps(ludo::ludomanager& m, float min_apart, int* beyond_table = nullptr) {
  const std::set<eng::Node*> squares = path_squares(m);
  std::vector<eng::Node*> resting;
  for (ludo::Colour c : ludo::kAllColours)
    for (auto& r : m.list(c)) {
      eng::Node* p = r.get();
      if (!p || !p->is_active() || !p->parent() || !squares.count(p->parent()) || !p->child(0)) continue;
      auto* layout = p->parent()->find<ludo::SquareLayout>();
      if (layout && p->parent()->child_count() > layout->traits().counts()) {
        if (beyond_table) ++*beyond_table;
        continue;
      }
      resting.push_back(p);
    }
  std::vector<Overlap> out;
  for (std::size_t i = 0; i < resting.size(); ++i)
    for (std::size_t j = i + 1; j < resting.size(); ++j) {
      eng::Vec3 d = resting[i]->child(0)->position() - resting[j]->child(0)->position();
      float apart = std::hypot(d.x, d.y);
      if (apart < min_apart)
        out.push_back({resting[i]->name(), resting[j]->name(), resting[i]->parent()->name(),
                       resting[j]->parent()->name(), apart});
    }
  return out;
}

// A whole game world on one board scene, headless: the persistent state from a boot
// scene first, as when the game opens, then the board, built and past its first frame.
struct Board {
  eng::HeadlessBackend backend;
  eng::World world{backend};
  ludo::GameHooks hooks;
  ludo::ludomanager* manager = nullptr;

  explicit Board(const std::string& scene, int players = 4, std::uint64_t seed = 1) {
    ludo::register_scenes(world, hooks);
    world.random().reseed(seed);
    world.settings().set(ludo::key::kPlayers, players);
    if (!world.has_scene(scene)) return;
    world.add_scene("layout boot", [&](eng::World& w) { w.make("persistent").add<ludo::admob>().currentScene = scene; });
    world.open_scene("layout boot");
    world.run_frame(1.0 / 60, 0);
    world.open_scene(scene);
    world.run_frame(1.0 / 60, 0);
    manager = ludo::ludomanager::ludoinstance(world).get();
  }
  bool winner_requested() const {
    for (auto& s : world.scene_requests())
      if (s == ludo::scene::kWinner) return true;
    return false;
  }
};

// Puts a piece onto a square as a resting piece gets there: standing on it, then its child.
inline void rest_on(eng::Node& square, eng::Node& piece) {
  piece.set_position(square.position());
  piece.set_parent(&square);
}

}  // namespace layoutfx
