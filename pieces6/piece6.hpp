#pragma once
// The six-colour piece classes: set gol (one shared track, home 100) and set
// lsgol (a path per colour, home 83), one class per colour.
#include "pieces4/piece_base.hpp"

namespace ludo {

namespace piece_traits {
#define LUDO_PIECE6(cls, set, colour) \
  inline constexpr PieceTraits cls{#cls, BoardSet::set, Colour::colour, home_index(BoardSet::set), PieceCollider::Circle};
LUDO_PIECE6(sbgol, Gol, Blue)
LUDO_PIECE6(sogol, Gol, Orange)
LUDO_PIECE6(sggol, Gol, Green)
LUDO_PIECE6(srgol, Gol, Red)
LUDO_PIECE6(svgol, Gol, Violet)
LUDO_PIECE6(sygol, Gol, Yellow)
LUDO_PIECE6(lsbgol, LsGol, Blue)
LUDO_PIECE6(lsogol, LsGol, Orange)
LUDO_PIECE6(lsggol, LsGol, Green)
LUDO_PIECE6(lsrgol, LsGol, Red)
LUDO_PIECE6(lsvgol, LsGol, Violet)
LUDO_PIECE6(lsygol, LsGol, Yellow)
#undef LUDO_PIECE6
}  // namespace piece_traits

// The behaviour shared by every six-colour piece.
class Piece6 : public PieceBase {
 public:
  using PieceBase::PieceBase;
};

// Set gol (shared track, home 100).
class sbgol : public Piece6 {
 public:
  sbgol() : Piece6(piece_traits::sbgol) {}
};
class sogol : public Piece6 {
 public:
  sogol() : Piece6(piece_traits::sogol) {}
};
class sggol : public Piece6 {
 public:
  sggol() : Piece6(piece_traits::sggol) {}
};
class srgol : public Piece6 {
 public:
  srgol() : Piece6(piece_traits::srgol) {}
};
class svgol : public Piece6 {
 public:
  svgol() : Piece6(piece_traits::svgol) {}
};
class sygol : public Piece6 {
 public:
  sygol() : Piece6(piece_traits::sygol) {}
};

// Set lsgol (own paths, home 83).
class lsbgol : public Piece6 {
 public:
  lsbgol() : Piece6(piece_traits::lsbgol) {}
};
class lsogol : public Piece6 {
 public:
  lsogol() : Piece6(piece_traits::lsogol) {}
};
class lsggol : public Piece6 {
 public:
  lsggol() : Piece6(piece_traits::lsggol) {}
};
class lsrgol : public Piece6 {
 public:
  lsrgol() : Piece6(piece_traits::lsrgol) {}
};
class lsvgol : public Piece6 {
 public:
  lsvgol() : Piece6(piece_traits::lsvgol) {}
};
class lsygol : public Piece6 {
 public:
  lsygol() : Piece6(piece_traits::lsygol) {}
};

}  // namespace ludo
