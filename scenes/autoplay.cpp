/*
 * Plays turns unattended by pressing and releasing the screen point of the dice or of an offered
 * piece. Each frame makes at most one tap, trying the dice first and a piece only when the dice
 * can't be rolled. The manager supplies the dice, the colour on turn and its pieces; if one is
 * missing, the frame does nothing.
 */
#include "scenes/autoplay.hpp"

#include <vector>

#include "eng/touch.hpp"
#include "turn/dice.hpp"
#include "turn/ludomanager.hpp"

namespace ludo {

namespace {
constexpr const char* kObject = "autoplay";
constexpr std::uint64_t kStream = 0x6a09e667f3bcc909ull;  // keeps its stream apart from the game's
}  // namespace

Autoplay& Autoplay::install(eng::World& w) {
  if (eng::Node* n = w.find(kObject))
    if (auto* a = n->find<Autoplay>()) return *a;
  auto& n = w.make(kObject);
  w.keep_across_scenes(n);
  auto& a = n.add<Autoplay>();
  // A separate generator leaves the game's own random sequence undisturbed, and the same seed
  // repeats the same picks.
  a.rng_.reseed(w.random().seed() ^ kStream);
  return a;
}

void Autoplay::each_frame() {
  if (!on_) return;
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  ludomanager* m = ludomanager::ludoinstance.get();
  if (!m) return;
  eng::Node* dn = m->bd.get();
  DiceController* dice = dn ? dn->find<DiceController>() : nullptr;
  if (!dice) return;
  std::optional<Colour> turn = m->on_turn(dice->colours());
  if (!turn) return;
  auto tap = [&](const eng::Node& n) {
    std::optional<eng::Vec2> px = world().screen_point_of(n);
    if (!px) return false;
    world().press(*px);
    world().release(*px);
    // The next two frames only count down; the third may tap again.
    cooldown_ = 2;
    return true;
  };

  eng::BoxArea* col = dn->find<eng::BoxArea>();
  if (col && col->enabled() && dn->is_active() && !dice->auto_roll(*turn) && !m->rolled(*turn) && !m->goback) {
    if (tap(*dn)) ++dice_taps_;
    return;
  }
  std::vector<eng::Node*> offered;
  for (auto& ref : m->list(*turn)) {
    eng::Node* p = ref.get();
    if (!p || !p->is_active()) continue;
    for (eng::Collider* c : p->find_all<eng::Collider>())
      if (c->enabled()) {
        offered.push_back(p);
        // One entry per piece, however many colliders it has, keeps the choice even.
        break;
      }
  }
  if (offered.empty()) return;
  // The upper bound has to be exclusive: three offered pieces give 0, 1 or 2.
  eng::Node* pick = offered[static_cast<std::size_t>(rng_.int_between(0, static_cast<int>(offered.size())))];
  if (tap(*pick)) ++piece_taps_;
}

}  // namespace ludo
