#pragma once
// The six-colour piece classes: set gol (one shared track, home 100) and set
// lsgol (a path per colour, home 83), one class per colour. They run the one
// piece behaviour of pieces4 with the six-colour sets' rows; what only these
// classes do is listed as six-colour quirks below.
#include <array>
#include <cstdint>
#include <utility>

#include "pieces4/piece4.hpp"
#include "pieces4/piece_rules.hpp"

namespace ludo {

namespace walk_tables {
// Send-home shortcuts of the six-colour walks; B's keys are A's plus one.
extern const std::array<std::pair<std::uint8_t, std::uint8_t>, 17> kTableA, kTableB;
}  // namespace walk_tables

namespace walk_rules {
extern const WalkRule single;    // one square a step
extern const WalkRule single_a;  // one a step, with table A
extern const WalkRule double_b;  // two a step (1 goes to 0), with table B
}  // namespace walk_rules

namespace set_rules {
extern const SetRules gol, lsgol;
}

// What single six-colour classes do beside their set's rules.
enum Quirk6 : std::uint32_t {
  kGreenDebugLine = 1u << 0,   // on finishing, logs "grin===" and the finishing list's count
  kCountDebugLine = 1u << 1,   // on finishing, logs the count alone
  kStartResetsWinners = 1u << 2,  // start writes 0 to "owin1".."owin3"
  kWinnerToOwin1 = 1u << 3,    // a quick-mode win stores the code under "owin1"; else it goes to the finishing list
};

struct Piece6Row {
  PieceRow row;
  std::uint32_t quirks6;
};

namespace piece_rows {
extern const Piece6Row sbgol, sogol, sggol, srgol, svgol, sygol;
extern const Piece6Row lsbgol, lsogol, lsggol, lsrgol, lsvgol, lsygol;
}  // namespace piece_rows

// The behaviour shared by every six-colour piece.
class Piece6 : public Piece4 {
 public:
  explicit Piece6(const Piece6Row& r) : Piece4(r.row), quirks6_(r.quirks6) {}
  bool has6(Quirk6 q) const { return (quirks6_ & q) != 0; }

  void started() override;

 protected:
  void quick_win() override;
  void all_home_note(int sum) override;

 private:
  std::uint32_t quirks6_;
};

// Set gol (shared track, home 100).
class sbgol : public Piece6 {
 public:
  sbgol() : Piece6(piece_rows::sbgol) {}
  float zpos = 0.f;  // scene value; nothing reads it
};
// The five other gol colours carry a flag that nothing reads or writes.
class sogol : public Piece6 {
 public:
  sogol() : Piece6(piece_rows::sogol) {}
  bool aakhirMesabkoYahiAanaHai = false;
};
class sggol : public Piece6 {
 public:
  sggol() : Piece6(piece_rows::sggol) {}
  bool aakhirMesabkoYahiAanaHai = false;
};
class srgol : public Piece6 {
 public:
  srgol() : Piece6(piece_rows::srgol) {}
  bool aakhirMesabkoYahiAanaHai = false;
};
class svgol : public Piece6 {
 public:
  svgol() : Piece6(piece_rows::svgol) {}
  bool aakhirMesabkoYahiAanaHai = false;
};
class sygol : public Piece6 {
 public:
  sygol() : Piece6(piece_rows::sygol) {}
  bool aakhirMesabkoYahiAanaHai = false;
};

// Set lsgol (own paths, home 83).
class lsbgol : public Piece6 {
 public:
  lsbgol() : Piece6(piece_rows::lsbgol) {}
  float zpos = 0.f;  // scene value; nothing reads it
  // With two players, a target of 6..11 or 45..50 moves 26 squares on. Nothing in the game calls it.
  void playerKitnehai(int players);
};
class lsogol : public Piece6 {
 public:
  lsogol() : Piece6(piece_rows::lsogol) {}
};
class lsggol : public Piece6 {
 public:
  lsggol() : Piece6(piece_rows::lsggol) {}
};
class lsrgol : public Piece6 {
 public:
  lsrgol() : Piece6(piece_rows::lsrgol) {}
};
class lsvgol : public Piece6 {
 public:
  lsvgol() : Piece6(piece_rows::lsvgol) {}
};
class lsygol : public Piece6 {
 public:
  lsygol() : Piece6(piece_rows::lsygol) {}
};

}  // namespace ludo
