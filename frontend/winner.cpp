#include "frontend/winner.hpp"

#include "eng/view.hpp"
#include "eng/world.hpp"
#include "frontend/loading.hpp"
#include "turn/admob.hpp"

namespace ludo {

// Returns the address of the label member, so callers must check both for null on the diagonal and
// for a label that is not set.
winr::Text* winr::cell(Colour x, Colour c) {
  using C = Colour;
  // Rows and columns b, r, g, y, o, v.
  Text* rows[6][6] = {
      /* b */ {nullptr, &brt, &bgt, &byt, &bot, &bvt},
      /* r */ {&rbt, nullptr, &rgt, &ryt, &rot, &rvt},
      /* g */ {&gbt, &grt, nullptr, &gyt, &got, &gvt},
      /* y */ {&ybt, &yrt, &ygt, nullptr, &yot, &yvt},
      /* o */ {&obt, &ort, &ogt, &oyt, nullptr, &ovt},
      /* v */ {&vbt, &vrt, &vgt, &vyt, &vot, nullptr},
  };
  // The enum values index the rows directly, so Blue must stay 0 and Violet 5, with the order
  // between them matching the table.
  static_assert(static_cast<int>(C::Blue) == 0 && static_cast<int>(C::Violet) == 5);
  return rows[static_cast<int>(x)][static_cast<int>(c)];
}

eng::Rgba winr::winner_colour(Colour c) const {
  const eng::Rgba* all[] = {&b, &r, &g, &y, &o, &v};
  return *all[static_cast<int>(c)];
}

void winr::started() {
  admob* a = admob::find(world(), refs_, "winr");
  if (!a) return;
  // The winner: a quick-mode win's colour, else the first finisher; none keeps the scene's look.
  if (auto c = a->match_winner()) {
    if (txt1) {
      txt1->set_text("1");
      txt1->set_colour(winner_colour(*c));
    }
    if (wincup) wincup->set_colour(winner_colour(*c));
  }
  NodeList* lists[] = {&if1, &if2, &if3, &if4};
  std::size_t n = a->owin.size();
  if (n >= 1 && n <= 4)
    for (auto& obj : *lists[n - 1])
      if (obj) obj->set_active(false);
  refreshkilldata2();
}

void winr::refreshkilldata2() {
  admob* a = admob::find(world(), refs_, "winr");
  if (!a) return;
  // Rows b, r, g, y, o, v; within a row the other colours in that order.
  for (Colour x : kAllColours)
    for (Colour c : kAllColours) {
      Text* t = cell(x, c);
      if (!t || !*t) continue;
      std::int32_t s = *a->score(x, c);
      (*t)->set_text(s < 0 ? "0" : std::to_string(s));
    }
}

void winr::leave(const std::string& s, bool advert) {
  if (advert)
    if (admob* a = admob::find(world(), refs_, "winr")) a->showii();
  start_loading(*this, loadingPanl.get(), s);
}

void winr::Reloadra() {
  if (admob* a = admob::find(world(), refs_, "winr")) leave(a->currentScene, true);
}

void winr::homera() { leave(scene::kMenu, true); }

void winr::each_frame() {
  if (world().keys().back_went_down()) leave(scene::kMenu, false);
}

void winner::each_frame() { node().turn_local({0, 0, -2.5f}); }

void winTxtPos::started() {
  eng::Camera* cam = world().main_camera();
  if (!cam || !txt) return;
  eng::Vec3 s = cam->to_screen(node().position());
  txt->node().set_position({s.x, s.y - 11.f, 0});
}

}  // namespace ludo
