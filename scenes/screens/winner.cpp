// The winner screen: the cup over turning rays, the first place, the
// finishing order, the capture table, replay and home.
#include <algorithm>
#include <array>
#include <vector>

#include "common/types.hpp"
#include "eng/view.hpp"
#include "frontend/winner.hpp"
#include "scenes/kit/arrangement.hpp"
#include "scenes/kit/ui.hpp"
#include "scenes/screens/screens.hpp"
#include "turn/admob.hpp"

namespace ludo::screens {

namespace {

constexpr int kSlots = 5;

// Where the winner screen's parts stand: one column on a portrait screen; on a wide one the
// cup, the name and the finishing order on the left, the captures and the buttons on the right.
struct WinnerPlaces {
  int cup_col, table_col;
  float cup_y, standings_y, plate_w;
  float slot_step, slot_w;
  float table_y, cell_w, cell_h;
  float buttons_col_dx, button_y;
  eng::Vec2 button;
};

WinnerPlaces winner_places(const ui::Arrangement& a) {
  if (!a.wide) return {0, 0, 170, 0, 508, 98, 88, 448, 64, 38, 122, 66, {226, 72}};
  const float d = a.middle_shift();
  return {0, 1, 174 + d, 4 + d, ui::Arrangement::kColumnWidth, 88, 80, 100, 60, 36, 112, 54, {212, 64}};
}

// Names the first finisher and colours the finishing-order chips.
class Standings : public eng::Script {
 public:
  const char* kind() const override { return "standings"; }
  eng::Ref<eng::UiLabel> name;
  std::array<eng::Ref<eng::Node>, kSlots> slots;
  float slot_step = 98, slots_x = 0;  // the places' step and the middle of their row

  void started() override {
    admob* a = admob::adinstance(world()).get();
    if (!a) return;
    const auto winner = a->match_winner();
    if (name) {
      std::string who = winner ? std::string(colour_name(*winner)) : std::string();
      if (!who.empty()) who[0] = static_cast<char>(who[0] - 'a' + 'A');
      name->set_text(winner ? who + " wins!" : "Well played!");
      if (winner) name->set_colour(ui::look(*winner).screen);
    }
    // One place per ranked colour; with no match, blank places for the colours of the table.
    const std::vector<Colour> order = a->standings();
    const std::size_t colours = a->played.empty() ? kAllColours.size() : a->played.size();
    const int shown = static_cast<int>(std::min<std::size_t>(order.empty() ? colours : order.size(), kSlots));
    for (int k = 0; k < kSlots; ++k) {
      eng::Node* s = slots[k].get();
      if (!s) continue;
      s->set_active(k < shown);
      // The places left shown stand centred in their row.
      if (auto* r = s->find<eng::UiRect>()) {
        float dx = slots_x + (static_cast<float>(k) - (shown - 1) * 0.5f) * slot_step;
        float cx = (r->lower_left_offset().x + r->upper_right_offset().x) * 0.5f;
        r->set_lower_left_offset(r->lower_left_offset() + eng::Vec2{dx - cx, 0});
        r->set_upper_right_offset(r->upper_right_offset() + eng::Vec2{dx - cx, 0});
      }
      if (k >= static_cast<int>(order.size())) continue;
      Colour c = order[static_cast<std::size_t>(k)];
      if (auto* pic = s->find<eng::UiPicture>()) pic->set_colour(ui::look(c).screen);
      // Dark text on the colour; a blank place keeps light text on the slate.
      for (int i = 0; i < s->child_count(); ++i)
        if (auto* l = s->child(i)->find<eng::UiLabel>()) l->set_colour(ui::tone::kDarkText);
      if (s->child_count() > 1)
        if (auto* l = s->child(1)->find<eng::UiLabel>()) l->set_text(std::string(colour_name(c)));
    }
  }
};

const char* kPlace[kSlots] = {"1st", "2nd", "3rd", "4th", "5th"};

}  // namespace

void build_winner(eng::World& w) {
  const ui::Arrangement a = ui::arrangement(w);
  const WinnerPlaces at = winner_places(a);
  auto& cam = ui::camera(w, a);
  auto& canvas = ui::canvas(w, a);
  auto& overlay = ui::canvas(w, a, "winner overlay", ui::kOverlayOrder);
  float top = a.top;
  const eng::Vec2 units = a.units;  // the canvas, in interface units
  float ppu = units.y / (2.f * cam.find<eng::Camera>()->half_height);
  auto world_y = [&](float from_top) { return (units.y * 0.5f - from_top) / ppu; };
  const float cup_x = a.column_x(at.cup_col);

  auto& screen = w.make("winner screen");
  auto& wr = screen.add<winr>();
  auto& standings = screen.add<Standings>();
  standings.slot_step = at.slot_step;
  standings.slots_x = cup_x;

  // The texts stand on solid plates: the effects fly behind them, never across a word.
  eng::Rgba plate = ui::tone::kPanel;
  plate.a = 1;
  ui::plate(canvas, "winner title plate", ui::from_top(top + 40, {300, 62}), plate, 20);
  ui::label(canvas, "winner title", "Match over", ui::from_top(top + 40, {300, 50}), 38, ui::tone::kText, true);

  // The cup over turning rays (the rays are drawn in the world, behind the interface).
  float cup_y = top + at.cup_y;
  auto& rays = w.make("winner rays");
  rays.set_position({cup_x / ppu, world_y(cup_y), 1});
  rays.add<eng::SpriteView>("rays", eng::Vec2{400.f / ppu}, -1).set_colour({1.f, 0.85f, 0.35f, 0.35f});
  rays.add<winner>();
  auto& cup = ui::picture(canvas, "wincup", "cup", a.in_column(at.cup_col, cup_y, {170, 170}), ui::tone::kAccent);
  wr.wincup = cup.find<eng::UiPicture>();
  // The place on the cup's lower right, part of the cup.
  auto& badge = ui::panel(cup, "place badge", ui::at({0.5f, 0.5f}, {70, -58}, {62, 62}), ui::tone::kPanel, 31);
  auto& first = ui::label(badge, "winner-text", "1", ui::fill(), 38, ui::tone::kText, true);
  wr.txt1 = &first;

  // The first finisher's name and the finishing order, on one plate under the cup.
  float name_y = cup_y + 118;
  const float sy = top + at.standings_y;  // the standings block moves as one
  ui::plate(canvas, "standings plate", a.in_column(at.cup_col, sy + 344, {at.plate_w, 164}), plate, 20);
  // The name, put just under its anchor once the screen starts.
  auto& name = ui::label(canvas, "winner-name", "", a.in_column(at.cup_col, name_y, {at.plate_w - 28, 46}), 34,
                         ui::tone::kText, true);
  auto& anchor = w.make("winner name anchor");
  anchor.set_position({cup_x / ppu, world_y(name_y - 11.f / eng::ui_scale(w.screen(), a.reference)), 0});  // the text goes 11 px below it
  anchor.add<winTxtPos>().txt = &name;
  standings.name = &name;

  // Finishing order: the standings decide which places show, so the count lists stay empty.
  ui::label(canvas, "order heading", "Finishing order", a.in_column(at.cup_col, sy + 340, {at.plate_w - 28, 28}), 20,
            ui::tone::kMuted, true);
  for (int k = 0; k < kSlots; ++k) {
    auto& slot = ui::panel(canvas, std::string("place ") + kPlace[k],
                           a.in_column(at.cup_col, sy + 392, {at.slot_w, 58}, (k - 2) * at.slot_step),
                           ui::tone::kPanelLight, 14);
    ui::label(slot, std::string("place ") + kPlace[k] + " number", kPlace[k], ui::band(5, 26), 21,
              ui::tone::kText, true);
    ui::label(slot, std::string("place ") + kPlace[k] + " colour", "", ui::band(31, 20), 15, ui::tone::kText);
    standings.slots[k] = &slot;
  }

  // Captures: the row colour took that many pieces of the column colour, net; a row and a
  // column for each colour that played in the last match (all six when none is known).
  std::vector<Colour> played(kAllColours.begin(), kAllColours.end());
  if (admob* ad = admob::adinstance(w).get(); ad && !ad->played.empty()) played = ad->played;
  const int n = static_cast<int>(played.size());
  const float cell_w = at.cell_w, cell_h = at.cell_h;
  const float table_h = static_cast<float>(n + 1) * cell_h + 16;
  const float plate_h = 18 + 26 + table_h + 8;  // from over the heading to under the table
  float table_top = top + at.table_y;
  if (a.wide) {  // beside the cup: the plate centred between the title and the buttons
    const float room = units.y - (table_top - 18) - (at.button_y + at.button.y * 0.5f + 12);
    table_top += std::max(0.f, (room - plate_h) * 0.5f);
  }
  ui::plate(canvas, "captures plate", a.in_column(at.table_col, table_top - 18 + plate_h * 0.5f, {at.plate_w, plate_h}),
            plate, 20);
  ui::label(canvas, "kills heading", "Captures (row over column)", a.in_column(at.table_col, table_top, {at.plate_w - 28, 28}),
            20, ui::tone::kMuted, true);
  auto& table = ui::panel(canvas, "kill table",
                          a.in_column(at.table_col, table_top + 26 + table_h * 0.5f, {(n + 1) * cell_w + 16, table_h}),
                          ui::tone::kPanel, 18);
  auto cell_rect = [&](int row, int col) {
    return ui::at({0.5f, 1.f}, {(static_cast<float>(col) - n * 0.5f) * cell_w, -8 - (row + 0.5f) * cell_h},
                  {cell_w - 6, cell_h - 6});
  };
  for (int i = 0; i < n; ++i) {
    Colour c = played[static_cast<std::size_t>(i)];
    ui::panel(table, "kill head col " + std::string(letter(c)), cell_rect(0, i + 1), ui::look(c).screen, 8);
    ui::panel(table, "kill head row " + std::string(letter(c)), cell_rect(i + 1, 0), ui::look(c).screen, 8);
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      Colour x = played[static_cast<std::size_t>(i)], y = played[static_cast<std::size_t>(j)];
      std::string id = std::string(letter(x)) + std::string(letter(y));
      if (i == j) {
        ui::label(table, "kill " + id, "-", cell_rect(i + 1, j + 1), 20, ui::tone::kQuiet);
        continue;
      }
      auto& cell = ui::label(table, id + "t", "0", cell_rect(i + 1, j + 1), 22, ui::tone::kText, true);
      *wr.cell(x, y) = &cell;
    }

  eng::Ref<winr> ref(wr);
  auto& replay = ui::button(canvas, "replay", "Play again",
                            a.in_column_bottom(at.table_col, at.button_y, at.button, -at.buttons_col_dx),
                            ui::style(ui::tone::kGo, ui::tone::kText, 28));
  replay.clicked.add([ref] {
    if (winr* r = ref.get()) r->Reloadra();
  });
  auto& home = ui::button(canvas, "home", "Menu", a.in_column_bottom(at.table_col, at.button_y, at.button, at.buttons_col_dx),
                          ui::style(ui::tone::kAccent, ui::tone::kDarkText, 28));
  home.clicked.add([ref] {
    if (winr* r = ref.get()) r->homera();
  });

  wr.loadingPanl = &ui::loading_panel(overlay);

  ScreenBuild s{&w, scene::kWinner, &cam, &canvas};
  add_share_button(s);
  add_screen_effects(s);
}

}  // namespace ludo::screens
