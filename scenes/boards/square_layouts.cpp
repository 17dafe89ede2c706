#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "layouts/square_layout.hpp"
#include "scenes/boards/kit.hpp"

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
//   "snk"       gol    waypoint   waypoint   -      (one shared track: every square is shared)
//
// The rows follow the pieces' and the squares' size. Most boards draw small piece objects
// (scale 0.3) with a large sprite root (1.5): the local rows (scales 1.25 down to 0.5,
// offsets that turn with the piece, a step of 0.06 world units between four pieces) keep a
// crowd within its square there, on pieces drawn narrow enough that each of four shows a
// part, and the set-2 and lsgol highlights look for the first offset of their two-piece row.
// The squares of "snk" are wide enough for the world rows (a step of 0.16 to 0.21 between
// up to four pieces, all within the square's width), whose scales draw four pieces side by
// side, each one whole or nearly so. The spiral boards "ludon" and "ludos"
// draw pieces near scale 1 with a sprite root of 0.85, which the world rows (0.7 down to
// 0.25, offsets in world units) suit. waypt4 and waypoint also give every piece its own
// block of drawing orders, so a piece behind never shows its mark through the one in front.
// On the spirals every colour walks every ring, and their captured pieces wait on the yard
// exit point between the yard spots, where a short world row stays within the entry strip.
// No board needs a corner layout: their grids and corners reach beyond these squares.
struct LayoutPlan {
  LayoutKind shared;
  LayoutKind own;
  LayoutKind exit;
};

LayoutPlan plan_for(BoardSet s) {
  using K = LayoutKind;
  switch (s) {
    case BoardSet::S2n:
    case BoardSet::S2s:
    case BoardSet::Gol: return {K::waypoint, K::waypoint, K::waypoint};
    case BoardSet::S2:
    case BoardSet::S2sh:
    case BoardSet::S2gol:
    case BoardSet::LsGol: break;
  }
  return {K::waypt4, K::waypt4, K::waypt4};
}

// The pieces of sets 2n and 2s look for their square from the yard exit point on; the
// others from their start square, so nothing ever rests on their exit points.
bool rests_on_exit(BoardSet s) { return s == BoardSet::S2n || s == BoardSet::S2s; }

// What one square is to the colours whose paths hold it.
struct SquareUse {
  int resting_colours = 0;  // colours whose pieces can rest on it as its children
  bool exit = false;        // a colour's yard exit point
};

}  // namespace

void place_square_layouts(BoardBuild& b) {
  const std::size_t home = home_index(b.set);
  const std::size_t first = rests_on_exit(b.set) ? 0 : 1;
  const LayoutPlan plan = plan_for(b.set);

  std::map<eng::Node*, SquareUse> use;
  std::vector<eng::Node*> order;  // squares in path order, each once
  for (const auto& path : b.paths) {
    std::set<eng::Node*> seen;  // a colour counts once per square
    for (std::size_t i = 0; i < path.size(); ++i) {
      eng::Node* sq = path[i];
      if (!sq) continue;
      auto [it, fresh] = use.try_emplace(sq);
      if (fresh) order.push_back(sq);
      if (i == 0) it->second.exit = true;
      // A piece at home is never a square's child.
      if (i >= first && i < home && seen.insert(sq).second) ++it->second.resting_colours;
    }
  }

  for (eng::Node* sq : order) {
    const SquareUse& u = use[sq];
    if (u.resting_colours == 0) continue;
    // Every child of a square with a layout must be a piece.
    const auto& kids = sq->children();
    if (std::any_of(kids.begin(), kids.end(), [](eng::Node* c) { return !c->find<PieceBase>(); })) {
      if (b.world) b.world->log().line("square layouts: " + sq->name() + " has children of its own, left bare");
      continue;
    }
    if (u.resting_colours > 1)
      add_layout(*sq, plan.shared);
    else
      add_layout(*sq, u.exit ? plan.exit : plan.own);
  }
}

}  // namespace ludo
