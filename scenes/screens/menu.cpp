// The menu: the seven boards, the player counts of the chosen board in both
// modes, quit; its dialogs and the loading panel lie on a canvas above.
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "frontend/back_key.hpp"
#include "frontend/menu_inert.hpp"
#include "frontend/selectlvl.hpp"
#include "scenes/boards/match_shape.hpp"
#include "scenes/kit/arrangement.hpp"
#include "scenes/kit/pages.hpp"
#include "scenes/kit/ui.hpp"
#include "scenes/screens/frame.hpp"
#include "scenes/screens/screens.hpp"
#include "turn/admob.hpp"
#include "turn/board_set.hpp"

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

// A count button's width and the gap between two; on a wide screen a row of five fits a column.
struct CountSize {
  float width, gap;
};
CountSize count_size(const ui::Arrangement& a) { return a.wide ? CountSize{84, 8} : CountSize{88, 10}; }

// A count button the menu offers on a board: its code and what the match is.
struct CountOffer {
  std::string code;
  int colours = 0;        // the colours that play
  bool all_home = false;  // the same colours as the count before it, played until every one is home
};

// The codes that start a match of their own on `board`, in one mode: each count whose match can
// end; on the six-colour board with its own paths, its own codes for 5 and 6.
std::vector<CountOffer> count_offers(const std::string& board, bool vs) {
  std::vector<CountOffer> out;
  std::vector<MatchShape> seen;
  for (int n = 2; n <= 6; ++n) {
    auto m = match_shape(board, n);
    if (!m || !m->playable() || std::find(seen.begin(), seen.end(), *m) != seen.end()) continue;
    seen.push_back(*m);
    std::string code = std::to_string(n);
    if (!vs) code += code;
    if (board == scene::kBoardGol6 && n >= 5) code = "g" + code;
    out.push_back({code, static_cast<int>(m->colours.size()), m->all_home()});
  }
  return out;
}

// Keeps the menu's look in step with the choice: the chosen board lit, and
// the count buttons that board offers, each saying what match it starts.
class MenuLook : public eng::Script {
 public:
  const char* kind() const override { return "menu look"; }
  std::vector<std::pair<std::string, eng::Ref<ui::ButtonLook>>> boards;
  // Scene data: by board, the count buttons offered [vs, pass].
  std::map<std::string, std::array<std::vector<CountOffer>, 2>> offers;
  // Every count button by its code, with its number and caption.
  struct CountButton {
    eng::Ref<eng::Node> node;
    eng::Ref<eng::UiLabel> number, caption;
  };
  std::map<std::string, CountButton> counts;
  eng::Ref<eng::UiLabel> chosen;
  eng::Ref<eng::Node> frame;  // the gold frame behind the chosen board
  float counts_x = 0;         // the middle of the count rows, from the screen's middle
  CountSize count{88, 10};

  void started() override { refresh(true); }
  void each_frame() override {
    back_key_for_screen(world());  // the back key only closes the open dialog or panel here
    refresh(false);
  }

 private:
  void refresh(bool force) {
    admob* a = admob::adinstance(world()).get();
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
    for (auto& [code, b] : counts)
      if (b.node) b.node->set_active(false);
    auto it = offers.find(cs);
    if (it == offers.end()) return;
    for (const auto& row : it->second) {
      float n = static_cast<float>(row.size());
      for (std::size_t k = 0; k < row.size(); ++k) {
        auto c = counts.find(row[k].code);
        if (c == counts.end() || !c->second.node) continue;
        eng::Node* b = c->second.node.get();
        b->set_active(true);
        if (c->second.number) c->second.number->set_text(std::to_string(row[k].colours));
        if (c->second.caption) c->second.caption->set_text(row[k].all_home ? "all home" : "colours");
        float x = counts_x + (static_cast<float>(k) - (n - 1) * 0.5f) * (count.width + count.gap);
        if (auto* r = b->find<eng::UiRect>()) {
          eng::Vec2 h{count.width * 0.5f, 34};
          eng::Vec2 mid{x, (r->lower_left_offset().y + r->upper_right_offset().y) * 0.5f};
          r->set_lower_left_offset(mid - h);
          r->set_upper_right_offset(mid + h);
        }
      }
    }
  }
  std::string last_ = "\x01";
};

}  // namespace

std::string board_title(const std::string& scene) {
  for (const BoardEntry& e : kBoards)
    if (scene == e.code) return e.title;
  return {};
}

namespace {

// Where the menu's parts stand: one column on a portrait screen; on a wide one the boards
// on the left, the counts on the right, and the way to the other screens and quit along the bottom.
struct MenuPlaces {
  float title_y, title_h, title_font;
  float boards_y, board_y, board_step, board_w, board_dx;
  float chosen_y;
  float counts_y, counts_step;
  int boards_col, counts_col;
};

MenuPlaces menu_places(const ui::Arrangement& a) {
  if (!a.wide) return {52, 80, 64, 118, 175, 80, 232, 122, 494, 540, 112, 0, 0};
  const float d = a.middle_shift();
  return {42, 72, 58, 110 + d, 166 + d, 76, 216, 114, 110 + d, 168 + d, 120, 0, 1};
}

}  // namespace

void build_menu(eng::World& w) {
  const ui::Arrangement a = ui::arrangement(w);
  const MenuPlaces at = menu_places(a);
  auto& cam = ui::camera(w, a);
  auto& canvas = ui::canvas(w, a);
  auto& overlay = ui::canvas(w, a, "menu overlay", ui::kOverlayOrder);

  auto& menu = w.make("menu");
  auto& sl = menu.add<selectlvl>();
  menu.add<panlManager>();
  menu.add<scaleManager>();
  auto& look = menu.add<MenuLook>();
  look.count = count_size(a);
  eng::Ref<selectlvl> ref(sl);
  auto on_code = [ref](std::string code) {
    return [ref, code] {
      if (selectlvl* s = ref.get()) s->Onlyludo(code);
    };
  };

  float top = a.top;
  ui::label(canvas, "menu title", "LUDO", ui::from_top(top + at.title_y, {400, at.title_h}), at.title_font,
            ui::tone::kAccent, true);

  // Boards: two columns, the last one centred.
  ui::label(canvas, "boards heading", "Choose a board", a.in_column(at.boards_col, top + at.boards_y, a.wide ? eng::Vec2{456, 30} : eng::Vec2{480, 34}), 24,
            ui::tone::kMuted, true);
  look.frame = &ui::panel(canvas, "board frame", ui::fill(), ui::tone::kAccent, 20);
  look.frame->find<eng::UiRect>()->blocks_taps = false;  // a highlight behind the chosen board
  for (std::size_t i = 0; i < kBoards.size(); ++i) {
    const BoardEntry& e = kBoards[i];
    int row = static_cast<int>(i) / 2, col = static_cast<int>(i) % 2;
    float dx = i + 1 == kBoards.size() ? 0.f : (col == 0 ? -at.board_dx : at.board_dx);
    const bool six = six_colour_scene(e.code);
    eng::Rgba face = six ? eng::Rgba{0.36f, 0.3f, 0.55f, 1} : eng::Rgba{0.22f, 0.32f, 0.52f, 1};
    auto& b = ui::button(canvas, e.code, "",
                         a.in_column(at.boards_col, top + at.board_y + row * at.board_step, {at.board_w, 70}, dx),
                         ui::style(face, ui::tone::kText));
    b.clicked.add(on_code(e.code));
    ui::label(b.node(), std::string("board ") + e.code + " title", e.title, ui::band(8, 32, 10), 25,
              ui::tone::kText, true);
    ui::label(b.node(), std::string("board ") + e.code + " caption", e.caption, ui::band(40, 22, 10),
              a.legible(16), ui::tone::kMuted);
    look.boards.emplace_back(e.code, b.node().find<ui::ButtonLook>());
  }
  look.chosen = &ui::label(canvas, "chosen board", "", a.in_column(at.counts_col, top + at.chosen_y, {a.wide ? 470.f : 500.f, 30}),
                           20, ui::tone::kAccent);

  // Player counts, then both modes: every count code has a button; the chosen board shows its own.
  const char* codes[2][7] = {{"2", "3", "4", "5", "6", "g5", "g6"}, {"22", "33", "44", "55", "66", "g55", "g66"}};
  const char* heads[2] = {"Against the computer (you are blue)", "Pass and play"};
  const eng::Rgba faces[2] = {ui::tone::kAccent, ui::tone::kGo};
  for (int m = 0; m < 2; ++m) {
    float y = top + at.counts_y + m * at.counts_step;  // the pass row ends clear of the row of screens below
    ui::label(canvas, std::string("count heading ") + (m ? "pass" : "vs"), heads[m],
              a.in_column(at.counts_col, y, {a.wide ? 470.f : 500.f, 30}), 21, ui::tone::kText, true);
    const float caption_size = a.legible(15);
    for (int i = 0; i < 7; ++i) {
      const std::string code = codes[m][i];
      auto& b = ui::button(canvas, code, "", a.in_column(at.counts_col, y + 56, {look.count.width, 68}),
                           ui::style(faces[m], ui::tone::kDarkText, 32));
      b.clicked.add(on_code(code));
      auto& number = ui::label(b.node(), code + " number", "", ui::band(2, 38, 4), 32, ui::tone::kDarkText, true);
      // A caption enlarged to read (4:3) takes the button's whole width and drops the bold to fit.
      const bool enlarged = caption_size > 15;
      auto& caption = ui::label(b.node(), code + " caption", "", ui::band(42, 20, enlarged ? 0 : 2), caption_size,
                                ui::tone::kDarkText, !enlarged);
      look.counts[code] = {&b.node(), &number, &caption};
    }
  }
  for (const BoardEntry& e : kBoards) look.offers[e.code] = {count_offers(e.code, true), count_offers(e.code, false)};
  look.counts_x = a.column_x(at.counts_col);

  auto& quit = ui::button(canvas, "quit", "Quit", menu_bottom(a).quit, ui::style(ui::tone::kQuiet, ui::tone::kText, 24));
  quit.clicked.add([ref] {
    if (selectlvl* s = ref.get()) s->Showrusurepanl();
  });

  // The overlay: the quit confirmation; above it the notice line, then the loading panel.
  // Only the player count is stored; the board and the mode last while the game runs.
  auto& rus = ui::dialog(overlay, "quit dialog", "Leave the game?",
                         "The board and the mode are not kept: you choose them again next time.", 340);
  rus.add<closes_on_back>();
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

  auto& loading = ui::loading_panel(ui::canvas(w, a, "menu loading", ui::kLoadingOrder));

  sl.loadingPanl = &loading;
  sl.rusurpanl = &rus;

  ScreenBuild s{&w, scene::kMenu, &cam, &canvas};
  add_menu_extras(s, menu);
  add_screen_effects(s);
}

}  // namespace ludo::screens
