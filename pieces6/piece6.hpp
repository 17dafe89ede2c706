#pragma once
// The six-colour piece classes: set gol (one shared track, home 100) and set
// lsgol (a path per colour, home 83), one class per colour.
#include "turn/piece_base.hpp"

namespace ludo {

namespace piece_traits {
inline constexpr PieceTraits sbgol = piece_row("sbgol", BoardSet::Gol, Colour::Blue);
inline constexpr PieceTraits sogol = piece_row("sogol", BoardSet::Gol, Colour::Orange);
inline constexpr PieceTraits sggol = piece_row("sggol", BoardSet::Gol, Colour::Green);
inline constexpr PieceTraits srgol = piece_row("srgol", BoardSet::Gol, Colour::Red);
inline constexpr PieceTraits svgol = piece_row("svgol", BoardSet::Gol, Colour::Violet);
inline constexpr PieceTraits sygol = piece_row("sygol", BoardSet::Gol, Colour::Yellow);
inline constexpr PieceTraits lsbgol = piece_row("lsbgol", BoardSet::LsGol, Colour::Blue);
inline constexpr PieceTraits lsogol = piece_row("lsogol", BoardSet::LsGol, Colour::Orange);
inline constexpr PieceTraits lsggol = piece_row("lsggol", BoardSet::LsGol, Colour::Green);
inline constexpr PieceTraits lsrgol = piece_row("lsrgol", BoardSet::LsGol, Colour::Red);
inline constexpr PieceTraits lsvgol = piece_row("lsvgol", BoardSet::LsGol, Colour::Violet);
inline constexpr PieceTraits lsygol = piece_row("lsygol", BoardSet::LsGol, Colour::Yellow);
}  // namespace piece_traits

// The behaviour shared by every six-colour piece.
class Piece6 : public PieceBase {
 public:
  using PieceBase::PieceBase;
  // Local position of the sprite root once the piece is home.
  eng::Vec3 mylastpos{0.f};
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

// Adds the class of set s (gol or lsgol) and colour c to a piece object.
Piece6& add_piece6(eng::Node& n, BoardSet s, Colour c);

}  // namespace ludo
