// The dice model that a table of rotations implies, under the engine's Euler order.
#include <gtest/gtest.h>

#include "eng/math.hpp"
#include "eng/view.hpp"

namespace {

using eng::Vec3;

TEST(DiceModel, EachTurnBringsItsValuesFaceToTheCamera) {
  const std::array<Vec3, 6> turns{{{90, 0, 0}, {0, 0, 0}, {0, 90, 0}, {0, 270, 0}, {270, 0, 0}, {0, 180, 30}}};
  auto faces = eng::DiceMesh::faces_shown_by(turns);
  ASSERT_TRUE(faces);
  for (std::size_t v = 0; v < 6; ++v) {
    Vec3 seen = eng::euler_deg(turns[v]) * (*faces)[v];
    EXPECT_LT(glm::length(Vec3(seen.x, seen.y, 0)), 1e-4f) << v + 1;
    EXPECT_NEAR(seen.z, -1.f, 1e-4f) << v + 1;
  }
  // A mesh left with the standard model shows 1 at rest; no face outside 1 to 6.
  EXPECT_EQ(eng::DiceMesh().face_normal(1), Vec3(0, 0, -1));
  EXPECT_EQ(eng::DiceMesh().face_normal(7), Vec3(0.f));
}

TEST(DiceModel, TurnsThatShowNoSixFacesGiveNoModel) {
  // Two values on one face.
  EXPECT_FALSE(eng::DiceMesh::faces_shown_by({{{0, 0, 0}, {0, 0, 90}, {90, 0, 0}, {270, 0, 0}, {0, 90, 0}, {0, 270, 0}}}));
  // An edge toward the camera.
  EXPECT_FALSE(eng::DiceMesh::faces_shown_by({{{45, 0, 0}, {0, 180, 0}, {90, 0, 0}, {270, 0, 0}, {0, 90, 0}, {0, 270, 0}}}));
}

}  // namespace
