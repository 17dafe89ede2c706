#pragma once
// What the piece classes differ in: one row of board-set rules per set, the
// walk rules, and an explicit list of per-class quirks. A class is a name, a
// set's rules and its quirks; the behaviour itself is written once (Piece4).
//
// Adding a set: a SetRules row (its dice controller, squares, scales, absent
// counts per colour, victims per colour, walk rule and time, and the switches
// below), a PieceRow per class (piece_class_row; a class may bring
// its own WalkRule), and thin classes over Piece4 or a subclass of it. What no
// row can say goes into the virtual steps and hooks of Piece4 (all_home_note,
// quick_win, game_over, settle, ...).
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "common/types.hpp"
#include "turn/piece_base.hpp"

namespace ludo {

struct DiceTraits;

// How a send-home walk steps down its path: a shortcut table keyed on the index
// before the step, otherwise `stride` squares lower (never below 0).
struct WalkRule {
  std::span<const std::pair<std::uint8_t, std::uint8_t>> shortcuts;
  std::uint8_t stride = 1;
  std::uint8_t next(std::uint8_t from) const;
};

// The rules of one board set; its colours and home index follow from the set. A row
// names only what it does not share with most others.
struct SetRules {
  enum class Scale : std::uint8_t { Fixed, Pulse };
  enum class Orders : std::uint8_t {
    Fixed,         // sprite root 1, z1 2, z11 3, z110 4
    FixedWithZ12,  // the same, z12 3 as well
    ByName,        // by piece number n: base 1 - 5(n - 1), then +1, +2, +2 (z12), +3
  };

  BoardSet set;
  const DiceTraits* dice;  // the controller whose rolled value the pieces read

  // Squares, as the mover's own path indices.
  std::span<const std::uint8_t> safe;   // a landing there captures nothing (home included)
  std::span<const std::uint8_t> katta;  // a landing there plays `katta`

  // Resting on squares: the search range's low end, and whether it is pending at start.
  std::uint8_t search_from = 1;
  bool search_armed = true;

  // Remaining-steps label (child 0/2/0) and the indices left blank on other colours' turns.
  bool steps_label = false;
  std::span<const std::uint8_t> label_blank = {};

  // The highlight of an offered piece.
  Scale highlight_scale = Scale::Pulse;
  float highlight_fixed = 0.f;  // sprite root scale when Fixed
  Orders orders = Orders::Fixed;
  int ring_order = 0;
  bool nudge = false;           // a sprite root at local x -0.15 moves to (-0.25, -0.35, 0)
  bool setup_moves_z1 = false;  // a move's set-up also puts z1 at (0, 0, -0.001)

  // Hops and landing (piece object's uniform scale; speed rise per physics step).
  float hop_up = 0.3f, hop_down = 0.25f, hop_step = 2.f, land_scale = 0.3f;
  float exit_step = 1.4f;  // speed rise when leaving the yard

  // Home look and sound.
  float home_scale = 0.8f;
  bool win_plays_source = false;  // a plain play of `win`, not a one-shot

  bool bounce_back = true;          // a target beyond home is reflected back from it
  bool quick_mode = true;           // "qm" = 1 arms a countdown in the home look
  bool vs_from_persistent = false;  // versus-computer flag read from the persistent object, not the manager

  // Bit n set: the colour is absent when "plyr" is n. By colour, b r g y o v.
  std::array<std::uint16_t, 6> absent_at;

  // The send-home walk.
  bool walk_ends_in_yard = true;  // at the yard position; otherwise on square 0
  float walk_seconds = 0.01f;     // tween and wait of each step
  WalkRule walk = {};             // the set's rule (one square at a time); a class may have its own

  bool shared_path = false;                 // every colour walks `ggb`
  bool home_early_exit = false;             // a piece on its home square does nothing in its physics step
  bool extra_roll_after_game_over = false;  // the landing that ends the match still hands back after a six
  bool tap_over = false;                    // a tap counts only when released over the collider

  // Opponents compared in a capture, in order, by capturer (b r g y o v).
  std::array<std::span<const Colour>, 6> victims;

  int colours() const { return colour_count(set); }  // 4: damdam2 and refreshkilldata; 6: damdam and refreshkilldata2
  bool is_safe(std::uint8_t k) const;
  bool is_katta(std::uint8_t k) const;
  bool absent(Colour c, int players) const;
};

// Quirks of single classes, each named where a class row uses it.
enum Quirk : std::uint32_t {
  kRedOwnExtraRoll = 1u << 0,  // red's settle grants its own extra roll: `srgo` cleared, dice collider on
  kWinOnAud = 1u << 1,         // the win sound goes to `aud`, not `aud2`
  kLabelInYard = 1u << 2,      // the label shows in the yard on other colours' turns too
  kDoubleBackward = 1u << 3,   // the walk starts `backward` twice: a plain play, then a one-shot
  kTapMovesZ1 = 1u << 4,       // a tap puts z1 at (0, 0, -0.001) before the home test
  kWalkEndScale = 1u << 5,     // the walk's end sets the sprite root's scale to 1.5
  kResetsMatch = 1u << 6,      // start clears the rolled flags and writes 0 to "owin1".."owin3"
  kQuietAfterOver = 1u << 7,   // once this piece has ended the match, its settle hands nothing on
};

// One piece class: its name and base row, its set's rules, its walk and its quirks.
struct PieceRow {
  PieceTraits base;
  const SetRules* rules;
  const WalkRule* walk;  // null: the set's
  std::uint32_t quirks;
};

constexpr PieceRow piece_class_row(const char* name, BoardSet set, const SetRules& rules, Colour c,
                                   std::uint32_t quirks = 0, const WalkRule* walk = nullptr) {
  return {piece_row(name, set, c), &rules, walk, quirks};
}

// The four-colour sets' rules.
namespace set_rules {
extern const SetRules s2, s2n, s2s, s2sh, s2gol;
}

// Walk tables.
namespace walk_tables {
// Set 2's send-home shortcuts.
extern const std::array<std::pair<std::uint8_t, std::uint8_t>, 11> kSet2;
}

// The four-colour capture order, by capturer (b r g y; o v empty).
extern const std::array<std::span<const Colour>, 6> kVictims4;

}  // namespace ludo
