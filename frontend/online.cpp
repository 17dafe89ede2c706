/*
 * Runs the screens around an online match: the result with its ways out, the return after a pause,
 * and the coins' flight. The saved settings supply the figures and flags, read directly by the
 * scripts. Scene changes go through start_loading where there is a loading panel, and through
 * request_scene after a pause.
 */
#include "frontend/online.hpp"

#include <string>

#include "common/types.hpp"
#include "eng/sound.hpp"
#include "eng/world.hpp"
#include "frontend/back_key.hpp"
#include "frontend/loading.hpp"
#include "frontend/seat_winner.hpp"
#include "turn/admob.hpp"

namespace ludo {

void onwinr::started() {
  auto& st = world().settings();
  if (st.get(key::kF) == 0 && f) f->set_active(true);
  if (coinswintxt) coinswintxt->set_text(std::to_string(st.get(key::kWinCoins)));
  if (txt1) txt1->set_colour(seat_colour(st.get(key::kWinner1) == 1 ? 1 : 2));
  if (coinswintxt) coinswintxt->node().set_active(false);
}

void onwinr::each_frame() {
  // Asked first, so the key is used up for this frame even when an active loading panel then makes
  // it do nothing.
  if (!back_key_for_screen(world())) return;
  if (loadingPanl && loadingPanl->is_active()) return;
  leave(scene::kMenu, false);
}

void onwinr::Reloadrafek() { leave(scene::kOnlineFake, true); }

void onwinr::Reloadra() { leave(scene::kOnline, false); }

void onwinr::homera() { leave(scene::kMenu, true); }

void onwinr::leave(const char* scene, bool advert) {
  start_loading(*this, loadingPanl.get(), scene);
  if (!advert) return;
  if (admob* a = admob::find(world(), refs_, "onwinr")) a->showii();
}

void onpaz::app_paused(bool paused) {
  if (!in_play() && paused) isPaused = true;
}

void onpaz::app_focused(bool focused) {
  // Needs a pause seen before: app_paused sets isPaused, the focus turns it into ug, and
  // each_frame counts from there.
  if (!in_play() && focused && isPaused) ug = true;
}

void onpaz::each_frame() {
  if (!ug) return;
  if (servrconlose) servrconlose->set_active(true);
  if (++i == 25) {
    i = 0;
    world().request_scene(scene::kOnline);
  }
}

void showcoin::started() {
  i = 0;
  j = 0;
  if (node().child_count() < kCoins)
    refs_.report_once(world(), "coins", node().name() + " showcoin", "needs eight coin children");
}

void showcoin::each_frame() {
  eng::Node& me = node();
  eng::Node* last = me.child_count() >= kCoins ? me.child(kCoins - 1) : nullptr;
  bool in_play = playpanl && playpanl->is_active();
  if (last && world().settings().get(key::kF) == 0 && !in_play && !last->is_active()) {
    ++i;
    // One coin on every sixth counted frame, so the eighth comes at frame 48 and the group starts
    // moving then. A non-null last proves that child(j) exists.
    if (i % 6 == 0 && j < kCoins) {
      me.child(j)->set_active(true);
      if (auto* src = me.find<eng::SoundSource>()) src->play();
      ++j;
    }
  }
  // Without a middlepoint the coins still appear, but the group neither moves nor hides.
  if (!middlepoint) return;
  eng::Vec3 target = middlepoint->position();
  if (last && last->is_active()) {
    float step = world().clock().unscaled_delta() * kSpeed;
    me.set_position(move_towards(me.position(), target, step));
  }
  if (glm::distance(me.position(), target) < 0.5f) me.set_active(false);
}

void mycoins::each_frame() {
  if (auto* text = node().find<eng::UiLabel>()) text->set_text(std::to_string(world().settings().get(key::kCoins)));
}

}  // namespace ludo
