#pragma once
// The dice controllers: turn input, progress display, your-turn prompt, the
// roll routine and the roll evaluation. One controller, eight named classes,
// each a row of the traits table in dice.cpp.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/missing_refs.hpp"
#include "common/types.hpp"
#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/math.hpp"
#include "eng/routine.hpp"
#include "eng/touch.hpp"
#include "eng/ui.hpp"
#include "turn/piece_base.hpp"

namespace ludo {

class ludomanager;

// Everything in which the eight dice classes differ; the home index, the colours and the
// pieces' tap target follow from the board set. A row names only what it does not share
// with most others.
struct DiceTraits {
  enum class Progress { None, Labels, BarsAndLabels };
  enum class Looks { None, ToggleZ11, SwapZ11Z12 };
  enum class YardHelp { Coin, FreeTrack };
  // Where "blue has finished" is read: the match manager's flag, or blue piece 1's mark.
  enum class BlueDone { MatchFlag, BluePieceMark };

  const char* name;
  BoardSet set;
  bool start_clears_pieces = true;  // start: piece colliders off, rolled flags cleared
  bool stop_routines_on_destroy = true;
  Progress progress = Progress::BarsAndLabels;
  bool has_counter = true;
  bool plain_roll_sound = false;  // play the source instead of a one-shot
  bool prompt_always = false;     // restart the prompt even while the source plays
  float pulse_from = 0.5f, pulse_to = 0.4f;
  Looks looks;
  bool log_blue_tap = false;  // "at h"
  YardHelp yard_help = YardHelp::Coin;
  BlueDone blue_done = BlueDone::MatchFlag;
  bool clears_chosen = false;  // clear every piece's amichose at each roll
  float roll_scale = 0.7f;
  int spins = 6;
  float rest_scale = 0.4f;
};

// The face table: the dice object's rotation (Euler degrees) that shows value v, 1 to 6.
eng::Vec3 face_angles(int v);
// The dice model that agrees with the face table: each rotation of the table turns the
// face of its value toward the camera.
const std::array<eng::Vec3, 6>& dice_faces();

namespace dice_traits {
extern const DiceTraits Dice, sbd2, sbd2n, sbd2s, sbd2sh, sbd2gol, sbdgol, lsbdgol;
}

class DiceController : public eng::Script {
 public:
  explicit DiceController(const DiceTraits& t);
  const char* kind() const override { return traits_->name; }
  const DiceTraits& traits() const { return *traits_; }

  // Progress bars and labels (only the ones the class writes need to be set).
  eng::Ref<eng::UiPicture> bimg, rimg, gimg, yimg, oimg, vimg;

 private:
  float counter = 0.f;

 public:
  eng::Ref<eng::UiLabel> bp, rp, gp, yp, op, vp;

 private:
  eng::Ref<eng::BoxArea> bdcol;

 public:
  // Forced roll: any value but 0 replaces every roll.
  std::uint8_t bbb = 0;

 private:
  std::int32_t r1 = 0, r2 = 0, r3 = 0, r4 = 0;
  bool b1b = false, b2b = false, b3b = false, b4b = false;
  bool b1a = false, b2a = false, b3a = false, b4a = false;
  bool sgle = false;
  bool myturnhelp = false;

 public:
  std::uint8_t pt = 0;
  // Sixes drawn since another colour last rolled.
  std::uint8_t ptr = 0, ptb = 0, ptg = 0, pty = 0, pto = 0, ptv = 0;
  // Auto-roll flags.
  bool onoffb = false, onoffr = false, onoffg = false, onoffy = false, onoffo = false, onoffv = false;

 private:
  eng::Vec3 ugrot{0.f};

 public:
  // Auto-roll toggles; ignored in versus-computer mode.
  void toglb();
  void toglr();
  void toglg();
  void togly();
  void toglo();
  void toglv();
  // The two-look switch of the pieces (classes that have one).
  void changeToken();
  // Starts a roll now, without guards of its own.
  void afterDiceClick();

  // The roll routine and its helpers.
  eng::Routine rotateMe();
  void chosePos();
  std::uint8_t pt_help_type1();
  std::uint8_t pt_help_type2();

  void started() override;
  void each_step() override;
  void tap_released() override;
  void after_frame() override;
  void destroying() override;

  // Per-colour fields.
  std::uint8_t& six_count(Colour c);
  bool& auto_roll(Colour c);
  eng::Ref<eng::UiLabel>& label(Colour c);
  eng::Ref<eng::UiPicture>& bar(Colour c);
  std::span<const Colour> colours() const;

  // The value of the last roll (pt), and the forced value of every roll (bbb; 0: drawn).
  std::uint8_t rolled_value() const { return pt; }
  void force_rolls(std::uint8_t value) { bbb = value; }
  // A your-turn prompt is running.
  bool prompt_running() const { return myturnhelp; }
  // The path indices last copied for pieces 1 to 4 of the colour on turn.
  std::int32_t path_index_copy(int piece) const;
  // Rolls evaluated so far, and the frame of the last evaluation.
  int evaluations() const { return evaluations_; }
  std::uint64_t last_evaluation_frame() const { return last_evaluation_frame_; }

 private:
  void onoffhelp();
  void toggle(Colour c);
  eng::Routine waitAudio();
  void AfterDiceRoll();

  ludomanager* manager();
  PieceBase* piece(Colour c, int index);
  int draw(int lo, int hi);  // lo..hi, both included
  bool on_corner(Colour c);
  std::optional<Colour> current_colour();
  bool blue_finished();
  bool plays_alone(Colour x);  // every other colour has finished or is absent
  void disable_piece_colliders();
  std::uint8_t help_draws(int up_to);
  void progress_display();
  PieceBase* piece_in(ludomanager& m, Colour c, int index);

  const DiceTraits* traits_;
  MissingRefs refs_;
  struct PieceCache {
    const eng::Node* node = nullptr;
    eng::Ref<PieceBase> piece;
    // The tree's revision and the manager when found: while both hold, so does the answer.
    std::uint64_t tree = ~std::uint64_t(0);
    const ludomanager* manager = nullptr;
    PieceBase* found = nullptr;
  };
  std::array<PieceCache, 24> piece_cache_{};  // by colour and piece
  int evaluations_ = 0;
  std::uint64_t last_evaluation_frame_ = 0;
};

class Dice : public DiceController {
 public:
  Dice() : DiceController(dice_traits::Dice) {}
};
class sbd2 : public DiceController {
 public:
  sbd2() : DiceController(dice_traits::sbd2) {}
};
class sbd2n : public DiceController {
 public:
  sbd2n() : DiceController(dice_traits::sbd2n) {}
};
class sbd2s : public DiceController {
 public:
  sbd2s() : DiceController(dice_traits::sbd2s) {}
};
class sbd2sh : public DiceController {
 public:
  sbd2sh() : DiceController(dice_traits::sbd2sh) {}
};
class sbd2gol : public DiceController {
 public:
  sbd2gol() : DiceController(dice_traits::sbd2gol) {}
};
class sbdgol : public DiceController {
 public:
  sbdgol() : DiceController(dice_traits::sbdgol) {}
};
class lsbdgol : public DiceController {
 public:
  lsbdgol() : DiceController(dice_traits::lsbdgol) {}
};

}  // namespace ludo
