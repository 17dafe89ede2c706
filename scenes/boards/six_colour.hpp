#pragma once
// The two six-colour board scenes: "ludogol" (a path per colour on a six-armed
// board) and "snk" (one shared serpentine track of 100 squares). Their geometry
// is exposed for the tests.
#include <array>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "eng/math.hpp"
#include "eng/world.hpp"
#include "turn/board_set.hpp"

namespace ludo::boards6 {

// The colours in the order their arms (on "ludogol") follow one another
// clockwise, which is also the order the pieces walk: b, o, g, r, v, y.
inline constexpr std::array<Colour, 6> kArmOrder{Colour::Blue, Colour::Orange, Colour::Green,
                                                 Colour::Red,  Colour::Violet, Colour::Yellow};
int arm_of(Colour c);  // 0..5 in kArmOrder

// "ludogol": a hexagonal centre with an arm of 3 x 6 squares on each side.
struct Ludogol {
  static constexpr float kSquare = 0.28f;  // square size, world units
  static constexpr int kRing = 78;         // six arms of 13
  std::array<eng::Vec3, kRing> ring;       // ring[i] is blue's path index i (mod 78)
  std::array<std::array<eng::Vec3, 5>, 6> column;  // home column of each arm, outside in
  eng::Vec3 centre{0.f};                           // the one home square of all six paths
  std::array<eng::Vec3, 6> exit;                   // yard exit point by arm
  std::array<std::array<eng::Vec3, 4>, 6> yard;    // yard spots by arm
  std::array<eng::Vec3, 6> yard_centre;
  std::array<float, 6> arm_degrees;                // direction of each arm from the centre
  // Where a home piece of arm a, number n (0..3), shows its sprite, relative to the centre.
  eng::Vec3 home_offset(int arm, int n) const;
};
const Ludogol& ludogol();
// The 84 positions of a colour's path, index 0 the yard exit point, 83 the centre.
std::vector<eng::Vec3> ludogol_path(Colour c);

// "snk": a 10 x 10 serpentine track, square 1 at the bottom left, 100 at the top left.
struct Snake {
  static constexpr float kSquare = 0.44f;
  static constexpr float kCentreX = 0.78f;  // the dice row's middle
  static constexpr float kRow0 = -2.05f;    // y of the bottom row
  std::array<eng::Vec3, 101> track;         // index 0 the shared yard exit point
  std::array<std::array<eng::Vec3, 4>, 6> yard;  // by colour (b r g y o v)
  std::array<eng::Vec3, 6> yard_centre;
  static constexpr float kHomeRow = 2.45f;  // y of the strip where home pieces park
  eng::Vec3 home_offset(Colour c, int n) const;
};
const Snake& snake();
// Grid cell (column from the left, row from the bottom) of track square i (1..100).
std::array<int, 2> snake_cell(int i);

// Board pictures: size and centre in world units.
struct Picture {
  eng::Vec2 size;
  eng::Vec2 centre;
};
inline constexpr Picture kLudogolPicture{{5.4f, 5.4f}, {0.f, 0.f}};
inline constexpr Picture kSnakePicture{{5.4f, 6.48f}, {Snake::kCentreX, -0.46f}};

void build_ludogol(eng::World& w);
void build_snk(eng::World& w);

}  // namespace ludo::boards6

namespace ludo::kit {
class BoardKit;
struct BoardDesign;
}

namespace ludo::boards6 {

// What the two six-colour boards' designs share: all six colours, no player panels (their parts
// stand in the tally and the strip), and the room those take beside the board on a landscape screen.
kit::BoardDesign design(const std::string& scene, BoardSet set);

// The kill tally at the top left (rows of `row` pixels from `tally_top` down)
// and, from `bottom` up, each colour's progress and auto-roll switch.
void place_match_ui(kit::BoardKit& k, float tally_top, float row, float bottom);

}  // namespace ludo::boards6
