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
//   board       set    shared     own        exit
//   "ludo"      2      waypt4     waypt4     -
//   "ludon"     2n     waypoint   waypoint   waypoint
//   "ludos"     2s     waypoint   waypoint   waypoint
//   "ludosh"    2sh    waypt4     waypt4     -
//   "ludogol2"  2gol   waypt4     waypt4     -
//   "ludogol"   lsgol  waypt4     waypt4     -
//   "snk"       gol    waypt4     waypt4     -      (one shared track: every square is shared)
//
// The rows follow the pieces' size. Most boards draw small piece objects (scale 0.3) with
// a large sprite root (1.5): the local rows (scales 1.25 down to 0.5, offsets that turn
// with the piece) keep a crowd within its square there, and the set-2 and lsgol highlights
// look for the first offset of their two-piece row. The spiral boards "ludon" and "ludos"
// draw pieces near scale 1 with a sprite root of 0.85, which the world rows (0.7 down to
// 0.25, offsets in world units) suit. waypt4 and waypoint also give every piece its own
// block of drawing orders, so a piece behind never shows its mark through the one in front.
// On the spirals every colour walks every ring, and their captured pieces wait on the yard
// exit point between the yard spots, where a short world row stays within the entry strip.
// No board needs a corner layout: their grids and corners reach beyond these squares.
struct LayoutPlan {
  LayoutKind shared;
  LayoutKind own;
  std::optional<LayoutKind> exit;
};

LayoutPlan plan_for(BoardSet s) {
  using K = LayoutKind;
  switch (s) {
    case BoardSet::S2n:
    case BoardSet::S2s: return {K::waypoint, K::waypoint, K::waypoint};
    case BoardSet::S2:
    case BoardSet::S2sh:
    case BoardSet::S2gol:
    case BoardSet::LsGol:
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
