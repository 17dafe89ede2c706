#include "scenes/boards/autoplay.hpp"

#include <vector>

#include "eng/ad_card.hpp"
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
  a.rng_.reseed(w.random().seed() ^ kStream);
  return a;
}

void Autoplay::learn(ludomanager& m) {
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

void Autoplay::tap_at(eng::Vec2 px, std::string what) {
  world().press(px);
  world().release(px);
  cooldown_ = 2;  // frames until the tap has been delivered and answered
  recent_.push_back({world().frames(), std::move(what)});
  if (recent_.size() > 512) recent_.pop_front();
}

void Autoplay::each_frame() {
  if (!on_) return;
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  if (world().ads().covers_screen()) {
    if (++advert_frames_ < kAdvertGlance) return;
    const eng::Rect2 close = eng::interstitial_close_rect(world().screen());
    tap_at((close.min + close.max) * 0.5f, eng::kInterstitialCloseName);
    advert_frames_ = 0;
    ++advert_closes_;
    return;
  }
  advert_frames_ = 0;
  ludomanager* m = ludomanager::ludoinstance(world()).get();
  if (!m) return;
  if (!board_.names(m) || !board_.get()) learn(*m);
  eng::Node* dn = dice_node_.get();
  DiceController* dice = dice_.get();
  if (!dn || !dice) return;
  auto tap = [&](const eng::Node& n) {
    std::optional<eng::Vec2> px = world().screen_point_of(n);
    if (!px) return false;
    tap_at(*px, n.name());
    return true;
  };

  // The dice waits for a tap: its collider is on and the colour on turn rolls by hand.
  eng::BoxArea* col = dice_box_.get();
  if (col && col->enabled() && dn->is_active()) {
    std::optional<Colour> turn = m->on_turn(dice->colours());
    if (turn && !dice->auto_roll(*turn) && !m->rolled(*turn) && !m->goback) {
      if (tap(*dn)) ++dice_taps_;
      return;
    }
  }
  // Offered pieces: an enabled collider on an active piece of the colour on turn.
  std::vector<eng::Node*> offered;
  std::optional<Colour> turn;
  for (const Known& k : pieces_) {
    eng::Collider* pc = k.collider.get();
    eng::Node* p = k.piece.get();
    if (!pc || !p || !pc->enabled() || !p->is_active()) continue;
    if (!turn) turn = m->on_turn(dice->colours());
    if (turn && k.colour == *turn && (offered.empty() || offered.back() != p)) offered.push_back(p);
  }
  if (offered.empty()) return;
  eng::Node* pick = offered[static_cast<std::size_t>(rng_.int_between(0, static_cast<int>(offered.size())))];
  if (tap(*pick)) ++piece_taps_;
}

}  // namespace ludo
