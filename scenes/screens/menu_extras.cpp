// What the menu gets besides its boards and counts: the terms panel until the
// terms are accepted, the instructions, the way to the other screens, the help
// page and a click sound on every button.
#include <functional>
#include <string>

#include "common/types.hpp"
#include "eng/sound.hpp"
#include "eng/synth.hpp"
#include "frontend/back_key.hpp"
#include "frontend/panels.hpp"
#include "frontend/selectlvl.hpp"
#include "scenes/kit/pages.hpp"
#include "scenes/kit/ui.hpp"
#include "scenes/screens/screens.hpp"

namespace ludo {

namespace {

// A tick box: the toggle and its check mark on one object.
class TickBox : public eng::Script {
 public:
  const char* kind() const override { return "tick box"; }
  eng::Ref<eng::Node> mark;
  // Polls the switch on each frame, so the mark follows its state however that was changed. The
  // mark is a node of its own inside the box: hiding it leaves the switch and this script running,
  // ready for the next tick.
  void each_frame() override {
    auto* sw = node().find<eng::UiSwitch>();
    if (mark && sw) mark->set_active(sw->is_on());
  }
};

// Makes a new clip on each call; add_menu_extras calls it once and shares the result among the
// buttons.
eng::ClipRef click_clip() {
  using eng::synth::Part;
  return eng::synth::make("click", {Part{eng::synth::Wave::Triangle, 1400, 900, 0.045f, 0.3f, 0.002f, 9.f}});
}

// Every button below `n` clicks.
void add_click_sounds(eng::Node& n, const eng::ClipRef& clip) {
  // A button that already has its onclk is skipped, so a second walk over the same nodes does not
  // give it a second sound.
  if (n.find<eng::UiButton>() && !n.find<onclk>()) {
    n.add<eng::SoundSource>().set_clip(clip);
    n.add<onclk>();
  }
  for (eng::Node* c : n.children()) add_click_sounds(*c, clip);
}

// Where the terms card's parts stand: one tall card on a portrait screen; a wider, lower one on
// a wide screen, the message on fewer lines.
struct TermsPlaces {
  eng::Vec2 card;
  float card_dy, message_y, message_h, read_y, read_side, tick_y, tick_side, tick_text_w, warn_y, actions_y,
      actions_side;
  float message_side = 34;  // a little slack on a wide card, so that the two lines stay two when scaled down
};

TermsPlaces terms_places(const ui::Arrangement& a) {
  if (!a.wide) return {{470, 560}, 10, 100, 110, 224, 90, 310, 40, 320, 376, 440, 90};
  return {{640, 440}, -a.top * 0.5f, 88, 64, 164, 170, 236, 100, 370, 300, 350, 170, 20};
}

eng::Node& terms_panel(eng::Node& top, eng::Node& terms_page, const ui::Arrangement& a) {
  const TermsPlaces at = terms_places(a);
  auto& panel = ui::panel(top, "terms panel", ui::fill(), {0.05f, 0.06f, 0.1f, 0.97f}, 0);
  auto& card = ui::panel(panel, "terms card", ui::at({0.5f, 0.5f}, {0, at.card_dy}, at.card), ui::tone::kPanel, 26);
  ui::label(card, "terms title", "Welcome to Ludo", ui::band(34, 52, 20), 38, ui::tone::kAccent, true);
  ui::label(card, "terms message",
            "Before the first game, please read our terms of use and accept them. You only do this once.",
            ui::band(at.message_y, at.message_h, at.message_side), 23, ui::tone::kText);
  auto& read = ui::button(card, "terms link", "Read the terms", ui::band(at.read_y, 62, at.read_side),
                          ui::style(ui::tone::kPanelLight, ui::tone::kText, 24));
  read.node().add<terms>().page = &terms_page;

  auto& tick_row = ui::group(card, "terms tick row", ui::band(at.tick_y, 60, at.tick_side));
  auto& box = ui::panel(tick_row, "terms toggle", ui::at({0.f, 0.5f}, {30, 0}, {52, 52}), ui::tone::kPanelLight, 10);
  auto& sw = box.add<eng::UiSwitch>();
  sw.set_on(false);
  auto& mark = ui::panel(box, "terms tick", ui::fill(11), ui::tone::kGo, 6);
  box.add<TickBox>().mark = &mark;
  ui::label(tick_row, "terms tick text", "I have read and accept the terms", ui::at({0.f, 0.5f}, {60 + at.tick_text_w * 0.5f, 0}, {at.tick_text_w, 52}),
            22, ui::tone::kText)
      .align = eng::TextAlign::Left;

  auto& warn = ui::label(card, "terms warning", "Tick the box to accept the terms", ui::band(at.warn_y, 34, 20), 21,
                         ui::tone::kStop, true);
  warn.node().set_active(false);

  // The accept button's row is what hides once the terms are accepted.
  auto& actions = ui::group(card, "terms actions", ui::band(at.actions_y, 76, at.actions_side));
  auto& accept = ui::button(actions, "terms accept", "Accept", ui::fill(), ui::style(ui::tone::kGo, ui::tone::kText, 30));
  auto& p = accept.node().add<play>();
  p.termspanel = &panel;
  p.umstagri = &warn;
  p.termstogl = &sw;
  return panel;
}

// Where the instructions' parts stand: one tall card with two rows of buttons on a portrait
// screen; on a wide one a wide card, each line on fewer rows, the three buttons in one row.
struct InstructionPlaces {
  eng::Vec2 card;
  float card_dy, line_step, line_h;
  ui::Rect help, terms, close;
};

InstructionPlaces instruction_places(const ui::Arrangement& a) {
  if (!a.wide)
    return {{480, 700}, 0, 92, 84, ui::at({0.5f, 0.f}, {-106, 118}, {196, 60}), ui::at({0.5f, 0.f}, {106, 118}, {196, 60}),
            ui::at({0.5f, 0.f}, {0, 48}, {408, 60})};
  return {{800, 448}, -a.top * 0.5f, 56, 52, ui::at({0.5f, 0.f}, {-242, 46}, {196, 56}),
          ui::at({0.5f, 0.f}, {-32, 46}, {196, 56}), ui::at({0.5f, 0.f}, {210, 46}, {260, 56})};
}

eng::Node& instructions(eng::Node& top, disablsuchna& gate, eng::Node& help_page, eng::Node& terms_page,
                        const ui::Arrangement& a) {
  const InstructionPlaces at = instruction_places(a);
  auto& root = ui::group(top, "instructions", ui::fill());
  root.add<closes_on_back>();
  auto& shade = ui::shade(root, "instructions shade");
  auto& card = ui::panel(shade, "instructions card", ui::at({0.5f, 0.5f}, {0, at.card_dy}, at.card), ui::tone::kPanel, 26);
  ui::label(card, "instructions title", "How to play", ui::band(30, 52, 20), 38, ui::tone::kAccent, true);
  const char* lines[] = {
      "Pick a board, then the number of players: against the computer (you are blue) or pass and play.",
      "Roll a six to bring a piece out of its yard onto its start square.",
      "Land on an opponent outside a safe square to send it back to its yard.",
      "A six, a capture or a piece reaching home earns another roll.",
      "Bring all four pieces home to finish. The first to finish wins.",
  };
  float y = 96;
  for (std::size_t k = 0; k < std::size(lines); ++k, y += at.line_step)
    ui::label(card, "instructions line " + std::to_string(k + 1), lines[k], ui::band(y, at.line_h, 30), 21, ui::tone::kText);
  auto& help = ui::button(card, "help page", "More help", at.help, ui::style(ui::tone::kPanelLight, ui::tone::kText, 22));
  eng::Ref<eng::Node> page(help_page);
  help.clicked.add([page] {
    if (eng::Node* p = page.get()) p->set_active(true);
  });
  auto& read = ui::button(card, "instructions terms", "Terms", at.terms, ui::style(ui::tone::kPanelLight, ui::tone::kText, 22));
  read.node().add<terms>().page = &terms_page;
  auto& close = ui::button(card, "instructions close", "Close", at.close);
  eng::Ref<disablsuchna> g(gate);
  close.clicked.add([g] {
    if (disablsuchna* d = g.get()) d->suchnaBand();
  });
  root.set_active(false);
  return root;
}

}  // namespace

void add_menu_extras(ScreenBuild& s, eng::Node& menu) {
  eng::World& w = *s.world;
  auto* sl = menu.find<selectlvl>();
  const ui::Arrangement a = ui::arrangement(w);
  auto& top = ui::canvas(w, a, "menu extras", 20);
  auto& page_canvas = ui::canvas(w, "menu pages", 30);

  // Our pages, read in the game; the web only where an address is configured.
  eng::Ref<selectlvl> opener(sl);
  auto open = [opener](const std::string& url) {
    if (selectlvl* m = opener.get()) m->showUrl(url);
  };
  auto& terms_page = pages::page_panel(page_canvas, "terms page", "Terms of use", pages::kTermsText,
                                       pages::configured_address(pages::kTermsAddressVar), open);
  auto& help_page = pages::page_panel(page_canvas, "help text", "Help", pages::kHelpText,
                                      pages::configured_address(pages::kHelpAddressVar), open);

  // The way to the other screens and the instructions, in a row above the quit button.
  menu.add<showchad>();
  auto& gate = menu.add<disablsuchna>();
  gate.instruc_panl = &instructions(top, gate, help_page, terms_page, a);
  gate.termspanel = &terms_panel(top, terms_page, a);
  eng::Ref<selectlvl> to(sl);
  eng::Ref<disablsuchna> help(gate);
  struct Entry {
    const char* name;
    const char* text;
    std::function<void()> press;
  } entries[] = {
      {"online play", "Online", [to] { if (selectlvl* m = to.get()) m->onlineGames(); }},
      {"seats", "Seats", [to] { if (selectlvl* m = to.get()) m->FekLudo(); }},
      {"settings", "Settings", [to] { if (selectlvl* m = to.get()) m->Reloadra(); }},
      {"how to play", "Help", [help] { if (disablsuchna* d = help.get()) d->suchnaDakhwa(); }},
  };
  const MenuBottom bottom = menu_bottom(a);
  auto& row = ui::group(*s.canvas, "more row", bottom.more_row);
  const float width = bottom.more_width, gap = 8;
  for (int k = 0; k < 4; ++k) {
    ui::Rect r = ui::at({0.5f, 0.5f}, {(static_cast<float>(k) - 1.5f) * (width + gap), 0}, {width, 44});
    ui::button(row, entries[k].name, entries[k].text, r, ui::style(ui::tone::kPanelLight, ui::tone::kText, 20))
        .clicked.add(entries[k].press);
  }

  auto clip = click_clip();
  for (eng::Node* root : w.roots())
    if (root->find<eng::Canvas>()) add_click_sounds(*root, clip);
}

MenuBottom menu_bottom(const ui::Arrangement& a) {
  if (!a.wide) return {ui::at({0.5f, 0.f}, {0, 110}, {500, 44}), ui::at({0.5f, 0.f}, {0, 52}, {180, 58}), 118};
  // The four buttons, then quit, centred as one row (the effects button keeps the left corner).
  return {ui::at({0.5f, 0.f}, {-78, 40}, {496, 44}), ui::at({0.5f, 0.f}, {256, 40}, {140, 48}), 118};
}

}  // namespace ludo
