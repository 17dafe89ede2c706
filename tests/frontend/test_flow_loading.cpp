// The loading panel: its steps, texts, pictures, final wait and load.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/loading.hpp"
#include "scenes/kit/ui.hpp"

namespace {

// Looks for a part of a line, so a test need not fix the whole wording of the message.
bool logged(eng::World& w, const std::string& part) {
  for (const auto& l : w.log().lines())
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// A world with two scenes: "here" owns the panel and a bare script to start it from, and "there"
// makes a node whose presence proves the load happened. The accessors below reach into the panel
// by child position, so reordering its children breaks them.
struct Panel {
  eng::HeadlessBackend backend;
  eng::World world{backend};
  eng::Node* root = nullptr;
  eng::Script* caller = nullptr;

  Panel() {
    world.add_scene("here", [this](eng::World& w) {
      auto& canvas = ludo::ui::canvas(w);
      root = &ludo::ui::loading_panel(canvas);
      caller = &w.make("caller").add<eng::Script>();
    });
    world.add_scene("there", [](eng::World& w) { w.make("arrived"); });
    world.open_scene("here");
    world.run_frame(1.0 / 60, 0);
  }
  eng::Node* bar() { return root->child(1); }
  std::string text() { return bar()->child(0)->find<eng::UiLabel>()->text(); }
  float fill() { return bar()->find<eng::UiPicture>()->fill(); }
  bool first_picture() { return bar()->child(2)->active_flag(); }

  // Frame by frame until the scene changes or `limit` seconds pass; records each
  // text shown and each change of the pictures.
  struct Seen {
    std::vector<std::string> texts;
    int swaps = 0;
    float fill = 0;
    double loaded_after = -1;
  };
  // Starts after the caller has begun loading, so the text already on show is the first one
  // recorded. If the limit passes without a scene change, loaded_after keeps its -1.
  Seen watch(double limit) {
    Seen s;
    bool pic = first_picture();
    double t = 0;
    while (t < limit) {
      world.run_frame(1.0 / 60, 0);
      t += 1.0 / 60;
      // This test must come before the panel is read again, because the panel belongs to the scene
      // that was just left.
      if (world.scene_name() != "here") {
        s.loaded_after = t;
        break;
      }
      // A text is added only when it differs from the last one, so a text held over many frames
      // counts once.
      if (s.texts.empty() || s.texts.back() != text()) s.texts.push_back(text());
      s.fill = fill();
      if (first_picture() != pic) {
        ++s.swaps;
        pic = first_picture();
      }
    }
    return s;
  }
};

TEST(LoadingPanel, FivesGiveTwentyStepsAndTwentySwapsThenHoldAndLoad) {
  Panel p;
  // Twenty steps of 5 make exactly 100, so the cap plays no part here.
  p.world.random().script_ints(std::vector<int>(20, 5));
  std::vector<float> waits(20, 0.05f);
  waits.push_back(1.5f);
  p.world.random().script_reals(waits);
  ASSERT_TRUE(ludo::start_loading(*p.caller, p.root, "there"));
  EXPECT_TRUE(p.root->active_flag());
  EXPECT_EQ(p.text(), "5 %");  // the first step runs at once
  EXPECT_FLOAT_EQ(p.fill(), 0.05f);
  auto seen = p.watch(10);
  ASSERT_EQ(seen.texts.size(), 20u);  // "5 %" .. "100 %", the last one held
  EXPECT_EQ(seen.texts[1], "10 %");
  EXPECT_EQ(seen.texts.back(), "100 %");
  EXPECT_EQ(seen.swaps, 20);
  // 20 waits of 0.05 s, then 1.5 s at "100 %".
  EXPECT_GT(seen.loaded_after, 2.45);
  // The waits add up to 20 * 0.05 + 1.5 = 2.5 s; the upper bound leaves 0.1 s, or six frames, for
  // waits that end between frames.
  EXPECT_LT(seen.loaded_after, 2.6);
  EXPECT_NE(p.world.find("arrived"), nullptr);
}

TEST(LoadingPanel, StepsAreCappedAtOneHundred) {
  Panel p;
  // 24 * 4 = 96, and the next 5 is cut to reach 100: 25 steps, hence 25 texts and 25 swaps, with
  // one 5 left over.
  std::vector<int> steps(24, 4);  // 96 %
  steps.push_back(5);             // 101 would pass the end
  steps.push_back(5);
  p.world.random().script_ints(steps);
  ludo::start_loading(*p.caller, p.root, "there");
  auto seen = p.watch(12);
  ASSERT_GE(seen.texts.size(), 2u);
  EXPECT_EQ(seen.texts[seen.texts.size() - 2], "96 %");
  EXPECT_EQ(seen.texts.back(), "100 %");
  EXPECT_EQ(seen.texts.size(), 25u);
  EXPECT_EQ(seen.swaps, 25);
  EXPECT_FLOAT_EQ(seen.fill, 1.f);
  EXPECT_EQ(p.world.random().scripted_left(), 1u);  // the spare step was never drawn
}

TEST(LoadingPanel, AnUnknownSceneLeavesThePanelAndStays) {
  Panel p;
  p.world.random().script_ints(std::vector<int>(20, 5));
  ludo::start_loading(*p.caller, p.root, "nowhere");
  auto seen = p.watch(8);
  // Still -1, so the scene never changed in the 8 s; the panel ran its course and then closed
  // itself.
  EXPECT_LT(seen.loaded_after, 0);
  EXPECT_EQ(p.world.scene_name(), "here");
  EXPECT_FALSE(p.root->active_flag());
  EXPECT_TRUE(logged(p.world, "no scene named \"nowhere\""));
}

TEST(LoadingPanel, TwoRunsShareTheProgressAndTheFirstToFinishLoads) {
  Panel p;
  // Both runs draw from this one list, so it holds more than the 20 fives a single run needs.
  p.world.random().script_ints(std::vector<int>(60, 5));
  ludo::start_loading(*p.caller, p.root, "there");
  p.world.run_frame(1.0 / 60, 0);
  ludo::start_loading(*p.caller, p.root, "nowhere");
  EXPECT_EQ(p.text(), "5 %");  // the second run started again from 0
  p.watch(10);
  // Only "there" exists, so this node shows that the earlier run still got its load through after
  // the later one had reset the progress.
  EXPECT_NE(p.world.find("arrived"), nullptr);
}

TEST(LoadingPanel, ACallerWithoutAPanelSaysSo) {
  Panel p;
  EXPECT_FALSE(ludo::start_loading(*p.caller, nullptr, "there"));
  // A node that is no loading panel is refused just like a null one.
  EXPECT_FALSE(ludo::start_loading(*p.caller, &p.caller->node(), "there"));
  EXPECT_TRUE(logged(p.world, "no loading panel"));
}

}  // namespace
