// The keys move a focus among the buttons and toggles and press the focused one
// through the same input path as the mouse; a mark shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/probe.hpp"
#include "eng/touch.hpp"
#include "eng/ui.hpp"

using namespace probe;

namespace {

// Two rows of buttons (top: left, right; below: wide) and a toggle, a dialog that can
// cover the lot with its own button, and a piece on the board.
struct Panel : Rig {
  eng::Node& canvas = world.make("canvas");
  std::vector<std::string> clicks;
  eng::Node* dialog = nullptr;
  eng::Node& piece = world.make("piece");
  Journal j;
  Panel() {
    canvas.add<eng::Canvas>();
    button("right", {300, 800}, {500, 900});
    button("left", {40, 805}, {240, 895});
    button("wide", {40, 600}, {500, 700});
    auto& t = item(canvas, "toggle", {40, 400}, {140, 480});
    t.add<eng::UiSwitch>().changed.add([this](bool) { clicks.push_back("toggle"); });
    button("off", {300, 400}, {500, 480}).set_active(false);  // not shown: not reached
    auto& dim = button("disabled", {40, 200}, {240, 280});
    dim.find<eng::UiButton>()->interactable = false;
    dialog = &item(canvas, "dialog", {0, 0}, {540, 960});
    dialog->add<eng::UiPicture>();
    auto& ok = item(*dialog, "ok", {200, 100}, {340, 160});
    ok.add<eng::UiButton>().clicked.add([this] { clicks.push_back("ok"); });
    ok.add<eng::UiPicture>();
    dialog->set_active(false);
    piece.add<eng::CircleArea>(0.5f);
    piece.add<Probe>(j, "piece");
    world.layout_ui();
    frame();
  }
  eng::Node& item(eng::Node& parent, const std::string& name, eng::Vec2 mn, eng::Vec2 mx) {
    auto& n = world.make(name, &parent);
    n.add<eng::UiRect>(eng::Vec2(0), eng::Vec2(0), mn, mx);
    return n;
  }
  eng::Node& button(const std::string& name, eng::Vec2 mn, eng::Vec2 mx) {
    auto& n = item(canvas, name, mn, mx);
    n.add<eng::UiButton>().clicked.add([this, name] { clicks.push_back(name); });
    n.add<eng::UiPicture>();
    return n;
  }
  void key(eng::Key k) {
    world.key(k);
    frame();
  }
  std::string focus() const {
    eng::Node* f = world.focused();
    return f ? f->name() : "";
  }
  std::vector<std::string> names(const std::vector<eng::Node*>& v) const {
    std::vector<std::string> out;
    for (auto* n : v) out.push_back(n->name());
    return out;
  }
  int rings() const {
    int n = 0;
    for (auto& u : world.build_draw_list().ui) n += u.ring > 0;
    return n;
  }
};

TEST(EngineKeyboardFocus, TabVisitsWhatAPressReachesInReadingOrder) {
  Panel p;
  EXPECT_EQ(p.names(p.world.focus_order()), (std::vector<std::string>{"left", "right", "wide", "toggle"}));
  EXPECT_EQ(p.focus(), "");
  EXPECT_EQ(p.rings(), 0);
  const std::pair<eng::Key, const char*> walk[] = {
      {eng::Key::Tab, "left"},     {eng::Key::Tab, "right"},  {eng::Key::Right, "wide"}, {eng::Key::Down, "toggle"},
      {eng::Key::Tab, "left"},     {eng::Key::BackTab, "toggle"}, {eng::Key::Up, "wide"}, {eng::Key::Left, "right"},
  };
  for (auto [k, want] : walk) {
    p.key(k);
    EXPECT_EQ(p.focus(), want);
    EXPECT_EQ(p.rings(), 2) << "the focused element is marked";
  }
  EXPECT_TRUE(p.clicks.empty()) << "moving presses nothing";

  // A dialog over everything: only its button is reached, and the mark leaves what it covers.
  p.dialog->set_active(true);
  p.frame();
  EXPECT_EQ(p.rings(), 0);
  p.key(eng::Key::Enter);
  p.frame();
  EXPECT_TRUE(p.clicks.empty()) << "a covered button is not pressed";
  EXPECT_EQ(p.names(p.world.focus_order()), (std::vector<std::string>{"ok"}));
  p.key(eng::Key::Tab);
  EXPECT_EQ(p.focus(), "ok");
  p.key(eng::Key::Space);
  p.frame();
  EXPECT_EQ(p.clicks, (std::vector<std::string>{"ok"}));
}

TEST(EngineKeyboardFocus, EnterAndSpacePressLikeTheMouseAndTheMouseTakesOver) {
  Panel p;
  p.key(eng::Key::Tab);
  p.key(eng::Key::Enter);  // pressed and released in the next frame, as a click
  p.frame();
  p.key(eng::Key::BackTab);
  p.key(eng::Key::Space);
  p.frame();
  EXPECT_EQ(p.clicks, (std::vector<std::string>{"left", "toggle"}));
  EXPECT_TRUE(p.world.keys_in_use());

  // A mouse press ends the keys' focus and its mark.
  auto at = p.world.screen_point_of(*p.world.find("wide"));
  p.world.press(*at);
  p.frame();
  p.world.release(*at);
  p.frame();
  EXPECT_EQ(p.focus(), "");
  EXPECT_FALSE(p.world.keys_in_use());
  EXPECT_EQ(p.rings(), 0);
  EXPECT_EQ(p.clicks, (std::vector<std::string>{"left", "toggle", "wide"}));
  p.key(eng::Key::Enter);
  p.frame();
  EXPECT_EQ(p.clicks.size(), 3u) << "Enter with nothing in focus presses nothing";
}

// A script that takes a key first keeps it from the focus.
TEST(EngineKeyboardFocus, AKeyAScriptClaimsIsNotTheFocusAndTheGameCanOfferObjects) {
  struct Taker : eng::Script {
    bool take = true;
    int got = 0;
    void each_frame() override {
      if (take && world().keys().claim(eng::Key::Tab)) ++got;
    }
  };
  Panel p;
  auto& taker = p.world.make("taker").add<Taker>();
  p.frame();
  p.key(eng::Key::Tab);
  EXPECT_EQ(taker.got, 1);
  EXPECT_EQ(p.focus(), "");
  EXPECT_FALSE(taker.world().keys().claim(eng::Key::Tab)) << "claimed once a frame";

  // The piece on the board: first in the round once offered, marked round its collider,
  // and pressed as a tap presses it.
  taker.take = false;
  p.world.set_focus_objects({&p.piece});
  EXPECT_EQ(p.names(p.world.focus_order()), (std::vector<std::string>{"piece", "left", "right", "wide", "toggle"}));
  p.key(eng::Key::Tab);
  EXPECT_EQ(p.focus(), "piece");
  EXPECT_TRUE(p.world.can_press(p.piece));
  p.frame();
  EXPECT_EQ(p.rings(), 2);
  auto list = p.world.build_draw_list();
  eng::Vec2 c = *p.world.screen_point_of(p.piece);
  for (auto& u : list.ui) {
    if (u.ring > 0) {
      EXPECT_NEAR((u.min.x + u.max.x) / 2, c.x, 0.5f);
      EXPECT_GT(u.max.x - u.min.x, 10.f) << "round the collider, not a dot";
    }
  }
  p.key(eng::Key::Enter);
  p.frame();
  EXPECT_EQ(std::count(p.j.begin(), p.j.end(), "piece:tap-over"), 1);
  p.piece.find<eng::CircleArea>()->set_enabled(false);
  p.frame();
  EXPECT_FALSE(p.world.can_press(p.piece));
  EXPECT_EQ(p.rings(), 0) << "no mark where a press would not reach";
}

}  // namespace
