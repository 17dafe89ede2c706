#pragma once
// The seat-number winner screen: the quick-mode winner's seat in its seat colour.
#include <optional>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/math.hpp"
#include "eng/ui.hpp"

namespace ludo {

// Seats 1 to 6: 03A9F4, FF5722, 4CAF50, FFC107, FF9800, 9C27B0.
eng::Rgba seat_colour(int seat);
// The seat shown for a player count and a stored winner code; none when no winner of a seat at
// that count was recorded (a code of 0 included).
std::optional<int> winner_seat(int players, int winner_code);

class swinr : public eng::Script {
 public:
  const char* kind() const override { return "swinr"; }
  eng::Ref<eng::UiLabel> txt1;
  eng::Ref<eng::Node> no_winner;  // shown instead of the seat when none was recorded

  void started() override;
  void each_frame() override;
  void Reloadra();
  void homera();
};

}  // namespace ludo
