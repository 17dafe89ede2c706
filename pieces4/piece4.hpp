#pragma once
// The playing piece: one behaviour for every board set, driven by the class's
// row (pieces4/piece_rules.hpp). The four-colour classes of sets 2, 2n, 2s, 2sh
// and 2gol are thin named classes over it.
//
// What a board scene gives a piece (see add_piece4):
//  - the piece object, named "b1".."y4", in the match manager's colour list at
//    index n - 1, with the piece collider of its set (a box here) and the tree
//    of tree:: (sprite root, ring, z1 with trail, z11/z110, z12, and on sets 2n
//    and 2s the label holder with a text);
//  - its colour's path in the manager (element 0 the yard exit point, 1 the
//    start square, E home), the dice object with the set's controller and a box
//    collider, the board sounds, the sparkles and the kill tally texts;
//  - `mylastpos`: where the sprite root rests once the piece is home.
#include <cstdint>
#include <string>

#include "common/missing_refs.hpp"
#include "eng/handle.hpp"
#include "eng/routine.hpp"
#include "eng/touch.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "pieces4/piece_rules.hpp"
#include "turn/piece_base.hpp"

namespace ludo {

class ludomanager;
class admob;
class DiceController;

class Piece4 : public PieceBase {
 public:
  explicit Piece4(const PieceRow& row);

  const PieceRow& row() const { return *row_; }
  const SetRules& rules() const { return *row_->rules; }
  bool has(Quirk q) const { return (row_->quirks & q) != 0; }
  const WalkRule& walk_rule() const { return row_->walk ? *row_->walk : row_->rules->walk; }

  // Where the sprite root rests once the piece is home (scene value).
  eng::Vec3 mylastpos{0.f};
  // The piece's own walking-home flag: true while its send-home walk runs.
  bool goback = false;

  // A new send-home walk of this piece, not started; the capturer runs it on itself.
  eng::Routine gobackbaba();

  // Puts the piece at rest on square k of its path (0: in its yard), between moves.
  void rest_on(std::uint8_t k);

  // State for tests and tools.
  std::uint8_t target() const { return maxwaypt; }
  bool left_yard() const { return sixPadgoNi; }
  bool settle_pending() const { return not6; }
  bool moving() const { return maxwayptsupport; }
  bool countdown_running() const { return jinkle; }
  std::uint8_t countdown() const { return jinklebt; }
  bool sparkles_played() const { return sparklesupport; }
  bool search_pending() const { return stopforloop; }
  eng::Vec3 yard_position() const { return myinipos; }
  bool ended_match() const { return match_over_; }

  void started() override;
  void each_step() override;
  void after_frame() override;
  void tap_released() override;
  void tap_released_over() override;
  void destroying() override;

 protected:
  // The steps, in the order they run; a set may replace any of them.
  virtual void label_step(bool on_turn);
  virtual void parent_step(bool on_turn);
  virtual void highlight_step();
  virtual void move_step();
  virtual void yard_exit_step();
  virtual void land();
  virtual void home_look();
  virtual void settle();
  virtual void tap();
  // Captures every opponent on this piece's position; returns how many.
  virtual int capture();
  // The quick-mode win: the colour's code to "owin1", routines stopped, the winner screen.
  virtual void quick_win();
  // Called at the all-home test with the colour's path-index sum.
  virtual void all_home_note(int /*sum*/) {}
  // The colour is all home and no colour can take the dice any more, or the count says so.
  virtual void game_over();

  // Helpers.
  ludomanager* manager();
  admob* persistent();
  DiceController* dice();
  std::uint8_t rolled_value();
  bool on_turn();
  eng::Node* square(int k);
  bool on_square(int k);
  Colour next_colour() const;
  // Writes 0 to "owin1" to "owin3", in one change.
  void clear_winners();
  void hand_to(Colour c);
  void refresh_tally();
  void play_forward();
  // The hop towards square cwaypt, dir +1 forward or -1 back (bounce-back).
  void hop(int dir);
  bool anyone_can_take_dice();
  PieceBase* piece_at(Colour c, int index);

  // Fields of the behaviour.
  bool sparklesupport = false;
  bool am_home = false;  // the home sound has been played for this piece
  float spd = 0.f;
  std::uint8_t maxwaypt = 0;
  bool maxwayptsupport = false;
  bool enemy = false;
  bool not6 = false;
  bool phad2 = false;
  bool scaler = false;
  float maxscale = 0.f;
  bool maxscalesupport = false;
  bool yahaseChalo = false;
  bool sixPadgoNi = false;
  bool jinkle = false;
  std::uint8_t jinklebt = 0;
  eng::Vec3 myinipos{0.f};
  bool stopforloop = false;
  std::string myname;
  bool match_over_ = false;

  // The tree and colliders, looked up at start.
  eng::Ref<eng::Node> z, z0, z1, z12n;
  eng::Ref<eng::SpriteView> zsp, z0sp, z1sp, z11sp, z12sp, z110sp;
  eng::Ref<eng::UiLabel> t;
  eng::Ref<eng::Collider> mycol;
  eng::Ref<eng::BoxArea> bdcol;

 private:
  const PieceRow* row_;
  MissingRefs refs_;
};

// Attaches the piece class of set s and colour c to a piece object; null when
// the set has no such class here (six-colour sets live in pieces6).
Piece4* add_piece4(eng::Node& piece, BoardSet s, Colour c);

namespace piece_rows {
extern const PieceRow sbl2, sgr2, sre2, sye2;
extern const PieceRow sbl2n, sgr2n, sre2n, sye2n;
extern const PieceRow sbl2s, sgr2s, sre2s, sye2s;
extern const PieceRow sbl2sh, sgr2sh, sre2sh, sye2sh;
extern const PieceRow sbl2gol, sgr2gol, sre2gol, sye2gol;
}  // namespace piece_rows

// Set 2 (home 57). Blue piece 1's `my228` is what the set's dice reads as "blue has finished".
class sbl2 : public Piece4 {
 public:
  sbl2() : Piece4(piece_rows::sbl2) {}
  bool my228 = false;
  bool blue_mark() const override { return my228; }
  void am() { tap(); }  // the tap's body
  void started() override {
    my228 = false;
    Piece4::started();
  }
};
class sgr2 : public Piece4 {
 public:
  sgr2() : Piece4(piece_rows::sgr2) {}
  void am() { tap(); }  // the tap's body
};
class sre2 : public Piece4 {
 public:
  sre2() : Piece4(piece_rows::sre2) {}
  void am() { tap(); }  // the tap's body
};
class sye2 : public Piece4 {
 public:
  sye2() : Piece4(piece_rows::sye2) {}
  void am() { tap(); }  // the tap's body
};

// Set 2n (home 49).
class sbl2n : public Piece4 {
 public:
  sbl2n() : Piece4(piece_rows::sbl2n) {}
};
class sgr2n : public Piece4 {
 public:
  sgr2n() : Piece4(piece_rows::sgr2n) {}
};
class sre2n : public Piece4 {
 public:
  sre2n() : Piece4(piece_rows::sre2n) {}
};
class sye2n : public Piece4 {
 public:
  sye2n() : Piece4(piece_rows::sye2n) {}
};

// Set 2s (home 25). Blue piece 1's `my24` does on this set what `my228` does on set 2.
class sbl2s : public Piece4 {
 public:
  sbl2s() : Piece4(piece_rows::sbl2s) {}
  bool my24 = false;
  bool blue_mark() const override { return my24; }
  void started() override {
    my24 = false;
    Piece4::started();
  }
};
class sgr2s : public Piece4 {
 public:
  sgr2s() : Piece4(piece_rows::sgr2s) {}
};
class sre2s : public Piece4 {
 public:
  sre2s() : Piece4(piece_rows::sre2s) {}
};
class sye2s : public Piece4 {
 public:
  sye2s() : Piece4(piece_rows::sye2s) {}
};

// Set 2sh (home 56).
class sbl2sh : public Piece4 {
 public:
  sbl2sh() : Piece4(piece_rows::sbl2sh) {}
};
class sgr2sh : public Piece4 {
 public:
  sgr2sh() : Piece4(piece_rows::sgr2sh) {}
};
class sre2sh : public Piece4 {
 public:
  sre2sh() : Piece4(piece_rows::sre2sh) {}
};
class sye2sh : public Piece4 {
 public:
  sye2sh() : Piece4(piece_rows::sye2sh) {}
};

// Set 2gol (home 42).
class sbl2gol : public Piece4 {
 public:
  sbl2gol() : Piece4(piece_rows::sbl2gol) {}
};
class sgr2gol : public Piece4 {
 public:
  sgr2gol() : Piece4(piece_rows::sgr2gol) {}
};
class sre2gol : public Piece4 {
 public:
  sre2gol() : Piece4(piece_rows::sre2gol) {}
};
class sye2gol : public Piece4 {
 public:
  sye2gol() : Piece4(piece_rows::sye2gol) {}
};

}  // namespace ludo
