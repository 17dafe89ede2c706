#pragma once
// The four-colour piece classes: sets 2, 2n, 2s, 2sh and 2gol, one class per colour.
// Each class is a named row of the traits table below over one shared base.
#include "pieces4/piece_base.hpp"

namespace ludo {

namespace piece_traits {
#define LUDO_PIECE4(cls, set, colour) \
  inline constexpr PieceTraits cls{#cls, BoardSet::set, Colour::colour, home_index(BoardSet::set), PieceCollider::Box};
LUDO_PIECE4(sbl2, S2, Blue)
LUDO_PIECE4(sgr2, S2, Green)
LUDO_PIECE4(sre2, S2, Red)
LUDO_PIECE4(sye2, S2, Yellow)
LUDO_PIECE4(sbl2n, S2n, Blue)
LUDO_PIECE4(sgr2n, S2n, Green)
LUDO_PIECE4(sre2n, S2n, Red)
LUDO_PIECE4(sye2n, S2n, Yellow)
LUDO_PIECE4(sbl2s, S2s, Blue)
LUDO_PIECE4(sgr2s, S2s, Green)
LUDO_PIECE4(sre2s, S2s, Red)
LUDO_PIECE4(sye2s, S2s, Yellow)
LUDO_PIECE4(sbl2sh, S2sh, Blue)
LUDO_PIECE4(sgr2sh, S2sh, Green)
LUDO_PIECE4(sre2sh, S2sh, Red)
LUDO_PIECE4(sye2sh, S2sh, Yellow)
LUDO_PIECE4(sbl2gol, S2gol, Blue)
LUDO_PIECE4(sgr2gol, S2gol, Green)
LUDO_PIECE4(sre2gol, S2gol, Red)
LUDO_PIECE4(sye2gol, S2gol, Yellow)
#undef LUDO_PIECE4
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
