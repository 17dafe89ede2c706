#include <map>
#include <optional>
#include <string>

#include "layouts/square_layout.hpp"
#include "scenes/board_kit.hpp"

namespace ludo {
namespace {

// Which layout a board puts where:
//   shared: squares on the paths of two or more colours (several colours can rest there,
//           up to 16 and more on the six-colour start squares), always a 16-piece row;
//   own:    squares only one colour reaches (its home column; at most its four pieces);
//   exit:   the yard exit point, on the boards whose pieces rest on it (captured pieces
//           wait there), at most one colour's four pieces.
// Home squares carry none: a piece at home is never a square's child (a square that is one
// colour's home and another's resting square is that other colour's square).
//
//   board       set    shared       own          exit
//   "ludo"      2      waypt4       waypt4       -        the set's highlight expects the local rows
//   "ludon"     2n     waypoint     wayp3        waypointv2
//   "ludos"     2s     waypoint     wayp3        waypointv2
//   "ludosh"    2sh    waypointfek  waypointfek  -
//   "ludogol2"  2gol   waypoint     wayp3        -
//   "ludogol"   lsgol  waypt4       waypt4       -        the set's highlight expects the local rows
//   "snk"       gol    waypt4       waypt4       -        one shared track: every square is shared
//
// The local rows suit pieces drawn small (object scale 0.3) with a large sprite root
// (about 1.5): their scales run 1.25 down to 0.5 and their rows stay within a square.
// waypt4 rather than wayp2 for its drawing orders: each piece gets its own block of
// orders, so a piece behind never shows its mark through the one in front.
struct LayoutPlan {
  LayoutKind shared;
  LayoutKind own;
  std::optional<LayoutKind> exit;
};

LayoutPlan plan_for(BoardSet s) {
  using K = LayoutKind;
  switch (s) {
    case BoardSet::S2: return {K::waypt4, K::waypt4, std::nullopt};
    case BoardSet::S2n:
    case BoardSet::S2s: return {K::waypoint, K::wayp3, K::waypointv2};
    case BoardSet::S2sh: return {K::waypointfek, K::waypointfek, std::nullopt};
    case BoardSet::S2gol: return {K::waypoint, K::wayp3, std::nullopt};
    case BoardSet::LsGol: return {K::waypt4, K::waypt4, std::nullopt};
    case BoardSet::Gol: break;
  }
  return {K::waypt4, K::waypt4, std::nullopt};
}

// What one square is to the colours whose paths hold it.
struct SquareUse {
  int resting_colours = 0;  // colours whose pieces can rest on it as its children
  bool exit = false;
};

}  // namespace

void place_square_layouts(BoardBuild& b) {
  const std::uint8_t home = home_index(b.set);
  const LayoutPlan plan = plan_for(b.set);
  const bool rest_on_exit = plan.exit.has_value();  // only these sets' pieces attach to the exit point

  std::map<eng::Node*, SquareUse> use;
  std::vector<eng::Node*> order;  // squares in path order, each once
  for (const auto& path : b.paths) {
    std::map<eng::Node*, bool> seen;  // a colour counts once per square
    for (std::size_t i = 0; i < path.size(); ++i) {
      eng::Node* sq = path[i];
      if (!sq) continue;
      auto [it, fresh] = use.try_emplace(sq);
      if (fresh) order.push_back(sq);
      SquareUse& u = it->second;
      if (i == 0) {
        u.exit = true;
        if (rest_on_exit && !seen[sq]) {
          seen[sq] = true;
          ++u.resting_colours;
        }
      } else if (i < home && !seen[sq]) {
        seen[sq] = true;
        ++u.resting_colours;
      }
    }
  }

  for (eng::Node* sq : order) {
    const SquareUse& u = use[sq];
    if (u.resting_colours == 0) continue;
    if (sq->child_count() != 0) {
      // Every child of a square with a layout must be a piece.
      if (b.world) b.world->log().line("square layouts: " + sq->name() + " has children of its own, left bare");
      continue;
    }
    LayoutKind k = plan.shared;
    if (u.resting_colours == 1) k = u.exit && plan.exit ? *plan.exit : plan.own;
    add_layout(*sq, k);
  }
}

}  // namespace ludo
