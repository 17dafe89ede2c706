#include "pieces6/piece6.hpp"

namespace ludo {

Piece6& add_piece6(eng::Node& n, BoardSet s, Colour c) {
  const bool ls = s == BoardSet::LsGol;
  switch (c) {
    case Colour::Blue: return ls ? static_cast<Piece6&>(n.add<lsbgol>()) : n.add<sbgol>();
    case Colour::Orange: return ls ? static_cast<Piece6&>(n.add<lsogol>()) : n.add<sogol>();
    case Colour::Green: return ls ? static_cast<Piece6&>(n.add<lsggol>()) : n.add<sggol>();
    case Colour::Red: return ls ? static_cast<Piece6&>(n.add<lsrgol>()) : n.add<srgol>();
    case Colour::Violet: return ls ? static_cast<Piece6&>(n.add<lsvgol>()) : n.add<svgol>();
    case Colour::Yellow: return ls ? static_cast<Piece6&>(n.add<lsygol>()) : n.add<sygol>();
  }
  return n.add<sbgol>();
}

}  // namespace ludo
