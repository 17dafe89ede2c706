// Playing with the keys alone: every roll and every piece chosen by a key, which stands
// for the tap on the dice or piece and goes through the same presses.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "boards/harness.hpp"
#include "eng/ui.hpp"
#include "scenes/boards/turn_choices.hpp"
#include "turn/admob.hpp"

namespace {

using eng::Key;
using ludo::Colour;

constexpr Colour kFour[] = {Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow};

struct TapCount : eng::Script {
  int taps = 0;
  void tap_released() override { ++taps; }
};

bool over(boardfx::Game& g) {
  auto& r = g.world.scene_requests();
  return std::count(r.begin(), r.end(), ludo::scene::kWinner) > 0;
}

struct Keyed : boardfx::Game {
  explicit Keyed(std::uint64_t seed) : Game(seed) {}
  void key(Key k) {
    world.key(k);
    frame();
    frame();
  }
  std::string focus() const {
    eng::Node* f = world.focused();
    return f ? f->name() : "";
  }
  // Tab round the whole ring once, switching every colour's AUTO badge: then the dice
  // waits for a tap (a key) on every turn.
  std::vector<Colour> switch_automatic_rolls_off() {
    std::vector<Colour> switched;
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i) {
      key(Key::Tab);
      std::string f = focus();
      if (std::find(seen.begin(), seen.end(), f) != seen.end()) break;
      seen.push_back(f);
      if (f.rfind("toggle ", 0) == 0) {
        key(Key::Space);
        for (Colour c : {Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow})
          if (f == std::string("toggle ") + "brgy"[static_cast<int>(std::find(std::begin(kFour), std::end(kFour), c) - kFour)])
            switched.push_back(c);
      }
    }
    return switched;
  }
};

// On a portrait screen and on landscape ones (wide and 4:3), whose dice corners stand beside the board.
TEST(KeyboardPlay, AWholePassAndPlayMatchByKeysAlone) {
  for (eng::Vec2 z : {eng::Vec2{540, 960}, eng::Vec2{960, 540}, eng::Vec2{720, 540}}) {
    for (auto [scene, players] : {std::pair{"ludon", 2}, std::pair{"ludogol2", 3}}) {
      SCOPED_TRACE(std::string(scene) + (z.x > z.y ? " wide" : " portrait"));
      Keyed g(7);
      g.backend.screen = z;
      g.open(scene, players);
      g.start();
      std::vector<Colour> switched = g.switch_automatic_rolls_off();
      ASSERT_EQ(switched.size(), static_cast<std::size_t>(players));
      for (Colour c : switched) EXPECT_FALSE(g.dice().auto_roll(c)) << ludo::code(c);
      // Enter rolls and takes the marked piece; the number keys pick one; Tab moves the mark.
      const Key round[] = {Key::Enter, Key::Digit2, Key::Space, Key::Tab, Key::Enter, Key::Digit1, Key::Enter};
      int pressed = 0;
      for (int f = 0; f < 60 * 1500 && !over(g); ++f) {
        g.frame();
        if (f % 6 == 0) g.world.key(round[pressed++ % std::size(round)]);
      }
      ASSERT_TRUE(over(g)) << "the match stalled";
      EXPECT_EQ(g.world.find("autoplay"), nullptr) << "nothing but keys played";
      EXPECT_EQ(g.world.errors(), std::vector<std::string>{});
      ASSERT_NE(ludo::admob::adinstance(g.world).get(), nullptr);
      EXPECT_GE(ludo::admob::adinstance(g.world)->owin.size() + 1, static_cast<std::size_t>(players));
    }
  }
}

// With two or more pieces offered, the mark starts on the first, Tab moves it, Enter takes
// the marked one; the keys 1 to 4 take the first to fourth.
TEST(KeyboardPlay, TheMarkedOrNumberedPieceIsTheOneThatMoves) {
  int checked = 0;
  for (std::uint64_t seed = 1; seed <= 40 && checked < 6; ++seed) {
    Keyed g(seed);
    g.open("ludo", 2);
    g.start();
    g.key(Key::Tab);  // the keys are in use from here
    ludo::TurnReader reader;
    for (int f = 0; f < 60 * 300 && checked < 6 && !over(g); ++f) {
      g.frame();
      ludo::TurnChoices now = reader.read(g.world);
      std::vector<eng::Node*> reach;
      for (eng::Node* p : now.offered)
        if (g.world.can_press(*p)) reach.push_back(p);
      if (reach.size() < 2) continue;
      g.frame();
      ASSERT_EQ(g.world.focused(), reach[0]) << "the mark goes to the first offered piece";
      bool by_number = checked % 2 == 1;
      eng::Node* want = reach[1];
      std::map<eng::Node*, eng::Vec3> at;
      for (eng::Node* p : reach) at[p] = p->position();
      if (by_number) {
        g.key(Key::Digit2);
      } else {
        g.key(Key::Tab);
        ASSERT_EQ(g.world.focused(), want);
        g.key(Key::Enter);
      }
      for (int i = 0; i < 120; ++i) g.frame();
      for (eng::Node* p : reach) EXPECT_EQ(p->position() != at[p], p == want) << "seed " << seed << " " << p->name();
      ++checked;
    }
  }
  EXPECT_EQ(checked, 6);
}

// A key reaches only what a tap would: with the quit dialog over the board, the number
// keys and Enter choose no piece and roll nothing; Tab goes round the dialog's buttons.
TEST(KeyboardPlay, KeysReachNothingUnderADialog) {
  Keyed g(3);
  g.open("ludon", 2);
  g.start();
  ASSERT_EQ(g.switch_automatic_rolls_off().size(), 2u);
  std::vector<TapCount*> probes{&g.mgr().bd->add<TapCount>()};
  for (Colour c : kFour)
    for (auto& p : g.mgr().list(c))
      if (p.get()) probes.push_back(&p->add<TapCount>());
  g.world.back_key();  // the quit dialog
  g.frame();
  g.frame();
  std::vector<std::string> ring;
  for (eng::Node* n : g.world.focus_order()) ring.push_back(n->name());
  ASSERT_FALSE(ring.empty());
  for (const std::string& n : ring) EXPECT_EQ(n.find("toggle"), std::string::npos) << n << " is under the dialog";
  for (int i = 0; i < 600; ++i) {
    g.frame();
    if (i % 10 == 0) g.world.key(std::array{Key::Digit1, Key::Digit2, Key::Space}[static_cast<std::size_t>(i / 10 % 3)]);
  }
  for (TapCount* t : probes) EXPECT_EQ(t->taps, 0) << t->node().name();
}

TEST(KeyboardPlay, MSilencesTheGameAndTheSettingKeepsIt) {
  {
    Keyed g(1);
    g.open("ludo", 2);
    g.start();
    EXPECT_FALSE(g.world.muted());
    g.key(Key::M);
    EXPECT_TRUE(g.world.muted());
    EXPECT_EQ(g.world.settings().get(ludo::key::kMute), 1);
    g.key(Key::M);
    EXPECT_FALSE(g.world.muted());
    EXPECT_EQ(g.world.settings().get(ludo::key::kMute), 0);
  }
  Keyed again(1);
  again.world.settings().set(ludo::key::kMute, 1);
  again.open("ludo", 2);
  again.start();
  EXPECT_TRUE(again.world.muted()) << "a stored mute holds from the start";
}

}  // namespace
