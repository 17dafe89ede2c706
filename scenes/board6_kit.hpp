#pragma once
// The parts both six-colour boards are built from: camera, board picture,
// match manager with its sounds, the dice, the pieces, the kill tally.
#include <array>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "eng/math.hpp"
#include "eng/world.hpp"
#include "scenes/board_kit.hpp"
#include "turn/dice.hpp"
#include "turn/ludomanager.hpp"

namespace ludo::boards6 {

struct Board6Plan {
  std::string scene;
  BoardSet set;
  eng::Vec2 camera;           // where the camera looks before the camera fit
  std::string picture;        // board picture
  eng::Vec2 picture_size, picture_centre;
  float dice_scale;           // the dice's rest scale
  eng::Vec3 sparkles;         // where the home sparkles burst
};

// Camera, canvas, board picture, match manager (sounds, sparkles, look
// indicator, kill tally) and the dice with its controller, standing on blue's
// corner with its collider enabled. Fills the matching fields of `b`.
ludomanager& build_common(eng::World& w, const Board6Plan& plan, BoardBuild& b);

// One square object at p.
eng::Node& make_square(eng::World& w, const std::string& name, eng::Vec3 p, BoardBuild& b);

// A colour's four pieces "x1".."x4" at their yard spots, with the piece object
// tree, a disabled circle collider and the set's class. `home` is where each
// piece's sprite shows once it is home (world offset from its home square).
void make_pieces(eng::World& w, ludomanager& m, BoardSet set, Colour c, const std::array<eng::Vec3, 4>& yard,
                 const std::array<eng::Vec3, 4>& home, BoardBuild& b);

// The three dressing hooks, in order.
void dress(BoardBuild& b);

}  // namespace ludo::boards6
