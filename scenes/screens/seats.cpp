// The seats at the last player count, and the replay of the last board.
#include <array>
#include <string>

#include "common/types.hpp"
#include "frontend/add_remove.hpp"
#include "frontend/loading.hpp"
#include "frontend/selectlvl.hpp"
#include "scenes/screens/frame.hpp"
#include "scenes/screens/screens.hpp"
#include "turn/admob.hpp"

namespace ludo::screens {

namespace {

// Replays the last board at the stored player count, when that count suits the board.
class Replay : public eng::Script {
 public:
  const char* kind() const override { return "replay"; }
  eng::Ref<eng::UiButton> button;
  eng::Ref<eng::UiLabel> caption;
  ScreenNav* nav = nullptr;

  void started() override {
    bool ok = board() != nullptr;
    if (button) button->interactable = ok;
    if (caption) {
      int n = world().settings().get(key::kPlayers);
      caption->set_text(ok ? "Last match: " + std::to_string(n) + " players" : "No match played yet");
    }
  }
  void play() {
    if (const std::string* b = board(); b && nav) nav->go(*b);
  }

 private:
  const std::string* board() const {
    admob* a = admob::adinstance.get();
    if (!a || a->currentScene.empty() || !world().has_scene(a->currentScene)) return nullptr;
    int n = world().settings().get(key::kPlayers);
    int most = selectlvl::six_colour_board(a->currentScene) ? 6 : 5;
    return n >= 2 && n <= most ? &a->currentScene : nullptr;
  }
};

}  // namespace

void build_seats(eng::World& w) {
  Frame f = frame(w, "Seats", "Who plays at your last player count");
  auto& panel = ui::panel(*f.canvas, "seats panel", ui::from_top(f.top + 340, {460, 440}), ui::tone::kPanel, 26);
  auto& c = panel.add<addremoveplayer>();
  c.addremovePanl = &panel;
  struct Seat { Colour colour; const char* name; eng::Ref<eng::Node>* slot; void (addremoveplayer::*flip)(); };
  std::array<Seat, 4> seats{{{Colour::Blue, "Blue", &c.bbtn, &addremoveplayer::addremb},
                             {Colour::Red, "Red", &c.rbtn, &addremoveplayer::addremr},
                             {Colour::Yellow, "Yellow", &c.ybtn, &addremoveplayer::addremy},
                             {Colour::Green, "Green", &c.gbtn, &addremoveplayer::addremg}}};
  for (std::size_t k = 0; k < seats.size(); ++k) {
    const Seat& s = seats[k];
    const std::string key(colour_name(s.colour));  // "blue", ...
    float y = 34 + 84.f * static_cast<float>(k);
    auto& row = ui::panel(panel, std::string(s.name) + " seat", ui::band(y, 70, 20), ui::tone::kPanelLight, 18);
    ui::panel(row, std::string(s.name) + " chip", ui::at({0.f, 0.5f}, {40, 0}, {40, 40}), ui::colour_of(s.colour), 20);
    ui::label(row, std::string(s.name) + " name", s.name, ui::at({0.f, 0.5f}, {150, 0}, {160, 40}), 26,
              ui::tone::kText, true)
        .align = eng::TextAlign::Left;
    // The button: child 0 its ring, child 1 its label.
    auto& b = ui::button(row, key + "-mark", "", ui::at({1.f, 0.5f}, {-52, 0}, {72, 54}),
                         ui::style(ui::colour_of(s.colour), ui::tone::kDarkText, 34));
    auto& ring = ui::panel(b.node(), key + "-ring", ui::fill(4), {1, 1, 1, 0.18f}, 14);
    ring.find<eng::UiRect>()->blocks_taps = false;  // presses go to the button
    ui::label(b.node(), key + "-label", "?", ui::fill(), 40, ui::tone::kDarkText, true);
    *s.slot = &b.node();
    on_click(b, c, [fn = s.flip](addremoveplayer& p) { (p.*fn)(); });
  }
  ui::label(panel, "seats hint", "- plays, + stays free. Tap to mark a seat; marks stay on this screen.",
            ui::band(374, 52, 24), 18, ui::tone::kMuted);

  auto& replay = w.make("replay").add<Replay>();
  replay.nav = f.nav;
  replay.caption = &ui::label(*f.canvas, "last match", "", ui::from_top(f.top + 594, {460, 32}), 22,
                              ui::tone::kAccent, true);
  auto& again = ui::button(*f.canvas, "play again", "Play again", ui::from_top(f.top + 668, {300, 76}),
                           ui::style(ui::tone::kGo, ui::tone::kText, 30));
  replay.button = &again;
  on_click(again, replay, [](Replay& r) { r.play(); });
}

}  // namespace ludo::screens
