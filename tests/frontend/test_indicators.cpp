// The turn indicator, the path markers and the turn arrows.
#include <gtest/gtest.h>

#include "common/types.hpp"
#include "extras_rig.hpp"
#include "frontend/indicators.hpp"
#include "turn/admob.hpp"
#include "turn/ludomanager.hpp"

using namespace ludo;
using extrasfx::Rig;

namespace {

// A "ludo" board with the match manager, the dice and an indicator with `children` children.
void indicator_scene(Rig& r, int children) {
  r.open("ludo", [children](eng::World& w) {
    w.make("state").add<admob>();
    auto& dice = w.make("bd");
    auto& m = w.make("manager").add<ludomanager>();
    m.bd = &dice;
    auto& ind = w.make("indicator");
    ind.add<indicatg>().bd = &dice;
    for (int i = 0; i < children; ++i) w.make("c" + std::to_string(i), &ind);
  });
  r.frame();
}

std::string shown(Rig& r) {
  std::string s;
  for (eng::Node* c : r.at("indicator").children()) s += c->active_flag() ? '1' : '0';
  return s;
}

}  // namespace

TEST(Indicator, ShowsTheChildOfTheCornerAndKeepsTheLastOnAnyOther) {
  Rig r;
  indicator_scene(r, 4);
  auto& m = r.get<ludomanager>("manager");
  m.opos = {3.f, 0.f, -5.f};
  struct Case {
    eng::Vec3 at;
    const char* expect;  // children 0 blue, 1 green, 2 red, 3 yellow
  };
  const Case cases[] = {
      {m.bpos, "1000"}, {m.rpos, "0010"}, {m.gpos, "0100"}, {m.ypos, "0001"},
      {m.opos, "0001"},          // orange has no child: yellow stays
      {{9.f, 9.f, 9.f}, "0001"},  // nowhere
      {m.bpos, "1000"},
  };
  for (const Case& c : cases) {
    r.at("bd").set_position(c.at);
    r.frame();
    EXPECT_EQ(shown(r), c.expect) << c.at.x << "," << c.at.y;
  }
  EXPECT_TRUE(r.world.errors().empty());
}

TEST(Indicator, MissingChildrenSkipTheirWritesAndAreReportedOnce) {
  Rig r;
  indicator_scene(r, 2);
  auto& m = r.get<ludomanager>("manager");
  r.at("bd").set_position(m.rpos);  // child 2 is missing
  r.frames(5);
  EXPECT_EQ(shown(r), "00");
  r.at("bd").set_position(m.gpos);
  r.frames(5);
  EXPECT_EQ(shown(r), "01");
  // Child 2 (red's and green's) and child 3 each once.
  EXPECT_EQ(r.world.errors().size(), 2u);
}

// ---------------------------------------------------------------- markers

namespace {
struct Variant {
  const char* name;
  int end;  // end square with 15 squares
  float start, restart;
};

// A marker of one variant on 15 squares 0.05 apart: every run reaches the next square.
PathMarker& marker_scene(Rig& r, const std::string& variant, int squares = 15, float gap = 0.05f) {
  r.open("ludo", [=](eng::World& w) {
    auto sq = extrasfx::squares(w, squares, gap);
    auto& gate = w.make("gate");
    auto& n = w.make("marker");
    PathMarker* m = nullptr;
    if (variant == "indicatb") m = &n.add<indicatb>();
    if (variant == "indicatr") {
      auto& red = n.add<indicatr>();
      red.rd = &gate;
      m = &red;
    }
    if (variant == "indicaty") {
      auto& yel = n.add<indicaty>();
      yel.yd = &gate;
      m = &yel;
    }
    for (eng::Node* s : sq) m->gg.push_back(s);
  });
  return *r.world.find("marker")->find<PathMarker>();
}

float x_of(Rig& r) { return r.at("marker").position().x; }
}  // namespace

class Marker : public testing::TestWithParam<Variant> {};

TEST_P(Marker, PassesRestsFiftyRunsAndRestartsAtItsSpeed) {
  const Variant v = GetParam();
  Rig r;
  PathMarker& m = marker_scene(r, v.name);
  r.at("gate").set_active(false);
  r.frame(0);  // starts the marker; no run, neither a physics step nor an open gate
  r.at("gate").set_active(true);
  EXPECT_EQ(m.cwaypt(), 1);
  EXPECT_FLOAT_EQ(m.spd(), v.start);
  const float gap = 0.05f;
  for (int run = 1; run <= v.end; ++run) {
    r.frame(1);
    EXPECT_NEAR(x_of(r), gap * static_cast<float>(run), 1e-5f) << "run " << run;
  }
  EXPECT_EQ(m.stop(), 1);  // the arrival counts
  // Speed: 0.025 a run and 0.05 per square left.
  EXPECT_NEAR(m.spd(), v.start - 0.025f * v.end - 0.05f * (v.end - 1), 1e-4f);
  r.frames(PathMarker::kRest - 2, 1);
  EXPECT_EQ(m.stop(), PathMarker::kRest - 1);
  EXPECT_NEAR(x_of(r), gap * static_cast<float>(v.end), 1e-5f);  // squares past the end never visited
  r.frame(1);  // the 50th run of rest
  EXPECT_EQ(m.stop(), 0);
  EXPECT_EQ(m.cwaypt(), 0);
  EXPECT_FLOAT_EQ(x_of(r), 0.f);
  EXPECT_FLOAT_EQ(m.spd(), v.restart);
  r.frame(1);  // heads for square 1, slowed by 0.05 and 0.025
  EXPECT_EQ(m.cwaypt(), 1);
  EXPECT_NEAR(x_of(r), gap, 1e-5f);
  EXPECT_NEAR(m.spd(), v.restart - 0.075f, 1e-5f);
  EXPECT_TRUE(r.world.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Variants, Marker,
                         testing::Values(Variant{"indicatb", 14, 12.f, 12.f}, Variant{"indicatr", 10, 19.f, 30.f},
                                         Variant{"indicaty", 10, 19.f, 30.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Marker, StandsStillWithoutItsGateAndResumesItsRest) {
  for (const char* variant : {"indicatb", "indicatr"}) {
    Rig r;
    PathMarker& m = marker_scene(r, variant);
    r.frames(20, 1);  // on the end square, resting
    ASSERT_GT(m.stop(), 0) << variant;
    int stop = m.stop();
    float x = x_of(r);
    // The blue marker runs while its own object is active; the red one while `rd` is.
    r.at(std::string(variant) == "indicatb" ? "marker" : "gate").set_active(false);
    r.frames(100, 1);
    EXPECT_EQ(m.stop(), stop) << variant;
    EXPECT_EQ(x_of(r), x) << variant;
    r.at("marker").set_active(true);
    r.at("gate").set_active(true);
    r.frame(1);
    EXPECT_EQ(m.stop(), stop + 1) << variant;
  }
}

TEST(Marker, RestartsItsPassWhenItsSpeedRunsOutShortOfTheEnd) {
  Rig r;
  PathMarker& m = marker_scene(r, "indicatb", 2, 1000.f);  // far beyond what 12 units/s can reach
  float furthest = 0;
  bool restarted = false;
  for (int run = 0; run < 600; ++run) {
    r.frame(1);
    EXPECT_GT(m.spd(), 0.f) << "run " << run;
    EXPECT_GE(x_of(r), 0.f);  // never pushed backwards
    if (x_of(r) < furthest) restarted = true;
    furthest = std::max(furthest, x_of(r));
  }
  EXPECT_TRUE(restarted);
  EXPECT_LT(furthest, 1000.f);
}

TEST(Marker, TooFewSquaresIsReportedOnceAndNothingMoves) {
  Rig r;
  marker_scene(r, "indicatr", 5);  // needs 11
  r.frames(30, 1);
  EXPECT_EQ(x_of(r), 0.f);
  EXPECT_EQ(r.world.errors().size(), 1u);
}

// ---------------------------------------------------------------- arrows

TEST(Arrows, FollowTheirColoursObjectsAndTheMenuButtonLeaves) {
  Rig r;
  r.open("ludo", [](eng::World& w) {
    auto& a = w.make("arrows").add<aroow>();
    auto& group = w.make("group");
    eng::Ref<eng::Node>* follows[] = {&a.bd, &a.rd, &a.gd, &a.yd};
    eng::Ref<eng::Node>* arrows[] = {&a.ba, &a.ra, &a.ga, &a.ya};
    const char* letters = "brgy";
    for (int i = 0; i < 4; ++i) {
      *follows[i] = &w.make(std::string(1, letters[i]) + "d", i == 3 ? &group : nullptr);
      *arrows[i] = &w.make(std::string(1, letters[i]) + "a");
    }
  });
  r.at("rd").set_active(false);
  r.at("group").set_active(false);  // yellow's object is inactive through its parent
  r.frame();
  EXPECT_TRUE(r.at("ba").active_flag());
  EXPECT_FALSE(r.at("ra").active_flag());
  EXPECT_TRUE(r.at("ga").active_flag());
  EXPECT_FALSE(r.at("ya").active_flag());
  r.at("rd").set_active(true);
  r.at("group").set_active(true);
  r.frame();
  EXPECT_TRUE(r.at("ra").active_flag());
  EXPECT_TRUE(r.at("ya").active_flag());

  r.get<aroow>("arrows").menura();
  r.frame();
  ASSERT_FALSE(r.world.scene_requests().empty());
  EXPECT_EQ(r.world.scene_requests().back(), "menu");
}
