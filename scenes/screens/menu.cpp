// The menu: the seven boards, the player counts of the chosen board in both
// modes, quit; its dialogs and the loading panel lie on a canvas above.
#include <array>
#include <vector>

#include "common/types.hpp"
#include "frontend/menu_inert.hpp"
#include "frontend/selectlvl.hpp"
#include "scenes/kit/ui.hpp"
#include "scenes/screens/screens.hpp"
#include "turn/admob.hpp"

namespace ludo::screens {

namespace {

struct BoardEntry {
  const char* code;
  const char* title;
  const char* caption;
};
constexpr std::array<BoardEntry, 7> kBoards{{
    {scene::kBoard2, "Classic", "4 colours, 57 steps"},
    {scene::kBoard2n, "Counter", "4 colours, 49 steps"},
    {scene::kBoard2s, "Mini", "4 colours, 25 steps"},
    {scene::kBoard2sh, "Sprint", "4 colours, 56 steps"},
    {scene::kBoard2gol, "Round", "4 colours, 42 steps"},
    {scene::kBoardGol6, "Six Round", "6 colours, 83 steps"},
    {scene::kBoardSnake, "Snake", "6 colours, one track"},
}};

constexpr float kCountWidth = 76, kCountGap = 12;

// Keeps the menu's look in step with the choice: the chosen board lit, and
// the count buttons of that board (6 only with a six-colour board).
class MenuLook : public eng::Script {
 public:
  const char* kind() const override { return "menu look"; }
  std::vector<std::pair<std::string, eng::Ref<ui::ButtonLook>>> boards;
  // [vs, pass][slot]: the counts 2 to 6, then the six-colour board's own 5 and 6.
  std::array<std::array<eng::Ref<eng::Node>, 7>, 2> counts;
  eng::Ref<eng::UiLabel> chosen;
  eng::Ref<eng::Node> frame;  // the gold frame behind the chosen board

  void started() override { refresh(true); }
  void each_frame() override { refresh(false); }

 private:
  void refresh(bool force) {
    admob* a = admob::adinstance.get();
    std::string cs = a ? a->currentScene : std::string();
    if (!force && cs == last_) return;
    last_ = cs;
    bool framed = false;
    for (auto& [code, look] : boards) {
      if (!look) continue;
      look->selected = code == cs;
      auto* r = look->node().find<eng::UiRect>();
      if (code != cs || !r || !frame) continue;
      if (auto* fr = frame->find<eng::UiRect>()) {
        fr->set_anchors(r->anchor_min(), r->anchor_max());
        fr->set_lower_left_offset(r->lower_left_offset() - eng::Vec2{4});
        fr->set_upper_right_offset(r->upper_right_offset() + eng::Vec2{4});
        framed = true;
      }
    }
    if (frame) frame->set_active(framed);
    for (const BoardEntry& e : kBoards)
      if (cs == e.code && chosen) chosen->set_text(std::string(e.title) + " board: " + e.caption);
    // Which slots the chosen board offers, in order.
    std::vector<int> slots{0, 1, 2, 3};
    if (cs == scene::kBoardGol6) slots = {0, 1, 2, 5, 6};
    else if (selectlvl::six_colour_board(cs)) slots = {0, 1, 2, 3, 4};
    for (auto& row : counts)
      for (int i = 0; i < static_cast<int>(row.size()); ++i)
        if (row[i]) row[i]->set_active(false);
    float n = static_cast<float>(slots.size());
    for (auto& row : counts)
      for (std::size_t k = 0; k < slots.size(); ++k) {
        eng::Node* b = row[slots[k]].get();
        if (!b) continue;
        b->set_active(true);
        float x = (static_cast<float>(k) - (n - 1) * 0.5f) * (kCountWidth + kCountGap);
        if (auto* r = b->find<eng::UiRect>()) {
          eng::Vec2 h{kCountWidth * 0.5f, 34};
          eng::Vec2 c{x, (r->lower_left_offset().y + r->upper_right_offset().y) * 0.5f};
          r->set_lower_left_offset(c - h);
          r->set_upper_right_offset(c + h);
        }
      }
  }
  std::string last_ = "\x01";
};

}  // namespace

void build_menu(eng::World& w) {
  auto& cam = ui::camera(w);
  auto& canvas = ui::canvas(w);
  auto& overlay = ui::canvas(w, "menu overlay", ui::kOverlayOrder);

  auto& menu = w.make("menu");
  auto& sl = menu.add<selectlvl>();
  menu.add<panlManager>();
  menu.add<scaleManager>();
  auto& look = menu.add<MenuLook>();
  eng::Ref<selectlvl> ref(sl);
  auto on_code = [ref](std::string code) {
    return [ref, code] {
      if (selectlvl* s = ref.get()) s->Onlyludo(code);
    };
  };

  float top = ui::banner_height(w.screen());
  ui::label(canvas, "menu title", "LUDO", ui::from_top(top + 52, {400, 80}), 64, ui::tone::kAccent, true);

  // Boards: two columns, the last one centred.
  ui::label(canvas, "boards heading", "Choose a board", ui::from_top(top + 118, {480, 34}), 24, ui::tone::kMuted,
            true);
  look.frame = &ui::panel(canvas, "board frame", ui::fill(), ui::tone::kAccent, 20);
  for (std::size_t i = 0; i < kBoards.size(); ++i) {
    const BoardEntry& e = kBoards[i];
    int row = static_cast<int>(i) / 2, col = static_cast<int>(i) % 2;
    float dx = i + 1 == kBoards.size() ? 0.f : (col == 0 ? -122.f : 122.f);
    auto six = selectlvl::six_colour_board(e.code);
    eng::Colour face = six ? eng::Colour{0.36f, 0.3f, 0.55f, 1} : eng::Colour{0.22f, 0.32f, 0.52f, 1};
    auto& b = ui::button(canvas, e.code, "", ui::from_top(top + 175 + row * 80.f, {232, 70}, dx),
                         ui::style(face, ui::tone::kText));
    b.clicked.add(on_code(e.code));
    ui::label(b.node(), std::string("board ") + e.code + " title", e.title, ui::band(8, 32, 10), 25,
              ui::tone::kText, true);
    ui::label(b.node(), std::string("board ") + e.code + " caption", e.caption, ui::band(40, 22, 10), 16,
              ui::tone::kMuted);
    look.boards.emplace_back(e.code, b.node().find<ui::ButtonLook>());
  }
  look.chosen = &ui::label(canvas, "chosen board", "", ui::from_top(top + 500, {500, 30}), 20, ui::tone::kAccent);

  // Player counts, then both modes.
  const char* codes[2][7] = {{"2", "3", "4", "5", "6", "g5", "g6"}, {"22", "33", "44", "55", "66", "g55", "g66"}};
  const char* shown[7] = {"2", "3", "4", "5", "6", "5", "6"};
  const char* heads[2] = {"Against the computer (you are blue)", "Pass and play"};
  const eng::Colour faces[2] = {ui::tone::kAccent, ui::tone::kGo};
  for (int m = 0; m < 2; ++m) {
    float y = top + 548 + m * 118.f;
    ui::label(canvas, std::string("count heading ") + (m ? "pass" : "vs"), heads[m], ui::from_top(y, {500, 30}),
              21, ui::tone::kText, true);
    for (int i = 0; i < 7; ++i) {
      auto& b = ui::button(canvas, codes[m][i], shown[i], ui::from_top(y + 56, {kCountWidth, 68}),
                           ui::style(faces[m], ui::tone::kDarkText, 32));
      b.clicked.add(on_code(codes[m][i]));
      look.counts[m][i] = &b.node();
    }
  }

  auto& quit = ui::button(canvas, "quit", "Quit", ui::at({0.5f, 0.f}, {0, 52}, {180, 58}),
                          ui::style(ui::tone::kQuiet, ui::tone::kText, 24));
  quit.clicked.add([ref] {
    if (selectlvl* s = ref.get()) s->Showrusurepanl();
  });

  // The overlay: quit confirmation, the no-internet panel and text, the loading panel.
  auto& rus = ui::dialog(overlay, "quit dialog", "Leave the game?", "Your choice of board is kept for next time.");
  auto& stay = ui::button(ui::card_of(rus), "quit-no", "Stay", ui::card_button(0, 2),
                          ui::style(ui::tone::kQuiet, ui::tone::kText));
  stay.clicked.add([ref] {
    if (selectlvl* s = ref.get()) s->hiderusurepanl();
  });
  auto& leave = ui::button(ui::card_of(rus), "quit-yes", "Quit", ui::card_button(1, 2),
                           ui::style(ui::tone::kStop, ui::tone::kText));
  leave.clicked.add([ref] {
    if (selectlvl* s = ref.get()) s->quitra();
  });

  auto& net = ui::dialog(overlay, "no internet", "No internet", "Online games need a connection.", 300);
  auto& ok = ui::button(ui::card_of(net), "no-internet-ok", "OK", ui::card_button(0, 1));
  eng::Ref<eng::Node> net_ref(net);
  ok.clicked.add([net_ref] {
    if (eng::Node* n = net_ref.get()) n->set_active(false);
  });

  auto& check_panel = ui::panel(overlay, "check net panel", ui::fill(), ui::tone::kShade, 0);
  ui::label(check_panel, "check net hint", "Checking the connection", ui::at({0.5f, 0.5f}, {0, 0}, {460, 40}), 26);
  check_panel.set_active(false);
  auto& net_text = ui::panel(overlay, "no internet text", ui::at({0.5f, 0.f}, {0, 140}, {380, 54}),
                             ui::tone::kStop, 27);
  ui::label(net_text, "no internet text label", "No internet connection", ui::fill(), 22, ui::tone::kText, true);
  net_text.set_active(false);

  auto& loading = ui::loading_panel(overlay);

  sl.loadingPanl = &loading;
  sl.chknetcon = &net;
  sl.rusurpanl = &rus;
  sl.checkNetConnectionTextShow = &net_text;
  sl.checkNetPanel = &check_panel;

  ScreenBuild s{&w, scene::kMenu, &cam, &canvas};
  add_menu_extras(s, menu);
  add_screen_effects(s);
}

}  // namespace ludo::screens
