#include "scenes/boards/turn_choices.hpp"

#include "turn/dice.hpp"
#include "turn/ludomanager.hpp"

namespace ludo {

void TurnReader::learn(ludomanager& m) {
  board_ = &m;
  eng::Node* dn = m.bd.get();
  dice_node_ = dn;
  dice_ = dn ? dn->find<DiceController>() : nullptr;
  dice_box_ = dn ? dn->find<eng::BoxArea>() : nullptr;
  pieces_.clear();
  for (Colour c : kAllColours)
    for (auto& ref : m.list(c))
      if (eng::Node* p = ref.get())
        for (eng::Collider* col : p->find_all<eng::Collider>()) pieces_.push_back({c, p, col});
}

TurnChoices TurnReader::read(eng::World& w) {
  TurnChoices out;
  ludomanager* m = ludomanager::ludoinstance(w).get();
  if (!m) return out;
  if (!board_.names(m) || !board_.get()) learn(*m);
  eng::Node* dn = dice_node_.get();
  DiceController* dice = dice_.get();
  if (!dn || !dice) return out;

  // The dice waits for a tap: its collider is on and the colour on turn rolls by hand.
  eng::BoxArea* col = dice_box_.get();
  if (col && col->enabled() && dn->is_active()) {
    std::optional<Colour> turn = m->on_turn(dice->colours());
    if (turn && !dice->auto_roll(*turn) && !m->rolled(*turn) && !m->goback) {
      out.dice = dn;
      return out;
    }
  }
  // Offered pieces: an enabled collider on an active piece of the colour on turn.
  std::optional<Colour> turn;
  for (const Known& k : pieces_) {
    eng::Collider* pc = k.collider.get();
    eng::Node* p = k.piece.get();
    if (!pc || !p || !pc->enabled() || !p->is_active()) continue;
    if (!turn) turn = m->on_turn(dice->colours());
    if (turn && k.colour == *turn && (out.offered.empty() || out.offered.back() != p)) out.offered.push_back(p);
  }
  return out;
}

}  // namespace ludo
