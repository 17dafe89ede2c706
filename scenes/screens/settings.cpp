// Settings: what the game keeps, the coin total, our pages and a confirmed reset.
#include <string>

#include "common/types.hpp"
#include "frontend/panels.hpp"
#include "scenes/screens/frame.hpp"
#include "scenes/screens/screens.hpp"
#include "turn/admob.hpp"

namespace ludo::screens {

namespace {

inline constexpr const char* kHelpAddress = "https://example.org/ludo/help";

// Shows the stored choices; after a reset, says so.
class StoredChoices : public eng::Script {
 public:
  const char* kind() const override { return "stored choices"; }
  eng::Ref<eng::UiLabel> players, mode, terms_state, note;
  void each_frame() override {
    auto& st = world().settings();
    int n = st.get(key::kPlayers);
    if (players) players->set_text(n >= 2 && n <= 6 ? std::to_string(n) : "not chosen");
    admob* a = admob::adinstance.get();
    if (mode) mode->set_text(a ? (a->vsone ? "against the computer" : "pass and play") : "-");
    if (terms_state) terms_state->set_text(st.get(key::kTerms) == 1 ? "accepted" : "not yet accepted");
  }
  // Deletes every stored setting: the reset object's start does it, in the next frame.
  void reset() {
    auto& r = world().make("settings reset", &node());
    r.add<delp>();
    if (note) {
      note->set_text("Every stored setting was cleared");
      note->node().set_active(true);
    }
  }
};

void row(eng::Node& card, const std::string& name, const std::string& title, float y,
         eng::Ref<eng::UiLabel>& value) {
  ui::label(card, name + " title", title, ui::at({0.f, 1.f}, {130, -y}, {220, 34}), 22, ui::tone::kMuted)
      .align = eng::TextAlign::Left;
  auto& v = ui::label(card, name + " value", "", ui::at({1.f, 1.f}, {-130, -y}, {220, 34}), 22, ui::tone::kText,
                      true);
  v.align = eng::TextAlign::Right;
  value = &v;
}

}  // namespace

void build_settings(eng::World& w) {
  Frame f = frame(w, "Settings", "What the game keeps on this device");
  coin_total(f);
  auto& card = ui::panel(*f.canvas, "stored card", ui::from_top(f.top + 250, {460, 210}), ui::tone::kPanel, 26);
  auto& choices = card.add<StoredChoices>();
  row(card, "players", "Last player count", 46, choices.players);
  row(card, "mode", "Last mode", 100, choices.mode);
  row(card, "terms", "Terms", 154, choices.terms_state);

  auto& links = ui::group(*f.canvas, "links", ui::from_top(f.top + 410, {460, 70}));
  auto& read = ui::button(links, "read terms", "Read the terms", ui::at({0.5f, 0.5f}, {-116, 0}, {220, 62}),
                          ui::style(ui::tone::kPanelLight, ui::tone::kText, 22));
  read.node().add<terms>();
  auto& help = ui::button(links, "help page", "Help page", ui::at({0.5f, 0.5f}, {116, 0}, {220, 62}),
                          ui::style(ui::tone::kPanelLight, ui::tone::kText, 22));
  auto& url = help.node().add<openurl>();
  on_click(help, url, [](openurl& o) { o.OpenURL(kHelpAddress); });

  auto& reset = ui::button(*f.canvas, "reset", "Reset all settings", ui::from_top(f.top + 520, {320, 70}),
                           ui::style(ui::tone::kStop, ui::tone::kText, 26));
  choices.note = &ui::label(*f.canvas, "reset note", "", ui::from_top(f.top + 584, {460, 32}), 21,
                            ui::tone::kAccent, true);
  choices.note->node().set_active(false);

  auto& confirm = ui::dialog(*f.overlay, "reset dialog", "Reset everything?",
                             "Player count, terms acceptance, themes and coins are cleared.", 330);
  eng::Ref<eng::Node> dlg(confirm);
  reset.clicked.add([dlg] {
    if (eng::Node* d = dlg.get()) d->set_active(true);
  });
  auto& keep = ui::button(ui::card_of(confirm), "reset-no", "Keep", ui::card_button(0, 2),
                          ui::style(ui::tone::kQuiet, ui::tone::kText));
  keep.clicked.add([dlg] {
    if (eng::Node* d = dlg.get()) d->set_active(false);
  });
  auto& yes = ui::button(ui::card_of(confirm), "reset-yes", "Reset", ui::card_button(1, 2),
                         ui::style(ui::tone::kStop, ui::tone::kText));
  on_click(yes, choices, [dlg](StoredChoices& c) {
    c.reset();
    if (eng::Node* d = dlg.get()) d->set_active(false);
  });

  go_button(f, *f.canvas, "last quick win", "Last quick win", ui::from_top(f.top + 680, {320, 70}), scene::kSeats,
            ui::style(ui::tone::kAccent, ui::tone::kDarkText, 26));
}

}  // namespace ludo::screens
