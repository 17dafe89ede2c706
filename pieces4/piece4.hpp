#pragma once
// The four-colour piece classes: sets 2, 2n, 2s, 2sh and 2gol, one class per colour.
// Each class is a named row of the traits table below over one shared base.
#include "turn/piece_base.hpp"

namespace ludo {

namespace piece_traits {
inline constexpr PieceTraits sbl2 = piece_row("sbl2", BoardSet::S2, Colour::Blue);
inline constexpr PieceTraits sgr2 = piece_row("sgr2", BoardSet::S2, Colour::Green);
inline constexpr PieceTraits sre2 = piece_row("sre2", BoardSet::S2, Colour::Red);
inline constexpr PieceTraits sye2 = piece_row("sye2", BoardSet::S2, Colour::Yellow);
inline constexpr PieceTraits sbl2n = piece_row("sbl2n", BoardSet::S2n, Colour::Blue);
inline constexpr PieceTraits sgr2n = piece_row("sgr2n", BoardSet::S2n, Colour::Green);
inline constexpr PieceTraits sre2n = piece_row("sre2n", BoardSet::S2n, Colour::Red);
inline constexpr PieceTraits sye2n = piece_row("sye2n", BoardSet::S2n, Colour::Yellow);
inline constexpr PieceTraits sbl2s = piece_row("sbl2s", BoardSet::S2s, Colour::Blue);
inline constexpr PieceTraits sgr2s = piece_row("sgr2s", BoardSet::S2s, Colour::Green);
inline constexpr PieceTraits sre2s = piece_row("sre2s", BoardSet::S2s, Colour::Red);
inline constexpr PieceTraits sye2s = piece_row("sye2s", BoardSet::S2s, Colour::Yellow);
inline constexpr PieceTraits sbl2sh = piece_row("sbl2sh", BoardSet::S2sh, Colour::Blue);
inline constexpr PieceTraits sgr2sh = piece_row("sgr2sh", BoardSet::S2sh, Colour::Green);
inline constexpr PieceTraits sre2sh = piece_row("sre2sh", BoardSet::S2sh, Colour::Red);
inline constexpr PieceTraits sye2sh = piece_row("sye2sh", BoardSet::S2sh, Colour::Yellow);
inline constexpr PieceTraits sbl2gol = piece_row("sbl2gol", BoardSet::S2gol, Colour::Blue);
inline constexpr PieceTraits sgr2gol = piece_row("sgr2gol", BoardSet::S2gol, Colour::Green);
inline constexpr PieceTraits sre2gol = piece_row("sre2gol", BoardSet::S2gol, Colour::Red);
inline constexpr PieceTraits sye2gol = piece_row("sye2gol", BoardSet::S2gol, Colour::Yellow);
}  // namespace piece_traits

// The behaviour shared by every four-colour piece.
class Piece4 : public PieceBase {
 public:
  using PieceBase::PieceBase;
};

// Set 2 (home 57). Blue piece 1's `my228` is what the set's dice reads as "blue has finished".
class sbl2 : public Piece4 {
 public:
  sbl2() : Piece4(piece_traits::sbl2) {}
  bool my228 = false;
  bool blue_mark() const override { return my228; }
};
class sgr2 : public Piece4 {
 public:
  sgr2() : Piece4(piece_traits::sgr2) {}
};
class sre2 : public Piece4 {
 public:
  sre2() : Piece4(piece_traits::sre2) {}
};
class sye2 : public Piece4 {
 public:
  sye2() : Piece4(piece_traits::sye2) {}
};

// Set 2n (home 49).
class sbl2n : public Piece4 {
 public:
  sbl2n() : Piece4(piece_traits::sbl2n) {}
};
class sgr2n : public Piece4 {
 public:
  sgr2n() : Piece4(piece_traits::sgr2n) {}
};
class sre2n : public Piece4 {
 public:
  sre2n() : Piece4(piece_traits::sre2n) {}
};
class sye2n : public Piece4 {
 public:
  sye2n() : Piece4(piece_traits::sye2n) {}
};

// Set 2s (home 25). Blue piece 1's `my24` does on this set what `my228` does on set 2.
class sbl2s : public Piece4 {
 public:
  sbl2s() : Piece4(piece_traits::sbl2s) {}
  bool my24 = false;
  bool blue_mark() const override { return my24; }
};
class sgr2s : public Piece4 {
 public:
  sgr2s() : Piece4(piece_traits::sgr2s) {}
};
class sre2s : public Piece4 {
 public:
  sre2s() : Piece4(piece_traits::sre2s) {}
};
class sye2s : public Piece4 {
 public:
  sye2s() : Piece4(piece_traits::sye2s) {}
};

// Set 2sh (home 56).
class sbl2sh : public Piece4 {
 public:
  sbl2sh() : Piece4(piece_traits::sbl2sh) {}
};
class sgr2sh : public Piece4 {
 public:
  sgr2sh() : Piece4(piece_traits::sgr2sh) {}
};
class sre2sh : public Piece4 {
 public:
  sre2sh() : Piece4(piece_traits::sre2sh) {}
};
class sye2sh : public Piece4 {
 public:
  sye2sh() : Piece4(piece_traits::sye2sh) {}
};

// Set 2gol (home 42).
class sbl2gol : public Piece4 {
 public:
  sbl2gol() : Piece4(piece_traits::sbl2gol) {}
};
class sgr2gol : public Piece4 {
 public:
  sgr2gol() : Piece4(piece_traits::sgr2gol) {}
};
class sre2gol : public Piece4 {
 public:
  sre2gol() : Piece4(piece_traits::sre2gol) {}
};
class sye2gol : public Piece4 {
 public:
  sye2gol() : Piece4(piece_traits::sye2gol) {}
};

}  // namespace ludo
