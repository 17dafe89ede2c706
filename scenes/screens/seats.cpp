// The seats of the board at the stored player count, the replay of this run's
// last match, or a quick match when this run has none yet.
#include <array>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "frontend/add_remove.hpp"
#include "frontend/loading.hpp"
#include "frontend/selectlvl.hpp"
#include "scenes/boards/match_shape.hpp"
#include "scenes/screens/frame.hpp"
#include "scenes/screens/screens.hpp"
#include "turn/admob.hpp"

namespace ludo::screens {

namespace {

// What the screen is about: this run's last board, else the board the menu has chosen.
struct SeatsBoard {
  std::string board;
  bool last_match = false;  // a match on it was played in this run
};

SeatsBoard seats_board(eng::World& w) {
  if (auto b = last_board_this_run(w)) return {*b, true};
  admob* a = admob::adinstance(w).get();
  return {a ? a->currentScene : std::string(), false};
}

std::string colours_text(const MatchShape& m) {
  std::string s = std::to_string(m.colours.size()) + " colours";
  return m.all_home() ? s + ", all home" : s;
}

// Says what the seats show and what "Play again" loads; offers it only for a match of this run.
class Replay : public eng::Script {
 public:
  const char* kind() const override { return "replay"; }
  eng::Ref<eng::Node> again;       // the replay button, shown only with a match to replay
  eng::Ref<eng::Node> quick;       // the quick match row, shown without one
  eng::Ref<eng::UiLabel> caption;  // what the seats and "Play again" are about
  eng::Ref<eng::UiLabel> heading;  // the seats' board and count
  std::vector<eng::Ref<eng::Node>> marks;  // shown only when the count is known
  ScreenNav* nav = nullptr;

  void started() override {
    SeatsBoard sb = seats_board(world());
    int n = world().settings().get(key::kPlayers);
    auto m = match_shape(sb.board, n);
    bool known = m && m->playable() && n >= 2 && n <= 6;
    std::string title = board_title(sb.board);
    if (heading)
      heading->set_text(known ? title + " at a count of " + std::to_string(n) + ": " + colours_text(*m)
                              : title + ": no player count chosen yet");
    admob* a = admob::adinstance(world()).get();
    replay_ = sb.last_match && known && a;
    if (replay_) board_ = sb.board;
    if (caption)
      caption->set_text(replay_ ? "Play again: " + title + ", " + colours_text(*m) + ", " +
                                      (a->vsone ? "against the computer" : "pass and play")
                                : "No match in this run yet. Quick match against the computer:");
    for (auto& mark : marks)
      if (mark) mark->set_active(known);
    if (again) again->set_active(replay_);
    if (quick) quick->set_active(!replay_);
  }
  // Loads this run's last board again, with the count and the mode it had.
  void play() {
    admob* a = admob::adinstance(world()).get();
    if (!replay_ || !a || !nav) return;
    a->currentScene = board_;
    nav->go(board_);
  }

 private:
  bool replay_ = false;
  std::string board_;
};

}  // namespace

void build_seats(eng::World& w) {
  Frame f = frame(w, "Seats", "Who plays, and who sits out");
  SeatsBoard sb = seats_board(w);
  std::vector<Colour> colours = board_colours(sb.board);

  // On a wide screen the seats panel stands on the left, what they are about and the ways on at the right.
  const float row_h = 52, gap = 6, head = 50, foot = 60;
  const float rows_h = static_cast<float>(colours.size()) * (row_h + gap);
  const float panel_h = head + rows_h + foot, panel_top = f.top + 120;
  auto& panel = f.column(ui::panel(*f.canvas, "seats panel", ui::from_top(panel_top + panel_h * 0.5f, {460, panel_h}),
                                   ui::tone::kPanel, 26),
                         Frame::kLeft);
  auto& replay = w.make("replay").add<Replay>();
  auto& heading = ui::label(panel, "seats heading", "", ui::band(14, 30, 20), 19, ui::tone::kAccent, true);
  auto& c = panel.add<addremoveplayer>();
  c.addremovePanl = &panel;
  c.plays = [board = sb.board](int colour, int players) -> std::optional<bool> {
    auto m = match_shape(board, players);
    if (!m || !m->playable() || players < 2 || players > 6) return std::nullopt;
    return m->plays(static_cast<Colour>(colour));
  };
  using Flip = void (addremoveplayer::*)();
  auto slot = [&](Colour col) -> std::pair<eng::Ref<eng::Node>*, Flip> {
    switch (col) {
      case Colour::Blue: return {&c.bbtn, &addremoveplayer::addremb};
      case Colour::Red: return {&c.rbtn, &addremoveplayer::addremr};
      case Colour::Green: return {&c.gbtn, &addremoveplayer::addremg};
      case Colour::Yellow: return {&c.ybtn, &addremoveplayer::addremy};
      case Colour::Orange: return {&c.obtn, &addremoveplayer::addremo};
      case Colour::Violet: return {&c.vbtn, &addremoveplayer::addremv};
    }
    return {nullptr, nullptr};
  };
  for (std::size_t k = 0; k < colours.size(); ++k) {
    const Colour col = colours[k];
    std::string key(colour_name(col));  // "blue", ...
    std::string name = key;
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    float y = head + (row_h + gap) * static_cast<float>(k);
    auto& row = ui::panel(panel, name + " seat", ui::band(y, row_h, 20), ui::tone::kPanelLight, 18);
    ui::panel(row, name + " chip", ui::at({0.f, 0.5f}, {40, 0}, {38, 38}), ui::look(col).screen, 19);
    ui::label(row, name + " name", name, ui::at({0.f, 0.5f}, {150, 0}, {160, 40}), 26, ui::tone::kText, true)
        .align = eng::TextAlign::Left;
    // The button: child 0 its ring, child 1 its label (blank until the count is known).
    auto& b = ui::button(row, key + "-mark", "", ui::at({1.f, 0.5f}, {-52, 0}, {72, 44}),
                         ui::style(ui::look(col).screen, ui::tone::kDarkText, 34));
    auto& ring = ui::panel(b.node(), key + "-ring", ui::fill(4), {1, 1, 1, 0.18f}, 14);
    ring.find<eng::UiRect>()->blocks_taps = false;  // presses go to the button
    ui::label(b.node(), key + "-label", "", ui::fill(), 38, ui::tone::kDarkText, true);
    auto [ref, flip] = slot(col);
    *ref = &b.node();
    replay.marks.emplace_back(&b.node());
    on_click(b, c, [fn = flip](addremoveplayer& p) { (p.*fn)(); });
  }
  ui::label(panel, "seats hint", "- plays, + sits out. Tap to mark a seat; marks stay on this screen.",
            ui::band(head + rows_h + 4, 50, 24), f.legible(18), ui::tone::kMuted);

  float below = panel_top + panel_h;
  replay.nav = f.nav;
  replay.heading = &heading;
  replay.caption = &f.column(
      ui::label(*f.canvas, "last match", "", ui::from_top(below + 36, {500, 56}), 20, ui::tone::kAccent, true),
      Frame::kRight);
  auto& again = f.column(ui::button(*f.canvas, "play again", "Play again", ui::from_top(below + 108, {300, 72}),
                                    ui::style(ui::tone::kGo, ui::tone::kText, 30)),
                         Frame::kRight);
  replay.again = &again.node();
  on_click(again, replay, [](Replay& r) { r.play(); });

  // Without a match in this run: a quick match that picks the board by the count.
  auto& sl = w.make("quick match").add<selectlvl>();
  sl.loadingPanl = f.nav->loading;
  auto& quick = f.column(ui::group(*f.canvas, "quick row", ui::from_top(below + 116, {500, 100})), Frame::kRight);
  const int counts[] = {2, 3, 4, 5, 6};
  for (int k = 0; k < 5; ++k) {
    int n = counts[k];
    auto& b = ui::button(quick, "quick " + std::to_string(n), std::to_string(n),
                         ui::at({0.5f, 1.f}, {(static_cast<float>(k) - 2.f) * 92.f, -34}, {82, 64}),
                         ui::style(ui::tone::kAccent, ui::tone::kDarkText, 30));
    on_click(b, sl, [n](selectlvl& s) { s.ludo6(n); });
  }
  ui::label(quick, "quick boards", "2 to 4 colours on Classic, 5 and 6 on Six Round", ui::band(76, 26, 0), f.legible(17),
            ui::tone::kMuted);
  replay.quick = &quick;
  f.arrange();
}

}  // namespace ludo::screens
