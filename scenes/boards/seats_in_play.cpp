// The seats of the colours out of play: once the pieces have taken those colours
// out (at start, by the player count), their panels, progress, auto-roll switches
// and their places in the kill tally leave the board, and the colours that play
// are kept on the persistent object for the winner screen.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "eng/ui.hpp"
#include "eng/world.hpp"
#include "scenes/boards/kit.hpp"
#include "turn/admob.hpp"
#include "turn/ludomanager.hpp"

namespace ludo {

namespace {

class SeatsInPlay : public eng::Script {
 public:
  const char* kind() const override { return "seats in play"; }
  std::vector<Colour> colours;  // the board's
  // By colour: what shows that colour's seat, its own or in another colour's panel.
  std::array<std::vector<eng::Ref<eng::Node>>, 6> parts;

  void started() override {
    set_enabled(false);  // once: the pieces have set the absent flags in their own start
    ludomanager* m = ludomanager::find(world(), refs_, "seats in play");
    if (!m) return;
    std::vector<Colour> playing;
    for (Colour c : colours) {
      if (!m->absent(c)) {
        playing.push_back(c);
        continue;
      }
      for (auto& ref : parts[static_cast<std::size_t>(c)])
        if (eng::Node* n = ref.get()) n->set_active(false);
    }
    if (admob* a = admob::adinstance(world()).get()) a->played = playing;
    fit_tally_backing();
  }

 private:
  // A tally drawn on a backing (the six-colour boards) keeps the backing under the rows
  // still shown, so that no empty band is left below them.
  void fit_tally_backing() {
    eng::Node* back = world().find("kill tally");
    eng::UiRect* rect = back ? back->find<eng::UiRect>() : nullptr;
    if (!rect) return;
    const float margin = 6.f;  // below the lowest row's shape, as the backing was built
    float lowest = rect->upper_right_offset().y;
    bool any = false;
    for (Colour c : colours) {
      eng::Node* chip = world().find("tally " + std::string(letter(c)));
      eng::UiRect* r = chip && chip->active_flag() ? chip->find<eng::UiRect>() : nullptr;
      if (!r) continue;
      lowest = std::min(lowest, r->lower_left_offset().y);
      any = true;
    }
    if (!any) return;
    rect->set_lower_left_offset({rect->lower_left_offset().x, lowest - margin});
  }

  MissingRefs refs_;
};

}  // namespace

void add_seats_in_play(BoardBuild& b) {
  if (!b.world) return;
  eng::World& w = *b.world;
  auto& s = w.make("seats in play").add<SeatsInPlay>();
  for (Colour c : kAllColours)
    if (!b.pieces[static_cast<std::size_t>(c)].empty()) s.colours.push_back(c);
  auto add = [&](Colour c, const std::string& name) {
    if (eng::Node* n = w.find(name)) s.parts[static_cast<std::size_t>(c)].push_back(n);
  };
  for (Colour c : s.colours) {
    const std::string l(letter(c));
    // The panel round the dice spot, with its progress and auto-roll switch (the six-colour
    // boards hold the last two in one object along the bottom, and a row of the tally), and
    // the panel's dark-look twin with its score strip.
    for (const std::string& name : {"panel " + l, "dice spot " + l, "panel shape " + l, l + "p", l + "bar back",
                                    l + "img", "toggle " + l, l + " progress", "tally " + l, "seat box " + l, "yard box " + l,
                                    "panel " + l + " dark", "tally strip " + l})
      add(c, name);
    // Its scores over the others, and the others' over it.
    for (Colour v : s.colours) {
      if (v == c) continue;
      const std::string row = l + std::string(letter(v)) + "t", col = std::string(letter(v)) + l + "t";
      for (const std::string& name : {row, row + " shape", col, col + " shape"}) add(c, name);
    }
  }
}

}  // namespace ludo
