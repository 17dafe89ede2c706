/*
 * Wires menu buttons to their handlers and keeps the terms gate in the stored settings. play and
 * terms attach through listen_once() on activation; accepting stores kTerms as 1, which
 * disablsuchna reads when it starts to hide the panel.
 */
#include "frontend/panels.hpp"

#include "common/types.hpp"
#include "eng/sound.hpp"
#include "eng/world.hpp"
#include "frontend/notice.hpp"

namespace ludo {

namespace {

// Adds `fn` to the button on `n` once; the listener stays for the object's life.
template <class S>
void listen_once(S& self, bool& listening, void (S::*fn)()) {
  if (listening) return;
  auto* button = self.node().template find<eng::UiButton>();
  if (!button) return;
  // Set only once a button was found, so an activation without one leaves the next activation free
  // to try again.
  listening = true;
  // The listener holds a handle and tests it on each click, so a click after the component is gone
  // does nothing.
  eng::Ref<S> me(&self);
  button->clicked.add([me, fn] {
    if (S* s = me.get()) (s->*fn)();
  });
}

}  // namespace

void play::activated() { listen_once(*this, listening_, &play::OnClicked); }

void play::OnClicked() {
  // A missing toggle counts as not ticked, so the terms cannot be accepted without one.
  if (!termstogl || !termstogl->is_on()) {
    if (umstagri) umstagri->node().set_active(true);
    return;
  }
  if (termspanel) termspanel->set_active(false);
  world().settings().set(key::kTerms, 1);
  if (eng::Node* p = node().parent()) p->set_active(false);
}

void terms::activated() { listen_once(*this, listening_, &terms::OnClicked); }

void terms::OnClicked() {
  if (page) page->set_active(true);
  else world().log().line("terms: no terms page to show");
}

void disablsuchna::started() {
  if (world().settings().get(key::kTerms) == 1 && termspanel) termspanel->set_active(false);
}

void disablsuchna::suchnaDakhwa() {
  if (instruc_panl) instruc_panl->set_active(true);
}

void disablsuchna::suchnaBand() {
  if (instruc_panl) instruc_panl->set_active(false);
}

void openurl::OpenURL(const std::string& url) { open_web_address(world(), url); }

void onclk::started() {
  bool listening = false;
  listen_once(*this, listening, &onclk::cll);
}

void onclk::cll() {
  auto* src = node().find<eng::SoundSource>();
  if (src && src->active_and_enabled()) src->play();
}

void showchad::created() { world().settings().set(key::kShowAd, 1); }

void delp::started() { world().settings().delete_all(); }

}  // namespace ludo
