/*
 * Turns menu button codes into a board, a player count and a mode, then loads the board scene.
 * Onlyludo takes string codes and ludo6 integer ones, and two tables translate them. The board is
 * held in the admob object's currentScene and the mode in its vsone, while the count goes to the
 * stored settings. A plain count code loads whatever board currentScene holds, so the board has to
 * be chosen first. The other handlers leave for fixed scenes, check the internet or switch panels.
 */
#include "frontend/selectlvl.hpp"

#include "common/types.hpp"
#include "eng/touch.hpp"
#include "eng/view.hpp"
#include "eng/world.hpp"
#include "frontend/loading.hpp"
#include "frontend/notice.hpp"
#include "turn/admob.hpp"
#include "turn/board_set.hpp"

namespace ludo {

namespace {
struct CodeRow {
  const char* code;
  selectlvl::Choice choice;
};
using K = selectlvl::Choice;
// The whole text must match, so "ludogol" and "ludogol2" stay apart. A doubled digit is the same
// count with the mode flag off: "3" gives 3 and true, "33" gives 3 and false.
const CodeRow kCodes[] = {
    {"ludo", {K::Board, 0, false, scene::kBoard2}},
    {"ludon", {K::Board, 0, false, scene::kBoard2n}},
    {"ludos", {K::Board, 0, false, scene::kBoard2s}},
    {"ludosh", {K::Board, 0, false, scene::kBoard2sh}},
    {"ludogol2", {K::Board, 0, false, scene::kBoard2gol}},
    {"ludogol", {K::Board, 0, false, scene::kBoardGol6}},
    {"snk", {K::Board, 0, false, scene::kBoardSnake}},
    {"2", {K::Count, 2, true}},
    {"3", {K::Count, 3, true}},
    {"4", {K::Count, 4, true}},
    {"5", {K::Count, 5, true}},
    {"6", {K::Count, 6, true}},
    {"22", {K::Count, 2, false}},
    {"33", {K::Count, 3, false}},
    {"44", {K::Count, 4, false}},
    {"55", {K::Count, 5, false}},
    {"66", {K::Count, 6, false}},
    {"g5", {K::SixCount, 5, true}},
    {"g6", {K::SixCount, 6, true}},
    {"g55", {K::SixCount, 5, false}},
    {"g66", {K::SixCount, 6, false}},
};

// Counts 2 to 4 use kBoard2, 5 and 6 use kBoardGol6. So 55 gives five players, the flag off and
// kBoardGol6.
const struct {
  int n;
  selectlvl::Count row;
} kCounts[] = {
    {2, {2, true, scene::kBoard2}},        {3, {3, true, scene::kBoard2}},
    {4, {4, true, scene::kBoard2}},        {5, {5, true, scene::kBoardGol6}},
    {6, {6, true, scene::kBoardGol6}},     {22, {2, false, scene::kBoard2}},
    {33, {3, false, scene::kBoard2}},      {44, {4, false, scene::kBoard2}},
    {55, {5, false, scene::kBoardGol6}},   {66, {6, false, scene::kBoardGol6}},
};
}  // namespace

std::optional<selectlvl::Choice> selectlvl::code(const std::string& whichbtn) {
  for (const CodeRow& r : kCodes)
    if (whichbtn == r.code) return r.choice;
  return std::nullopt;
}

std::optional<selectlvl::Count> selectlvl::count(int n) {
  for (const auto& r : kCounts)
    if (r.n == n) return r.row;
  return std::nullopt;
}

// Clears the winner codes of the last game. With kWinner1 at 0, winner_seat finds no seat until a
// new winner is stored.
void selectlvl::started() {
  auto& st = world().settings();
  st.set(key::kWinner1, 0);
  st.set(key::kWinner2, 0);
  st.set(key::kWinner3, 0);
}

// Ends a disableText that is still waiting when this object goes away.
void selectlvl::destroying() { stop_routines(); }

// An unknown code or a missing admob object ends the call before anything is stored. A Board code
// only records the scene; the load waits for a later count code.
void selectlvl::Onlyludo(const std::string& whichbtn) {
  auto c = code(whichbtn);
  if (!c) return;
  admob* a = admob::find(world(), refs_, "selectlvl");
  if (!a) return;
  switch (c->kind) {
    case Choice::Board:
      a->currentScene = c->board;
      return;
    case Choice::Count:
      // Six players only ever on a six-colour board.
      if (c->players == 6 && !six_colour_scene(a->currentScene)) return;
      afterClick(true, c->players, c->vs);
      return;
    case Choice::SixCount:
      // These codes bring their own board, so they replace an earlier choice and need no Board
      // code before them.
      a->currentScene = scene::kBoardGol6;
      afterClick(true, c->players, c->vs);
      return;
  }
}

void selectlvl::ludo6(int n) {
  if (auto c = count(n)) ac(true, c->players, c->vs, c->board);
}

void selectlvl::ac(bool canLoad, int number, bool isai, const std::string& scn) {
  // The board first; nothing reads it before the load starts.
  admob* a = admob::find(world(), refs_, "selectlvl");
  if (!a) return;
  a->currentScene = scn;
  afterClick(canLoad, number, isai);
}

// Expects currentScene to be set already. The count and the mode are written before start_loading,
// so they are in place when the board scene comes up.
void selectlvl::afterClick(bool canLoad, int number, bool isai) {
  admob* a = admob::find(world(), refs_, "selectlvl");
  if (!a) return;
  if (loadingPanl) loadingPanl->set_active(canLoad);
  world().settings().set(key::kPlayers, number);
  a->vsone = isai;
  start_loading(*this, loadingPanl.get(), a->currentScene, false);
}

void selectlvl::leave(const std::string& s) { start_loading(*this, loadingPanl.get(), s); }

void selectlvl::FekLudo() { leave(scene::kFakeBoard); }
void selectlvl::Reloadra() { leave(scene::kSix); }
void selectlvl::Reloadrafek() { leave(scene::kOnlineFake); }
void selectlvl::homera() { leave(scene::kMenu); }
void selectlvl::onlineGames() { leave(scene::kSubmenu); }

// Only asks the device whether a network can be reached; with one it opens the same scene as
// Reloadrafek, without one the player stays here and sees the panel.
void selectlvl::onlinera() {
  if (world().device().reach() != eng::Reach::None) {
    leave(scene::kOnlineFake);
    return;
  }
  if (chknetcon) chknetcon->set_active(true);
}

void selectlvl::CheckNet() {
  if (world().device().reach() != eng::Reach::None) {
    // The camera and its box area are both optional; without them only the panel is hidden.
    if (eng::Camera* cam = world().main_camera())
      if (auto* box = cam->node().find<eng::BoxArea>()) box->set_enabled(false);
    if (checkNetPanel) checkNetPanel->set_active(false);
    return;
  }
  if (checkNetConnectionTextShow) checkNetConnectionTextShow->set_active(true);
  run(disableText());
}

eng::Routine selectlvl::disableText() {
  co_await eng::seconds(0.2f);
  // The reference is tested again because the text may have gone during the wait.
  if (checkNetConnectionTextShow) checkNetConnectionTextShow->set_active(false);
}

void selectlvl::showUrl(const std::string& url) { open_web_address(world(), url); }

void selectlvl::quitra() { world().device().quit(); }

void selectlvl::Showrusurepanl() {
  if (rusurpanl) rusurpanl->set_active(true);
}

void selectlvl::hiderusurepanl() {
  if (rusurpanl) rusurpanl->set_active(false);
}

}  // namespace ludo
