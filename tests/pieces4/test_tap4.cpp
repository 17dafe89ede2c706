// Choosing an offered piece by a tap.
#include <gtest/gtest.h>

#include "pieces4/board4.hpp"
#include "turn/ludomanager.hpp"

using ludo::BoardSet;
using ludo::Colour;
using p4fx::Board4;

namespace {

// Keeps a reference to the board, so the Board4 must outlive it. Ring and collider of a piece are
// read apart because a tap can hide the first and leave the second on.
struct Offer {
  Board4& b;
  Colour c;
  // Offers pieces of c on their squares, as the roll evaluation does after a roll.
  void pieces(std::initializer_list<std::pair<int, int>> at) {
    b.give_dice(c);
    b.mgr().bdcol->set_enabled(false);
    b.mgr().rolled(c) = true;
    for (auto [i, k] : at) {
      b.rest(c, i, k);
      b.node(c, i).find<eng::BoxArea>()->set_enabled(true);
      ludo::tree::ring(b.node(c, i))->set_active(true);
    }
  }
  bool ring(int i) const { return ludo::tree::ring(b.node(c, i))->active_flag(); }
  bool collider(int i) const { return b.node(c, i).find<eng::BoxArea>()->enabled(); }
};

TEST(PieceTap, ChoosesTheTappedPieceAndWithdrawsTheOffer) {
  for (BoardSet s : p4fx::kFourSets) {
    SCOPED_TRACE(p4fx::set_name(s));
    Board4 b(p4fx::on(s));
    b.start();
    Offer o{b, Colour::Red};
    o.pieces({{0, 3}, {2, 9}});
    // Piece 1 was not offered, so the loop below also shows that a tap clears the flag on pieces
    // outside the offer.
    b.piece(Colour::Red, 1).amichose = true;  // stale
    // Cleared first, so that true at the end can only come from the tap.
    b.mgr().srgo = false;
    b.piece(Colour::Red, 2).tap_released();
    for (int i = 0; i < 4; ++i) {
      EXPECT_FALSE(o.ring(i));
      EXPECT_FALSE(o.collider(i));
      EXPECT_EQ(b.piece(Colour::Red, i).amichose, i == 2);
    }
    EXPECT_TRUE(b.mgr().srgo);
  }
}

TEST(PieceTap, OffTurnNothingChanges) {
  Board4 b(p4fx::on(BoardSet::S2sh));
  b.start();
  Offer o{b, Colour::Green};
  o.pieces({{1, 4}});
  // Green's rings and colliders stay on while the dice moves to yellow, which leaves the turn as
  // the one reason for the tap to do nothing.
  b.give_dice(Colour::Yellow);
  b.mgr().bdcol->set_enabled(false);
  b.piece(Colour::Green, 1).tap_released();
  EXPECT_TRUE(o.ring(1));
  EXPECT_TRUE(o.collider(1));
  EXPECT_FALSE(b.piece(Colour::Green, 1).amichose);
}

TEST(PieceTap, AChosenOrHomePieceStopsAfterHidingTheRings) {
  Board4 b(p4fx::on(BoardSet::S2gol));
  b.start();
  Offer o{b, Colour::Yellow};
  o.pieces({{0, 5}, {3, 42}});
  // Stays false through the first tap, which shows that hiding the rings alone does not set it.
  b.mgr().sygo = false;
  b.piece(Colour::Yellow, 0).amichose = true;
  b.piece(Colour::Yellow, 0).tap_released();
  EXPECT_FALSE(o.ring(0) || o.ring(3));
  EXPECT_TRUE(o.collider(0) && o.collider(3)) << "already chosen: no collider changes";
  EXPECT_FALSE(b.mgr().sygo);
  // Piece 3 stands at home on 42. Its tap gets as far as unchoosing piece 0, then stops before
  // choosing itself or touching its collider.
  b.piece(Colour::Yellow, 3).tap_released();
  EXPECT_FALSE(b.piece(Colour::Yellow, 0).amichose) << "the others are unchosen";
  EXPECT_FALSE(b.piece(Colour::Yellow, 3).amichose) << "a home piece is never chosen";
  EXPECT_TRUE(o.collider(3));
}

TEST(PieceTap, SpiralSmallBoardBlueMovesItsLayerFirst) {
  for (auto [s, c, moves] : {std::tuple{BoardSet::S2s, Colour::Blue, true}, {BoardSet::S2s, Colour::Red, false},
                             {BoardSet::S2n, Colour::Blue, false}}) {
    Board4 b(p4fx::on(s));
    b.start();
    Offer o{b, c};
    // The piece stands at home, where a tap chooses nothing, so a shifted z1 shows that the layer
    // moves before the home test.
    o.pieces({{2, b.home()}});
    b.piece(c, 2).tap_released();
    const eng::Vec3 want = moves ? eng::Vec3(0.f, 0.f, -0.001f) : eng::Vec3(0.f);
    EXPECT_EQ(ludo::tree::z1(b.node(c, 2))->local_position(), want) << p4fx::set_name(s);
  }
}

TEST(PieceTap, SetTwoTapBodyIsAm) {
  Board4 b(p4fx::on(BoardSet::S2));
  b.start();
  Offer o{b, Colour::Blue};
  o.pieces({{1, 7}});
  // am() is called through the set's own blue class, so the cast also checks which class the board
  // built.
  auto* blue = dynamic_cast<ludo::sbl2*>(&b.piece(Colour::Blue, 1));
  ASSERT_NE(blue, nullptr);
  blue->am();
  EXPECT_TRUE(blue->amichose);
}

}  // namespace
