// A set added as rows and hooks, the way the six-colour sets extend the piece:
// a shared track, the home early exit, the release-over tap, a walk rule of its
// own and the hooks at the all-home test and the quick-mode win.
#include <gtest/gtest.h>

#include "pieces4/board4.hpp"
#include "turn/ludomanager.hpp"

using ludo::BoardSet;
using ludo::Colour;
using p4fx::Board4;

namespace {

// Built once, on the first call, from a copy of the s2sh rules, so the shipped set keeps its own
// values while these three switches are turned on.
const ludo::SetRules& shared_rules() {
  static const ludo::SetRules r = [] {
    ludo::SetRules x = ludo::set_rules::s2sh;
    x.shared_path = true;
    x.home_early_exit = true;
    x.tap_over = true;
    return x;
  }();
  return r;
}

const ludo::WalkRule& double_walk() {
  // Waypoint 7 goes straight to 2; a waypoint the table does not list drops by the 2 given as the
  // rule's second value. Both objects are static, so the pointer handed to red's row stays valid
  // until the program ends.
  static const std::pair<std::uint8_t, std::uint8_t> table[] = {{7, 2}};
  static const ludo::WalkRule w{table, 2};
  return w;
}

const ludo::PieceRow& row(Colour c) {
  static const ludo::PieceRow rows[4] = {
      ludo::piece_class_row("tb", BoardSet::S2sh, shared_rules(), Colour::Blue, ludo::kResetsMatch),
      ludo::piece_class_row("tr", BoardSet::S2sh, shared_rules(), Colour::Red, 0, &double_walk()),
      ludo::piece_class_row("tg", BoardSet::S2sh, shared_rules(), Colour::Green),
      ludo::piece_class_row("ty", BoardSet::S2sh, shared_rules(), Colour::Yellow),
  };
  // The colour's number is the index, so the rows must stay in the order blue, red, green, yellow,
  // and a colour numbered above 3 must not be passed.
  return rows[static_cast<int>(c)];
}

class RowPiece : public ludo::Piece4 {
 public:
  explicit RowPiece(const ludo::PieceRow& r) : Piece4(r) {}
  std::vector<int> sums;
  int quick_wins = 0;

 protected:
  // Both hooks only record, so a test can read which sums arrived and how often the quick win was
  // called.
  void all_home_note(int sum) override { sums.push_back(sum); }
  void quick_win() override { ++quick_wins; }
};

Board4 board(int qm = 0) {
  p4fx::Plan plan = p4fx::on(BoardSet::S2sh);
  plan.qm = qm;
  plan.piece_class = [](eng::Node& n, BoardSet, Colour c) -> ludo::PieceBase& { return n.add<RowPiece>(row(c)); };
  return Board4(plan);
}

// A piece of another class makes the reference cast throw std::bad_cast, which fails the test at
// once.
RowPiece& row_piece(Board4& b, Colour c, int i) { return dynamic_cast<RowPiece&>(b.piece(c, i)); }

TEST(PieceRows, EveryColourWalksTheSharedTrack) {
  Board4 b = board();
  b.start();
  EXPECT_STREQ(b.piece(Colour::Red, 0).kind(), "tr");
  b.rest(Colour::Red, 0, 4);
  // Red is compared with blue's squares on purpose: on a shared track index 4 is one place for
  // both, and a move of 3 then ends on blue's 7.
  EXPECT_TRUE(ludo::same_position(b.node(Colour::Red, 0).position(), b.square(Colour::Blue, 4).position()));
  ASSERT_TRUE(b.move(Colour::Red, 0, 3));
  EXPECT_TRUE(ludo::same_position(b.node(Colour::Red, 0).position(), b.square(Colour::Blue, 7).position()));
}

TEST(PieceRows, APieceOnTheHomeSquareDoesNothingInItsStep) {
  Board4 b = board();
  b.start();
  b.rest(Colour::Green, 1, 3);
  // Only the node moves; the waypoint index stays 3. The early exit therefore has to go by
  // position, and the choice and the index both survive the five steps.
  b.node(Colour::Green, 1).set_position(b.square(Colour::Blue, b.home()).position());
  b.choose(Colour::Green, 1, 2);
  b.steps(5);
  EXPECT_TRUE(b.piece(Colour::Green, 1).amichose);
  EXPECT_EQ(b.piece(Colour::Green, 1).cwaypt, 3);
}

TEST(PieceRows, OnlyATapReleasedOverThePieceChooses) {
  Board4 b = board();
  b.start();
  b.give_dice(Colour::Yellow);
  b.mgr().bdcol->set_enabled(false);
  b.rest(Colour::Yellow, 2, 5);
  b.piece(Colour::Yellow, 2).tap_released();
  EXPECT_FALSE(b.piece(Colour::Yellow, 2).amichose);
  b.piece(Colour::Yellow, 2).tap_released_over();
  EXPECT_TRUE(b.piece(Colour::Yellow, 2).amichose);
}

TEST(PieceRows, AClassWalkRuleAndTheHooks) {
  Board4 b = board(1);
  b.start();
  b.rest(Colour::Red, 1, 9);
  b.mgr().walk_started();
  b.piece(Colour::Blue, 0).run(b.piece(Colour::Red, 1).gobackbaba(), b.node(Colour::Red, 1));
  std::vector<int> route;
  ASSERT_TRUE(b.run_until([&] {
    // The predicate also records the route. It adds a waypoint only when it differs from the last
    // one, so a piece that stays on a square for several frames is listed once.
    if (route.empty() || route.back() != b.piece(Colour::Red, 1).cwaypt) route.push_back(b.piece(Colour::Red, 1).cwaypt);
    return !b.mgr().goback;
  }));
  // From 9 the step of 2 gives 7, the table sends 7 to 2, and the step of 2 gives 0.
  EXPECT_EQ(route, (std::vector<int>{9, 7, 2, 0}));

  // Blue home: the all-home hook sees the sum; the quick-mode win is the class's.
  for (int i = 0; i < 3; ++i) b.rest(Colour::Blue, i, b.home());
  b.rest(Colour::Blue, 3, b.home() - 2);
  // This takes piece 0 back off the home square the loop put it on. After its move of 2, three
  // pieces are home and piece 3 is 2 short, which gives the sum 4 * home - 2.
  b.rest(Colour::Blue, 0, b.home() - 2);
  ASSERT_TRUE(b.move(Colour::Blue, 0, 2));
  EXPECT_EQ(row_piece(b, Colour::Blue, 0).sums, (std::vector<int>{4 * b.home() - 2}));
  b.fx.frames(40, 0);
  // The hook ran in 4 of the 40 frames. The override replaces the win itself, so no winner scene
  // is requested.
  EXPECT_EQ(row_piece(b, Colour::Blue, 0).quick_wins, 40 - 36);
  EXPECT_FALSE(b.winner_requested());
}

}  // namespace
