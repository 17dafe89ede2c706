// Settings: what the game keeps, the coin total, our pages and a confirmed reset.
#include <string>

#include "common/types.hpp"
#include "frontend/back_key.hpp"
#include "frontend/panels.hpp"
#include "scenes/kit/pages.hpp"
#include "scenes/screens/frame.hpp"
#include "scenes/screens/screens.hpp"
#include "turn/admob.hpp"

namespace ludo::screens {

namespace {

// Shows the stored choices, and apart from them this run's board and mode; after a reset, says so.
class StoredChoices : public eng::Script {
 public:
  const char* kind() const override { return "stored choices"; }
  eng::Ref<eng::UiLabel> players, terms_state, board, mode, note;
  // Reads the settings again in each frame, so a reset or a newly accepted term shows without any
  // notice being sent. The labels are bound by build_settings after the script is added, so each
  // one is tested before use.
  void each_frame() override {
    auto& st = world().settings();
    int n = st.get(key::kPlayers);
    // A stored 4 shows as "4"; a value outside 2 to 6, such as 0 or 7, counts as no choice.
    if (players) players->set_text(n >= 2 && n <= 6 ? std::to_string(n) : "not chosen");
    if (terms_state) terms_state->set_text(st.get(key::kTerms) == 1 ? "accepted" : "not yet accepted");
    // The board and the mode of this run: a count press sets the mode, so before one there is none.
    admob* a = admob::adinstance(world()).get();
    // Without an admob the title is empty, and an empty title shows as "none" below.
    std::string b = a ? board_title(a->currentScene) : std::string();
    if (board) board->set_text(b.empty() ? "none" : b);
    // The test of a comes first, and the mode line relies on it: a->vsone is read only when chosen
    // is true, which implies that a is not null.
    bool chosen = a && last_board_this_run(world()).has_value();
    if (mode) mode->set_text(!chosen ? "not chosen yet" : a->vsone ? "against the computer" : "pass and play");
  }
  // Deletes every stored setting: the reset object's start does it, in the next frame.
  void reset() {
    // Each call makes a new object, so a second confirmed reset gets its own delp.
    auto& r = world().make("settings reset", &node());
    r.add<delp>();
    if (note) {
      note->set_text("Every stored setting was cleared");
      note->node().set_active(true);
    }
  }
};

// y counts down from the card's top. The offsets are centres: on a 480 wide card the title covers
// 20 to 170 and the value 170 to 460, so widening either makes them overlap. The new label is
// handed back through value, and its text stays empty until each_frame fills it.
void row(eng::Node& card, const std::string& name, const std::string& title, float y,
         eng::Ref<eng::UiLabel>& value) {
  // The title at the card's left, the value in the wider rest ("against the computer" on one line).
  ui::label(card, name + " title", title, ui::at({0.f, 1.f}, {95, -y}, {150, 34}), 22, ui::tone::kMuted)
      .align = eng::TextAlign::Left;
  auto& v = ui::label(card, name + " value", "", ui::at({1.f, 1.f}, {-165, -y}, {290, 34}), 22, ui::tone::kText,
                      true);
  v.align = eng::TextAlign::Right;
  value = &v;
}

}  // namespace

void build_settings(eng::World& w) {
  Frame f = frame(w, "Settings", "Your choices, and what this device keeps");
  coin_total(f);
  // On a wide screen: what is kept on the left, the pages, the reset and the quick win on the right.
  auto& card = f.column(
      ui::panel(*f.canvas, "stored card", ui::from_top(f.top + 222, {480, 168}), ui::tone::kPanel, 26), Frame::kLeft);
  ui::label(card, "stored heading", "Kept on this device", ui::band(14, 30, 30), 20, ui::tone::kAccent, true)
      .align = eng::TextAlign::Left;
  // This one script also fills the rows of the session card and shows the reset note, so the parts
  // below are bound to the same choices.
  auto& choices = card.add<StoredChoices>();
  row(card, "players", "Player count", 74, choices.players);
  row(card, "terms", "Terms", 124, choices.terms_state);
  // Centred at 396 and 160 high, this card starts at 316, ten units under the stored card, which
  // ends at 222 + 84 = 306. A taller card needs the parts below it in the same column moved.
  auto& run = f.column(
      ui::panel(*f.canvas, "session card", ui::from_top(f.top + 396, {480, 160}), ui::tone::kPanel, 26), Frame::kLeft);
  ui::label(run, "session heading", "Until you quit the game", ui::band(14, 30, 30), 20, ui::tone::kAccent, true)
      .align = eng::TextAlign::Left;
  row(run, "board", "Board", 72, choices.board);
  row(run, "mode", "Mode", 120, choices.mode);

  auto& page_canvas = ui::canvas(w, "pages", 30);
  auto& opener = w.make("address opener").add<openurl>();
  // The click handlers outlive this function, so they hold copies of a Ref and ask it at each
  // click; capturing the local by reference would leave them dangling.
  eng::Ref<openurl> o(opener);
  auto open = [o](const std::string& url) {
    if (openurl* u = o.get()) u->OpenURL(url);
  };
  auto& terms_page = pages::page_panel(page_canvas, "terms page", "Terms of use", pages::kTermsText,
                                       pages::configured_address(pages::kTermsAddressVar), open);
  auto& help_page = pages::page_panel(page_canvas, "help text", "Help", pages::kHelpText,
                                      pages::configured_address(pages::kHelpAddressVar), open);
  auto& links = f.column(ui::group(*f.canvas, "links", ui::from_top(f.top + 526, {460, 70})), Frame::kRight);
  // Centres at -116 and 116 with a width of 220 leave a gap of 12 between the two buttons and take
  // 452 of the group's 460.
  auto& read = ui::button(links, "read terms", "Read the terms", ui::at({0.5f, 0.5f}, {-116, 0}, {220, 62}),
                          ui::style(ui::tone::kPanelLight, ui::tone::kText, 22));
  read.node().add<terms>().page = &terms_page;
  auto& help = ui::button(links, "help page", "Help", ui::at({0.5f, 0.5f}, {116, 0}, {220, 62}),
                          ui::style(ui::tone::kPanelLight, ui::tone::kText, 22));
  eng::Ref<eng::Node> hp(help_page);
  help.clicked.add([hp] {
    if (eng::Node* p = hp.get()) p->set_active(true);
  });

  // This button only opens the dialog; the deletion hangs on the dialog's "Reset" button.
  auto& reset = f.column(ui::button(*f.canvas, "reset", "Reset all settings", ui::from_top(f.top + 618, {320, 66}),
                                    ui::style(ui::tone::kStop, ui::tone::kText, 26)),
                         Frame::kRight);
  choices.note = &f.column(
      ui::label(*f.canvas, "reset note", "", ui::from_top(f.top + 672, {460, 32}), 21, ui::tone::kAccent, true),
      Frame::kRight);
  // Hidden until StoredChoices::reset gives it a text and switches it on; no code here hides it
  // again.
  choices.note->node().set_active(false);

  // The text lists in words what a reset deletes, so it has to change along with what the game
  // stores.
  auto& confirm = ui::dialog(*f.overlay, "reset dialog", "Reset everything?",
                             "This deletes what the device keeps: the player count, the terms acceptance, the "
                             "board backgrounds and the last winner. The board and the mode stay until you quit.",
                             360);
  confirm.add<closes_on_back>();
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
  // The click asks for the deletion and closes the dialog at once; the rows change when each_frame
  // next reads the cleared settings.
  on_click(yes, choices, [dlg](StoredChoices& c) {
    c.reset();
    if (eng::Node* d = dlg.get()) d->set_active(false);
  });

  f.column(go_button(f, *f.canvas, "last quick win", "Last quick win", ui::from_top(f.top + 738, {320, 62}),
                     scene::kSeats, ui::style(ui::tone::kAccent, ui::tone::kDarkText, 26)),
           Frame::kRight);
  // Stands after the last f.column call, so that every part has its column by the time the frame
  // is arranged.
  f.arrange();
}

}  // namespace ludo::screens
