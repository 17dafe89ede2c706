// The seat hider hides the list of its player count and nothing else.
#include <gtest/gtest.h>

#include "extras_rig.hpp"
#include "frontend/seat_hider.hpp"

using namespace ludo;

TEST(SeatHider, HidesOnlyTheListOfItsCount) {
  struct Case {
    int i;
    const char* expect;  // a2 a3 a4 shared, 1 = shown
  };
  // "shared" is listed twice for two players and once for four.
  for (Case c : {Case{2, "0110"}, Case{3, "1011"}, Case{4, "1100"}, Case{5, "1111"}, Case{0, "1111"}}) {
    extrasfx::Rig r;
    r.open("ludogol", [c](eng::World& w) {
      auto& h = w.make("hider").add<ludogolHider>();
      h.i = c.i;
      auto& a2 = w.make("a2");
      auto& a3 = w.make("a3");
      auto& a4 = w.make("a4");
      auto& shared = w.make("shared");
      h.twoplayer = {&a2, &shared, &shared};
      h.threeplayer = {&a3};
      h.fourplayer = {&a4, &shared};
    });
    r.frames(2);
    std::string got;
    for (const char* n : {"a2", "a3", "a4", "shared"}) got += r.at(n).active_flag() ? '1' : '0';
    EXPECT_EQ(got, c.expect) << "i = " << c.i;
  }
}
