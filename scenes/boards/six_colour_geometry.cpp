// Where every square, yard spot and home spot of the two six-colour boards lies.
#include <cmath>

#include "scenes/boards/six_colour.hpp"

namespace ludo::boards6 {

namespace {
constexpr float kPi = 3.14159265358979f;
eng::Vec3 dir(float degrees) {
  float r = degrees * kPi / 180.f;
  return {std::cos(r), std::sin(r), 0.f};
}
eng::Vec3 left_of(eng::Vec3 u) { return {-u.y, u.x, 0.f}; }  // u turned a quarter anticlockwise
}  // namespace

int arm_of(Colour c) {
  for (int i = 0; i < 6; ++i)
    if (kArmOrder[static_cast<std::size_t>(i)] == c) return i;
  return 0;
}

// Arm k points away from the centre at -90 - 60k degrees (blue down, then
// clockwise). Its squares sit in three columns (c = -1 towards the next arm,
// 0 the home column, +1 towards the previous arm) of six rows (r = 0 next to
// the centre). The ring runs out along column +1, across row 5 and in along
// column -1, then steps over the hexagon's corner to the next arm.
static Ludogol make_ludogol() {
  Ludogol g{};
  const float s = Ludogol::kSquare;
  const float apothem = 1.5f * s * std::sqrt(3.f);
  auto at = [&](int arm, float c, float r) {
    eng::Vec3 u = dir(g.arm_degrees[static_cast<std::size_t>(arm)]);
    return u * (apothem + (r + 0.5f) * s) + left_of(u) * (c * s);
  };
  for (int k = 0; k < 6; ++k) g.arm_degrees[static_cast<std::size_t>(k)] = -90.f - 60.f * float(k);
  for (int i = 0; i < Ludogol::kRing; ++i) {
    int m = ((i - 6) % Ludogol::kRing + Ludogol::kRing) % Ludogol::kRing;
    int arm = (1 + m / 13) % 6, t = m % 13;
    eng::Vec3 p = t <= 5 ? at(arm, 1, float(t)) : t == 6 ? at(arm, 0, 5) : at(arm, -1, float(12 - t));
    g.ring[static_cast<std::size_t>(i)] = p;
  }
  for (int k = 0; k < 6; ++k) {
    auto K = static_cast<std::size_t>(k);
    for (int h = 0; h < 5; ++h) g.column[K][static_cast<std::size_t>(h)] = at(k, 0, float(4 - h));
    g.exit[K] = at(k, -2, 4);
    // The yard: in the wedge between this arm and the next, beyond the hexagon's corner.
    eng::Vec3 w = dir(g.arm_degrees[K] - 30.f);
    eng::Vec3 c = w * (3.f * s + 1.1f);
    g.yard_centre[K] = c;
    eng::Vec3 across = left_of(w);
    const float d = 0.2f;
    g.yard[K] = {c + w * d + across * d, c + w * d - across * d, c - w * d + across * d, c - w * d - across * d};
  }
  return g;
}

const Ludogol& ludogol() {
  static const Ludogol g = make_ludogol();
  return g;
}

eng::Vec3 Ludogol::home_offset(int arm, int n) const {
  eng::Vec3 u = dir(arm_degrees[static_cast<std::size_t>(arm)]);
  float out = n < 2 ? 0.44f : 0.6f;
  float side = (n % 2 == 0) ? 0.1f : -0.1f;
  return u * out + left_of(u) * side;
}

std::vector<eng::Vec3> ludogol_path(Colour c) {
  const Ludogol& g = ludogol();
  const int k = arm_of(c);
  std::vector<eng::Vec3> p;
  p.push_back(g.exit[static_cast<std::size_t>(k)]);
  for (int i = 1; i <= 77; ++i) p.push_back(g.ring[static_cast<std::size_t>((13 * k + i) % Ludogol::kRing)]);
  for (const auto& sq : g.column[static_cast<std::size_t>(k)]) p.push_back(sq);
  p.push_back(g.centre);
  return p;
}

std::array<int, 2> snake_cell(int i) {
  int row = (i - 1) / 10, within = (i - 1) % 10;
  return {row % 2 == 0 ? within : 9 - within, row};
}

static Snake make_snake() {
  Snake g{};
  const float s = Snake::kSquare;
  auto cell = [&](int col, int row) {
    return eng::Vec3{Snake::kCentreX + (float(col) - 4.5f) * s, Snake::kRow0 + float(row) * s, 0.f};
  };
  for (int i = 1; i <= 100; ++i) {
    auto [col, row] = snake_cell(i);
    g.track[static_cast<std::size_t>(i)] = cell(col, row);
  }
  // The gate below square 1, between the board and the yards.
  g.track[0] = g.track[1] + eng::Vec3{0.f, -0.5f, 0.f};
  // Six yards in a row under the board, in dice order b r g y o v.
  for (int i = 0; i < 6; ++i) {
    auto I = static_cast<std::size_t>(i);
    eng::Vec3 c{Snake::kCentreX + (float(i) - 2.5f) * 0.9f, -3.2f, 0.f};
    g.yard_centre[I] = c;
    g.yard[I] = {c + eng::Vec3{-0.2f, 0.19f, 0}, c + eng::Vec3{0.2f, 0.19f, 0}, c + eng::Vec3{-0.2f, -0.19f, 0},
                 c + eng::Vec3{0.2f, -0.19f, 0}};
  }
  return g;
}

const Snake& snake() {
  static const Snake g = make_snake();
  return g;
}

// Home pieces park in a strip above the board, each colour over its own yard.
eng::Vec3 Snake::home_offset(Colour c, int n) const {
  eng::Vec3 box{yard_centre[static_cast<std::size_t>(c)].x, kHomeRow, 0.f};
  eng::Vec3 spot = box + eng::Vec3{n % 2 == 0 ? -0.13f : 0.13f, n < 2 ? 0.1f : -0.1f, 0.f};
  return spot - track[100];
}

}  // namespace ludo::boards6
