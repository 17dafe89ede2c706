#pragma once
// A small board built in code: the persistent state object (in a boot scene),
// a match manager, the dice with its box collider and controller, four or six
// colour lists of four pieces with their object tree and collider, short paths,
// board sounds, the kill tally and the look indicator. Headless.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "eng/world.hpp"
#include "turn/piece_base.hpp"
#include "turn/admob.hpp"
#include "turn/dice.hpp"
#include "turn/ludomanager.hpp"

namespace turnfx {

enum class DiceClass { Dice, sbd2, sbd2n, sbd2s, sbd2sh, sbd2gol, sbdgol, lsbdgol };

ludo::BoardSet set_of(DiceClass d);
const char* name_of(DiceClass d);
// The board scene name a test board of that class gets unless it names another.
std::string default_scene(DiceClass d);

ludo::DiceController& add_dice_class(eng::Node& n, DiceClass d);

struct BoardPlan {
  DiceClass dice = DiceClass::sbd2n;
  std::string scene;  // empty: default_scene(dice)
  ludo::Colour opening = ludo::Colour::Blue;  // the dice starts on this corner, collider enabled
  bool vsone = false;
  // Starting path index of each piece, by colour (b r g y o v) and piece.
  std::array<std::array<int, 4>, 6> start{};
  float myturn_seconds = 0.5f;  // 0: a silent clip
  bool with_myturn = true;
  int path_squares = 6;
  bool with_admob = true;
  // Runs at the end of the board's build, before any creation or start.
  std::function<void(ludo::ludomanager&, eng::World&)> setup;
  // Attaches a piece's class; empty: the set's class (kit::add_piece_class).
  std::function<ludo::PieceBase&(eng::Node&, ludo::BoardSet, ludo::Colour)> piece_class;

  BoardPlan& prompt(float seconds, bool present = true) {
    myturn_seconds = seconds;
    with_myturn = present;
    return *this;
  }
  BoardPlan& no_admob() {
    with_admob = false;
    return *this;
  }
};

inline BoardPlan plan(DiceClass d, bool vs = false) {
  BoardPlan s;
  s.dice = d;
  s.vsone = vs;
  return s;
}

class Board {
 public:
  explicit Board(BoardPlan plan = {});
  ~Board();
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  eng::HeadlessBackend backend;
  eng::World world{backend};
  BoardPlan plan;

  // Boots the persistent object, then builds the board scene (no frame of it has run).
  void open();
  // One frame of 1/60 s with `steps` physics steps.
  void frame(int steps = 1);
  void frames(int n, int steps = 0);
  // Frames (no physics steps) until the controller has evaluated one more roll; false if none came.
  bool finish_roll(int max_frames = 120);
  // A press and release on the dice, delivered in the next frame.
  void tap_dice();

  ludo::ludomanager& mgr() const;
  ludo::DiceController& dice() const;
  ludo::admob& state() const;
  eng::Node& dice_node() const;
  eng::Node& piece(ludo::Colour c, int index) const;  // index 0..3
  ludo::PieceBase& piece_class(ludo::Colour c, int index) const;
  eng::Collider& piece_collider(ludo::Colour c, int index) const;
  eng::Node& ring(ludo::Colour c, int index) const;
  eng::UiLabel& progress_label(ludo::Colour c) const;
  eng::UiPicture& progress_bar(ludo::Colour c) const;
  eng::UiLabel& tally_text(ludo::Colour x, ludo::Colour y) const;
  eng::SoundSource& aud() const;
  std::string scene() const;
  int colours() const;
  std::vector<ludo::Colour> colour_list() const;

  // Sets a colour's four path indices.
  void set_path(ludo::Colour c, std::array<int, 4> idx);
  // Puts the dice on a colour's corner with its collider enabled and the rolled flag clear.
  void give_dice(ludo::Colour c);

  // Sound events of the board source `aud` of one kind and clip.
  int sound_count(eng::SoundEvent::Kind k, const std::string& clip) const;

 private:
  void build_board(eng::World& w);
};

}  // namespace turnfx
