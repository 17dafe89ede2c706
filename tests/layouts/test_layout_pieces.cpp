// The layouts with the four-colour pieces that rest on their squares.
#include <gtest/gtest.h>

#include "layouts/square_layout.hpp"
#include "pieces4/board4.hpp"

using eng::Vec3;
using ludo::Colour;

// On set 2 an offered piece whose sprite root sits where a two-piece local row puts its
// first piece is nudged aside; the pieces get there by resting while another colour plays.
TEST(LayoutsWithPieces, SetTwoNudgeFindsTheFirstOfATwoPieceStack) {
  p4fx::Plan plan;
  plan.set = ludo::BoardSet::S2;
  p4fx::Board4 b(plan);
  b.start();
  eng::Node& sq = b.square(Colour::Red, 5);
  ludo::add_layout(sq, ludo::LayoutKind::waypt4);
  b.rest(Colour::Red, 0, 5);
  b.rest(Colour::Red, 1, 5);
  b.steps(1);  // blue plays: red's resting pieces join their square
  ASSERT_EQ(sq.child_count(), 2);
  eng::Node& z0 = *b.node(Colour::Red, 0).child(0);
  EXPECT_EQ(z0.local_position(), Vec3(-0.15f, 0.f, 0.f));

  // Red has rolled and both pieces are offered: they leave the square and pulse.
  auto& m = b.mgr();
  b.fx.dice_node().set_position(m.corner(Colour::Red));
  m.rolled(Colour::Red) = true;
  b.fx.dice_node().find<eng::BoxArea>()->set_enabled(false);
  for (int i = 0; i < 2; ++i) b.piece(Colour::Red, i).collider()->set_enabled(true);
  b.steps(1);
  EXPECT_EQ(sq.child_count(), 0);
  EXPECT_EQ(z0.local_position(), Vec3(-0.25f, -0.35f, 0.f));
}

// Pieces of two colours rest on one square while a third plays; when one of the two colours
// gets the dice its piece leaves, and the other piece is spread alone.
TEST(LayoutsWithPieces, APieceOnTurnLeavesAndTheOtherIsSpreadAlone) {
  p4fx::Plan plan;
  plan.set = ludo::BoardSet::S2gol;
  p4fx::Board4 b(plan);
  b.start();
  const int k = 10;  // a safe square of red's, on the shared ring
  const int kg = b.index_on(Colour::Green, Colour::Red, k);
  ASSERT_GT(kg, 0);
  eng::Node& sq = b.square(Colour::Red, k);
  ASSERT_EQ(&sq, &b.square(Colour::Green, kg));
  ludo::add_layout(sq, ludo::LayoutKind::waypoint);
  b.rest(Colour::Green, 0, kg);
  b.rest(Colour::Red, 0, k);
  b.steps(1);  // blue plays
  ASSERT_EQ(sq.child_count(), 2);
  eng::Node& red = *b.node(Colour::Red, 0).child(0);
  const float row = b.node(Colour::Red, 0).sibling_index() == 0 ? -0.1f : 0.1f;  // whichever joined first
  EXPECT_NEAR(red.position().x, sq.position().x + row, 1e-5f);
  EXPECT_FLOAT_EQ(red.local_scale().x, 0.65f);

  b.fx.dice_node().set_position(b.mgr().corner(Colour::Green));
  b.steps(1);
  ASSERT_EQ(sq.child_count(), 1);
  EXPECT_EQ(sq.child(0), &b.node(Colour::Red, 0));
  EXPECT_NEAR(red.position().x, sq.position().x, 1e-5f);
  EXPECT_NEAR(red.position().y, sq.position().y, 1e-5f);
  EXPECT_FLOAT_EQ(red.local_scale().x, 0.7f);
}
