#pragma once
// A four-colour test board for the pieces: the turn fixture's board with paths
// of the set's length that share one ring of 52 squares (so colours meet), a
// home column of five per colour and one centre home, yards well away from
// every square, and sprites on every layer. Headless.
#include <array>
#include <functional>
#include <stdexcept>
#include <string>

#include "pieces4/piece4.hpp"
#include "turn/fixture.hpp"

namespace p4fx {

inline constexpr ludo::BoardSet kFourSets[] = {ludo::BoardSet::S2, ludo::BoardSet::S2n, ludo::BoardSet::S2s,
                                               ludo::BoardSet::S2sh, ludo::BoardSet::S2gol};

turnfx::DiceClass dice_of(ludo::BoardSet s);
const char* set_name(ludo::BoardSet s);

struct Plan {
  ludo::BoardSet set = ludo::BoardSet::S2n;
  int players = 4;  // "plyr"; 0 leaves it unset
  bool vsone = false;
  int qm = 0;
  ludo::Colour opening = ludo::Colour::Blue;
  bool manual_dice = true;      // auto-roll off after the start: the dice rolls only when told
  bool yard_container = false;  // pieces start as children of a plain "yard" object
  // Runs at the end of the build, after the board's own set-up.
  std::function<void(ludo::ludomanager&, eng::World&)> setup;
  // Attaches each piece's class; empty: the set's own class.
  std::function<ludo::PieceBase&(eng::Node&, ludo::BoardSet, ludo::Colour)> piece_class;
};

inline Plan on(ludo::BoardSet s, int players = 4) {
  Plan p;
  p.set = s;
  p.players = players;
  return p;
}

class Board4 {
 public:
  explicit Board4(Plan p);
  Plan plan;
  turnfx::Board fx;

  eng::World& world() { return fx.world; }
  ludo::ludomanager& mgr() const { return fx.mgr(); }
  ludo::admob& state() const { return fx.state(); }
  ludo::DiceController& dice() const { return fx.dice(); }
  // Pieces by colour and index 0..3, once start() has run.
  eng::Node& node(ludo::Colour c, int i) const { return *slot(nodes_, c, i); }
  ludo::Piece4& piece(ludo::Colour c, int i) const { return *slot(pieces_, c, i); }
  eng::Node& square(ludo::Colour c, int k) const;
  int home() const;
  // The ring square that path index k of colour c is, or -1 off the ring.
  static int ring_of(ludo::Colour c, int k, int home);
  // Path index of colour c on the ring square of path index k of colour from, or -1.
  int index_on(ludo::Colour c, ludo::Colour from, int k) const;

  // Runs the first frame (creations and starts, no physics step).
  void start();
  void rest(ludo::Colour c, int i, int k) { piece(c, i).rest_on(static_cast<std::uint8_t>(k)); }
  // The dice on c's corner after a roll of pt, collider off, piece i chosen.
  void choose(ludo::Colour c, int i, int pt);
  // Frames of one physics step each.
  void steps(int n) { fx.frames(n, 1); }
  // Frames of one physics step until done() or max frames; true when done.
  bool run_until(const std::function<bool()>& done, int max_frames = 2000);
  bool on_turn(ludo::Colour c) const;
  bool winner_requested() const;
  // Gives the dice to c as a hand-over would, without rolling.
  void give_dice(ludo::Colour c) { fx.give_dice(c); }
  // Runs piece i of c through a move of pt to its end (and the frame's settle); false if it never ends.
  bool move(ludo::Colour c, int i, int pt, int max_frames = 600);
  // Sound events of a source ("aud", "aud2"), kind and clip.
  int sounds(const std::string& source, eng::SoundEvent::Kind k, const std::string& clip) const;

 private:
  template <class T>
  static T* slot(const std::array<std::array<T*, 4>, 4>& a, ludo::Colour c, int i) {
    T* p = a.at(static_cast<std::size_t>(c)).at(static_cast<std::size_t>(i));
    if (!p) throw std::logic_error("the board has not started");
    return p;
  }
  std::array<std::array<eng::Node*, 4>, 4> nodes_{};
  std::array<std::array<ludo::Piece4*, 4>, 4> pieces_{};
};

}  // namespace p4fx
