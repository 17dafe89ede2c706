// The seven square layouts on a one-square stage.
#include <gtest/gtest.h>

#include <cmath>

#include "layouts/stage.hpp"

using eng::Vec3;
using ludo::LayoutKind;
using layoutfx::Stage;
using layoutfx::orders_of;
using layoutfx::root_of;

namespace {

// Spreads pieces over a single square and checks where each layout kind puts their sprite roots,
// how it scales them and which drawing orders it gives. Each test builds a Stage for a kind, lets
// pieces arrive as children of the square and calls settle, since some kinds write when the
// children change and others only when a frame runs. The results are compared with a table of
// expected values, with a snapshot taken earlier, or with a second Stage whose pieces arrived in
// plain order. The sprite roots start at a marked position and scale, which is how a test can tell
// that nothing was written.
const char* name_of(LayoutKind k) {
  switch (k) {
    case LayoutKind::waypoint: return "waypoint";
    case LayoutKind::waypointfek: return "waypointfek";
    case LayoutKind::waypt4: return "waypt4";
    case LayoutKind::wayp2: return "wayp2";
    case LayoutKind::waypointv2: return "waypointv2";
    case LayoutKind::wayp1: return "wayp1";
    case LayoutKind::wayp3: return "wayp3";
  }
  return "?";
}

// The tests that loop over every kind use this list. A new kind also needs a name in name_of, and
// a look at per_frame and largest, which sort kinds they don't mention as change-driven and as
// holding 16.
constexpr LayoutKind all_kinds[] = {LayoutKind::waypoint,   LayoutKind::waypointfek, LayoutKind::waypt4,
                                    LayoutKind::wayp2,      LayoutKind::waypointv2,  LayoutKind::wayp1,
                                    LayoutKind::wayp3};

// These kinds write nothing when a child joins or leaves; their spread appears in the next frame.
bool per_frame(LayoutKind k) { return k == LayoutKind::wayp2 || k == LayoutKind::wayp1 || k == LayoutKind::wayp3; }
// The most pieces a kind still spreads. With one more child it stops writing altogether.
int largest(LayoutKind k) {
  return k == LayoutKind::waypointv2 || k == LayoutKind::wayp1 || k == LayoutKind::wayp3 ? 4 : 16;
}

// World positions are worked out through the parents' scales and offsets, so they are compared
// with a small tolerance rather than exactly.
void expect_near(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

// What one piece of a spread should carry. `world`: the offset is from the
// square's world position; otherwise it is the sprite root's local position.
struct Want {
  // Index into the stage's pieces in order of arrival, which is also the child index as long as
  // nobody has left.
  int k;
  bool world;
  Vec3 at;
  float scale;          // < 0: untouched
  std::vector<int> orders;  // empty: untouched
};

// Lists only the pieces worth checking at this count, often the first and the last of a row; n is
// the number that arrive.
struct Case {
  LayoutKind kind;
  int n;
  std::vector<Want> want;
};

const std::vector<int> marks{1, 2, 3, 3, 4};  // the orders the stage's pieces start with

// Scales shrink as the count grows, as in waypoint's 0.7 for one piece and 0.25 for sixteen. Depth
// grows with the piece's index: waypoint steps by 0.02 up to nine pieces (piece 8 at 0.16) and by
// 0.01 from ten (piece 9 at 0.09). waypointv2 goes round the corners from the upper left, while
// wayp1 fills the left column before the right. wayp3 centres a lone piece and uses wayp1's spots
// from two on.
std::vector<Case> cases() {
  using K = LayoutKind;
  // Each piece gets a block of four drawing orders starting at 4k + 5, so that it draws wholly
  // above the piece before it: piece 8 has 37, 38, 39 and 40. The fourth number listed is z12's:
  // waypoint leaves it at 3, while waypt4 gives it the same order as z11.
  return {
      // World rows: a lone piece sits on the square, scaled to 0.7.
      {K::waypoint, 1, {{0, true, {0, 0, 0}, 0.7f, {5, 6, 7, 3, 8}}}},
      {K::waypoint, 2, {{0, true, {-0.1f, 0, 0}, 0.65f, {5, 6, 7, 3, 8}}, {1, true, {0.1f, 0, 0.02f}, 0.65f, {9, 10, 11, 3, 12}}}},
      {K::waypoint, 9, {{0, true, {-0.38f, 0, 0}, 0.35f, {5, 6, 7, 3, 8}}, {8, true, {0.38f, 0, 0.16f}, 0.35f, {37, 38, 39, 3, 40}}}},
      {K::waypoint, 10, {{9, true, {0.4f, 0, 0.09f}, 0.3f, {41, 42, 43, 3, 44}}}},
      {K::waypoint, 16, {{7, true, {0, 0, 0.07f}, 0.25f, {33, 34, 35, 3, 36}}, {15, true, {0.37f, 0, 0.15f}, 0.25f, {65, 66, 67, 3, 68}}}},
      {K::waypointfek, 1, {{0, true, {0, 0, 0}, 0.7f, marks}}},
      {K::waypointfek, 2, {{0, true, {-0.1f, 0, 0}, 0.65f, marks}, {1, true, {0.1f, 0, 0.01f}, 0.65f, marks}}},
      {K::waypointfek, 9, {{8, true, {0.38f, 0, 0.08f}, 0.35f, marks}}},
      {K::waypointfek, 16, {{13, true, {0.29f, 0, 0.13f}, 0.25f, marks}, {15, true, {0.37f, 0, 0.15f}, 0.25f, marks}}},
      // Local rows.
      {K::waypt4, 1, {{0, false, {0, 0, 0}, 1.2f, {5, 6, 7, 7, 8}}}},
      {K::waypt4, 2, {{0, false, {-0.15f, 0, 0}, 1.25f, {5, 6, 7, 7, 8}}, {1, false, {0.17f, 0, 0.02f}, 1.25f, {9, 10, 11, 11, 12}}}},
      {K::waypt4, 3, {{0, false, {-0.32f, 0, 0}, 1.1f, {5, 6, 7, 7, 8}}, {2, false, {0.22f, 0, 0.04f}, 1.1f, {13, 14, 15, 15, 16}}}},
      {K::waypt4, 6, {{5, false, {0.36f, -0.15f, 0.1f}, 1.1f, {25, 26, 27, 27, 28}}}},
      {K::waypt4, 16, {{0, false, {-0.54f, -0.05f, 0}, 0.5f, {5, 6, 7, 7, 8}}, {15, false, {0.56f, -0.05f, 0.3f}, 0.5f, {65, 66, 67, 67, 68}}}},
      {K::wayp2, 1, {{0, false, {0, 0, 0}, 1.25f, marks}}},
      {K::wayp2, 2, {{0, false, {-0.15f, 0, 0}, 1.25f, marks}, {1, false, {0.1f, 0, 0.02f}, 1.25f, marks}}},
      {K::wayp2, 3, {{0, false, {-0.2f, 0, 0}, 1.1f, marks}, {2, false, {0.18f, 0, 0.04f}, 1.1f, marks}}},
      {K::wayp2, 4, {{3, false, {0.25f, 0, 0.06f}, 1.2f, marks}}},
      {K::wayp2, 16, {{15, false, {0.56f, -0.05f, 0.3f}, 0.5f, marks}}},
      // Corners and grids: no scale, no orders.
      {K::waypointv2, 1, {{0, false, {-1.1f, 1.1f, 0}, -1, marks}}},
      {K::waypointv2, 2, {{0, false, {-1.1f, 1.1f, 0}, -1, marks}, {1, false, {1.1f, 1.1f, 0}, -1, marks}}},
      {K::waypointv2, 4, {{2, false, {1.1f, -1.1f, 0}, -1, marks}, {3, false, {-1.1f, -1.1f, 0}, -1, marks}}},
      {K::wayp1, 1, {{0, true, {-0.2f, 0.2f, 0.05f}, -1, marks}}},
      {K::wayp1, 2, {{0, true, {-0.2f, 0.2f, 0.05f}, -1, marks}, {1, true, {-0.2f, -0.22f, 0}, -1, marks}}},
      {K::wayp1, 4, {{2, true, {0.2f, 0.2f, 0.05f}, -1, marks}, {3, true, {0.2f, -0.22f, 0}, -1, marks}}},
      {K::wayp3, 1, {{0, false, {0, 0, 0}, -1, marks}}},
      {K::wayp3, 2, {{0, true, {-0.2f, 0.2f, 0.05f}, -1, marks}, {1, true, {-0.2f, -0.22f, 0}, -1, marks}}},
      {K::wayp3, 4, {{3, true, {0.2f, -0.22f, 0}, -1, marks}}},
  };
}

void check(Stage& s, const Want& w, const std::string& what) {
  eng::Node& z = root_of(*s.pieces[static_cast<std::size_t>(w.k)]);
  const std::string at = what + " piece " + std::to_string(w.k);
  // Local offsets are in the piece's own space, and the stage scales pieces to 0.4, so a local 1.1
  // is 0.44 in the world.
  if (w.world)
    expect_near(z.position(), s.square->position() + w.at, at);
  else
    expect_near(z.local_position(), w.at, at);
  // A negative scale in the table means the root must still have the scale the stage gave it, 3.
  const float scale = w.scale < 0 ? Stage::mark_scale : w.scale;
  EXPECT_FLOAT_EQ(z.local_scale().x, scale) << at;
  EXPECT_EQ(z.local_scale(), Vec3(z.local_scale().x)) << at << ": uniform";
  // The five orders are compared whole, so a kind that leaves them alone is listed with marks.
  EXPECT_EQ(orders_of(*s.pieces[static_cast<std::size_t>(w.k)]), w.orders) << at;
}

// Spreads once: change-driven layouts on the attach, per-frame ones in the next frame.
void settle(Stage& s, LayoutKind k) {
  // Change-driven kinds have already spread during the attach, so they are checked without a
  // frame.
  if (per_frame(k)) s.frame();
}

}  // namespace

TEST(SquareLayouts, RowsAndSlotsByCount) {
  for (const Case& c : cases()) {
    Stage s(c.kind);
    // Pieces join one by one, so a change-driven kind spreads at every count on the way; only the
    // result at n is checked.
    s.arrive(c.n);
    settle(s, c.kind);
    const std::string what = std::string(name_of(c.kind)) + " n=" + std::to_string(c.n);
    for (const Want& w : c.want) check(s, w, what);
  }
}

// Every count a layout holds puts every piece on its own spot, and gives them one scale.
TEST(SquareLayouts, EveryCountSpreadsApart) {
  for (LayoutKind k : all_kinds) {
    for (int n = 1; n <= largest(k); ++n) {
      Stage s(k);
      s.arrive(n);
      settle(s, k);
      const std::string what = std::string(name_of(k)) + " n=" + std::to_string(n);
      for (int a = 0; a < n; ++a) {
        eng::Node& za = root_of(*s.pieces[static_cast<std::size_t>(a)]);
        // The mark is far from any spot in the tables, so a root still there was skipped by the
        // layout.
        EXPECT_NE(za.local_position(), Stage::mark_position) << what << " piece " << a << " not written";
        EXPECT_EQ(za.local_scale(), root_of(*s.pieces[0]).local_scale()) << what;
        // Starting at a + 1 takes each pair once: 120 pairs for sixteen pieces.
        for (int b = a + 1; b < n; ++b) {
          Vec3 d = za.position() - root_of(*s.pieces[static_cast<std::size_t>(b)]).position();
          // Depth is left out, because pieces that differ only in z would still cover each other
          // in the picture.
          EXPECT_GT(std::hypot(d.x, d.y), 0.01f) << what << " pieces " << a << " and " << b;
        }
      }
    }
  }
}

// The set-2 highlight nudge looks for exactly this local x on a sprite root.
TEST(SquareLayouts, TwoPieceLocalRowStartsAtTheNudgeMark) {
  for (LayoutKind k : {LayoutKind::waypt4, LayoutKind::wayp2}) {
    Stage s(k);
    s.arrive(2);
    settle(s, k);
    // Compared without tolerance, since a value that is off by a rounding step would not be found
    // by an exact match.
    EXPECT_EQ(root_of(*s.pieces[0]).local_position().x, -0.15f) << name_of(k);
    EXPECT_EQ(root_of(*s.pieces[0]).local_position().y, 0.f) << name_of(k);
  }
}

// One beyond the table writes nothing: the others keep the last spread, the newcomer its own.
TEST(SquareLayouts, BeyondTheTableNothingIsWritten) {
  for (LayoutKind k : all_kinds) {
    Stage s(k);
    const int n = largest(k);
    // Fills the square to its limit first, so there is a last valid spread to keep: 16 pieces or
    // 4, depending on the kind.
    s.arrive(n);
    settle(s, k);
    std::vector<std::pair<Vec3, Vec3>> before;
    for (auto* p : s.pieces) before.emplace_back(root_of(*p).local_position(), root_of(*p).local_scale());
    std::vector<std::vector<int>> orders_before;
    for (auto* p : s.pieces) orders_before.push_back(orders_of(*p));
    s.arrive(1);
    settle(s, k);
    // Another frame, to show that neither a per-frame kind nor a change-driven one writes later
    // on.
    s.frame();
    for (int i = 0; i < n; ++i) {
      eng::Node& z = root_of(*s.pieces[static_cast<std::size_t>(i)]);
      EXPECT_EQ(z.local_position(), before[static_cast<std::size_t>(i)].first) << name_of(k) << " piece " << i;
      EXPECT_EQ(z.local_scale(), before[static_cast<std::size_t>(i)].second) << name_of(k) << " piece " << i;
      EXPECT_EQ(orders_of(*s.pieces[static_cast<std::size_t>(i)]), orders_before[static_cast<std::size_t>(i)]);
    }
    eng::Node& newcomer = root_of(*s.pieces.back());
    // Joining the square doesn't touch the newcomer's sprite root, so all its starting marks must
    // still be there.
    EXPECT_EQ(newcomer.local_position(), Stage::mark_position) << name_of(k);
    EXPECT_EQ(newcomer.local_scale(), Vec3(Stage::mark_scale)) << name_of(k);
    EXPECT_EQ(orders_of(*s.pieces.back()), marks) << name_of(k);
  }
}

// Piece k is child k: a piece that leaves and comes back goes last.
TEST(SquareLayouts, ArrivalOrderDecidesThePlace) {
  for (LayoutKind k : {LayoutKind::waypoint, LayoutKind::waypt4, LayoutKind::waypointv2, LayoutKind::wayp1}) {
    Stage s(k);
    s.arrive(2);
    eng::Node& first = *s.pieces[0];
    eng::Node& second = *s.pieces[1];
    // Leaving and joining again turns the child order from first, second into second, first.
    first.set_parent(nullptr);
    first.set_parent(s.square);
    settle(s, k);
    ASSERT_EQ(s.square->child(0), &second);
    Stage ref(k);  // the same two-piece spread, arrived in order
    ref.arrive(2);
    settle(ref, k);
    for (int i = 0; i < 2; ++i) {
      // Place 0 now belongs to the second piece, so it is compared with the first arrival of the
      // reference stage.
      eng::Node& got = root_of(i == 0 ? second : first);
      expect_near(got.local_position(), root_of(*ref.pieces[static_cast<std::size_t>(i)]).local_position(),
                  std::string(name_of(k)) + " place " + std::to_string(i));
      EXPECT_EQ(orders_of(i == 0 ? second : first), orders_of(*ref.pieces[static_cast<std::size_t>(i)])) << name_of(k);
    }
  }
}

// A leaver makes the others respread at the smaller count; it keeps what it was given.
TEST(SquareLayouts, LeaverKeepsItsLookAndTheRestRespread) {
  {
    Stage s(LayoutKind::waypoint);
    s.arrive(3);
    eng::Node& leaver = *s.pieces[1];
    // Taken while three pieces share the square, to compare with after the middle one has left.
    const Vec3 offset = root_of(leaver).local_position();
    leaver.set_parent(nullptr);
    EXPECT_FLOAT_EQ(root_of(leaver).local_scale().x, 0.6f);
    expect_near(root_of(leaver).local_position(), offset, "leaver");
    // The leaver was child 1, so its orders start at 4 + 5 = 9 and stay so after it has gone.
    EXPECT_EQ(orders_of(leaver), (std::vector<int>{9, 10, 11, 3, 12}));
    expect_near(root_of(*s.pieces[0]).position(), s.square->position() + Vec3(-0.1f, 0, 0), "piece 0");
    expect_near(root_of(*s.pieces[2]).position(), s.square->position() + Vec3(0.1f, 0, 0.02f), "piece 2");
    EXPECT_FLOAT_EQ(root_of(*s.pieces[2]).local_scale().x, 0.65f);
    // Piece 2 has moved up from child 2 to child 1, so its orders drop from 13 and up to 9 and up,
    // the same block the leaver still carries.
    EXPECT_EQ(orders_of(*s.pieces[2]), (std::vector<int>{9, 10, 11, 3, 12}));
    // The last one leaving writes nothing more.
    s.pieces[0]->set_parent(nullptr);
    s.pieces[2]->set_parent(nullptr);
    // Once piece 0 had gone, piece 2 was alone and got the one-piece scale 0.7, which it keeps on
    // leaving.
    EXPECT_FLOAT_EQ(root_of(*s.pieces[2]).local_scale().x, 0.7f);
  }
  {
    Stage s(LayoutKind::waypointv2);
    s.arrive(3);
    s.pieces[0]->set_parent(nullptr);
    // The leaver keeps the upper left corner in its own local space, although piece 1 has taken
    // that slot.
    expect_near(root_of(*s.pieces[0]).local_position(), {-1.1f, 1.1f, 0}, "leaver");
    expect_near(root_of(*s.pieces[1]).local_position(), {-1.1f, 1.1f, 0}, "slot 1 to 0");
    expect_near(root_of(*s.pieces[2]).local_position(), {1.1f, 1.1f, 0}, "slot 2 to 1");
  }
}

// Per-frame layouts hold their children against other writers, write nothing on the
// change itself, and let go of a piece that leaves; change-driven ones write once.
TEST(SquareLayouts, PerFrameLayoutsFollowTheirChildren) {
  for (LayoutKind k : all_kinds) {
    Stage s(k);
    // Four is the largest count that every kind still spreads.
    s.arrive(4);
    // Read before any frame has run, so a root that has left its mark was written by the attach
    // itself.
    const bool written_at_once = root_of(*s.pieces[3]).local_position() != Stage::mark_position;
    EXPECT_EQ(written_at_once, !per_frame(k)) << name_of(k);
    s.frame();
    const Vec3 held = root_of(*s.pieces[3]).local_position();
    // Plays the part of another writer; the next frame shows whether the layout puts its own value
    // back.
    root_of(*s.pieces[3]).set_local_position({5, 5, 5});
    s.frame();
    if (per_frame(k))
      EXPECT_EQ(root_of(*s.pieces[3]).local_position(), held) << name_of(k);
    else
      EXPECT_EQ(root_of(*s.pieces[3]).local_position(), Vec3(5, 5, 5)) << name_of(k);
    if (!per_frame(k)) continue;
    // The first piece leaves: from the next frame the others take places 0 to 2.
    eng::Node& leaver = *s.pieces[0];
    leaver.set_parent(nullptr);
    // Moved off the value the layout gave it, so a later write to the leaver would show.
    root_of(leaver).set_local_position({5, 5, 5});
    s.frame();
    EXPECT_EQ(root_of(leaver).local_position(), Vec3(5, 5, 5)) << name_of(k);
    Stage ref(k);
    ref.arrive(3);
    ref.frame();
    // Piece i + 1 has taken place i, so it is matched with piece i of a stage where only three
    // arrived. Offsets from the square are compared.
    for (int i = 0; i < 3; ++i)
      expect_near(root_of(*s.pieces[static_cast<std::size_t>(i + 1)]).position() - s.square->position(),
                  root_of(*ref.pieces[static_cast<std::size_t>(i)]).position() - ref.square->position(),
                  std::string(name_of(k)) + " place " + std::to_string(i));
  }
}

// A child without the piece tree is passed over; the pieces around it are still spread.
TEST(SquareLayouts, ChildWithoutSpriteRootIsPassedOver) {
  Stage s(LayoutKind::waypoint);
  s.arrive(1);
  s.world.make("stray").set_parent(s.square);
  s.arrive(1);
  // The stray still counts as a child and holds the middle place, so the pieces stand at the outer
  // places of a three-piece row, 0.21 to each side. A two-piece row would put them at 0.1.
  expect_near(root_of(*s.pieces[0]).position(), s.square->position() + Vec3(-0.21f, 0, 0), "piece 0");
  // The second piece is child 2, which gives it a depth of 2 × 0.02 = 0.04.
  expect_near(root_of(*s.pieces[1]).position(), s.square->position() + Vec3(0.21f, 0, 0.04f), "piece 2");
}
