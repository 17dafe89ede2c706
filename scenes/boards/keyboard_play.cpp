#include "scenes/boards/keyboard_play.hpp"

#include <algorithm>
#include <vector>

#include "common/types.hpp"
#include "eng/ui.hpp"

namespace ludo {

namespace {
constexpr const char* kObject = "keyboard play";
using eng::Key;
}  // namespace

KeyboardPlay& KeyboardPlay::install(eng::World& w) {
  if (eng::Node* n = w.find(kObject))
    if (auto* k = n->find<KeyboardPlay>()) return *k;
  auto& n = w.make(kObject);
  w.keep_across_scenes(n);
  return n.add<KeyboardPlay>();
}

void KeyboardPlay::started() { world().set_muted(world().settings().get(key::kMute) != 0); }

void KeyboardPlay::choose(eng::Node& n) {
  world().set_focus(&n);
  world().press_by_key(n);
}

void KeyboardPlay::each_frame() {
  eng::World& w = world();
  eng::Keys& keys = w.keys();
  if (keys.claim(Key::M)) {
    bool mute = !w.muted();
    w.set_muted(mute);
    w.settings().set(key::kMute, mute ? 1 : 0);
  }
  if (!w.keys_in_use()) return;
  TurnChoices now = reader_.read(world());
  // What a tap would take now goes first in the keys' round: the dice, or the offered pieces.
  std::vector<eng::Node*> choices = now.dice ? std::vector<eng::Node*>{now.dice} : now.offered;
  w.set_focus_objects(choices);
  std::vector<eng::Node*> reach;  // of pieces on one square, the one a press takes
  for (eng::Node* n : choices)
    if (w.can_press(*n)) reach.push_back(n);
  if (!now.dice)
    for (int d = 0; d < 4; ++d)
      if (keys.claim(static_cast<Key>(static_cast<int>(Key::Digit1) + d)) && d < static_cast<int>(reach.size()))
        return choose(*reach[static_cast<std::size_t>(d)]);
  // The mark goes to a new choice, and follows the turn when it shows nothing a press reaches.
  bool fresh = choices.size() != last_.size() ||
               !std::equal(choices.begin(), choices.end(), last_.begin(), [](eng::Node* n, const eng::Ref<eng::Node>& r) {
                 return r.get() == n;
               });
  if (fresh) last_.assign(choices.begin(), choices.end());
  eng::Node* f = w.focused();
  if ((fresh || !f || !w.can_press(*f)) && !reach.empty()) w.set_focus(reach.front());
}

}  // namespace ludo
