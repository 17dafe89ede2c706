/*
 * Each frame makes at most one tap, tried in a fixed order: wait out the last tap, close a
 * covering advert, tap the dice, then tap a random offered piece.
 */
#include "scenes/boards/autoplay.hpp"

#include <vector>

#include "eng/ad_card.hpp"
#include "eng/touch.hpp"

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
  // The same game seed gives the same choices again.
  a.rng_.reseed(w.random().seed() ^ kStream);
  return a;
}

void Autoplay::tap_at(eng::Vec2 px, std::string what) {
  world().press(px);
  world().release(px);
  // Set to 2, it makes the next two frames only count down, so the third may tap again.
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
    // Counts 1 to 29 return here; the 30th frame taps.
    if (++advert_frames_ < kAdvertGlance) return;
    const eng::Rect2 close = eng::interstitial_close_rect(world().screen());
    tap_at((close.min + close.max) * 0.5f, eng::kInterstitialCloseName);
    advert_frames_ = 0;
    ++advert_closes_;
    return;
  }
  // An advert that goes away by itself leaves no count for the next.
  advert_frames_ = 0;
  TurnChoices now = reader_.read(world());
  auto tap = [&](const eng::Node& n) {
    std::optional<eng::Vec2> px = world().screen_point_of(n);
    // Without a screen point no cooldown starts, so the next frame tries again.
    if (!px) return false;
    tap_at(*px, n.name());
    return true;
  };
  if (now.dice) {
    if (tap(*now.dice)) ++dice_taps_;
    return;
  }
  const std::vector<eng::Node*>& offered = now.offered;
  if (offered.empty()) return;
  eng::Node* pick = offered[static_cast<std::size_t>(rng_.int_between(0, static_cast<int>(offered.size())))];
  if (tap(*pick)) ++piece_taps_;
}

}  // namespace ludo
