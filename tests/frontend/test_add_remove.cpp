// The add/remove-player panel.
#include <gtest/gtest.h>

#include "common/types.hpp"
#include "eng/ui.hpp"
#include "frontend/add_remove.hpp"
#include "rig.hpp"

namespace {

using namespace ludo;

// The "dot" is made before the "label", so the label is child 1 of its button, which is where
// labels() looks. Slots and names must stay in the same order, b, r, y, g. The starting text "x"
// shows up in a result when the component has left a label alone.
void build_panel(eng::World& w) {
  auto& panel = w.make("panel");
  auto& c = panel.add<addremoveplayer>();
  c.addremovePanl = &panel;
  eng::Ref<eng::Node>* slots[] = {&c.bbtn, &c.rbtn, &c.ybtn, &c.gbtn};
  const char* names[] = {"b", "r", "y", "g"};
  for (int i = 0; i < 4; ++i) {
    auto& btn = w.make(names[i], &panel);
    w.make("dot", &btn);
    w.make("label", &btn).add<eng::UiLabel>("x");
    *slots[i] = &btn;
  }
}

std::string labels(frontfx::Rig& r) {
  std::string out;
  for (const char* n : {"b", "r", "y", "g"}) out += r.at(n).child(1)->find<eng::UiLabel>()->text();
  return out;
}

// Counts of 2, 3 and 4 set the labels; other counts leave the "x". With 2 players b and r read "-"
// while y and g read "+".
TEST(FrontAddRemove, LabelsByPlayerCount) {
  struct Case { int players; const char* brgy; } cases[] = {
      {2, "--++"}, {3, "--+-"}, {4, "----"}, {0, "xxxx"}, {5, "xxxx"}, {6, "xxxx"}, {-3, "xxxx"}};
  for (auto& c : cases) {
    frontfx::Rig r;
    r.w.settings().set(key::kPlayers, c.players);
    r.open(build_panel);
    r.frame();
    EXPECT_EQ(labels(r), c.brgy) << c.players;
  }
}

TEST(FrontAddRemove, ToggleFlipsOnlyItsButtonAndStoresNothing) {
  frontfx::Rig r;
  r.w.settings().set(key::kPlayers, 2);
  r.open(build_panel);
  r.frame();
  auto& c = *r.at("panel").find<addremoveplayer>();
  c.addremb();
  c.addremy();
  EXPECT_EQ(labels(r), "+--+");
  c.addremb();
  c.addremy();
  EXPECT_EQ(labels(r), "--++");
  // A label that is neither sign turns into "-", just as the empty one does below.
  r.at("g").child(1)->find<eng::UiLabel>()->set_text("x");
  c.addremg();
  c.addremr();
  EXPECT_EQ(labels(r), "-++-");
  EXPECT_EQ(r.w.settings().all().size(), 1u);
  EXPECT_EQ(r.w.settings().get(key::kPlayers), 2);
  EXPECT_EQ(flipped_label("+"), "-");
  EXPECT_EQ(flipped_label(""), "-");
}

// The button has no children and the other three slots are unset; neither the start nor a toggle
// may report an error.
TEST(FrontAddRemove, ButtonWithoutLabelIsSkipped) {
  frontfx::Rig r;
  r.w.settings().set(key::kPlayers, 4);
  r.open([](eng::World& w) {
    auto& panel = w.make("panel");
    auto& c = panel.add<addremoveplayer>();
    c.bbtn = &w.make("b", &panel);
  });
  r.frame();
  r.at("panel").find<addremoveplayer>()->addremb();
  EXPECT_TRUE(r.w.errors().empty());
}

}  // namespace
