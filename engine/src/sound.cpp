/*
 * Tracks a source's main clip by its computed end time and reports sound events to the World. No
 * audio state is read back: is_playing() just compares the clock with main_ends_.
 */
#include "eng/sound.hpp"

#include "eng/node.hpp"
#include "eng/world.hpp"

namespace eng {

void SoundSource::set_clip(ClipRef c) {
  if (c == clip_) return;  // the same clip goes on playing
  if (is_playing()) {
    // Sent before clip_ changes, since the event must name the clip that stops.
    world().sound_event({SoundEvent::Stop, node().name(), clip_ ? clip_->name : "", world().clock().now_exact()},
                        clip_.get());
  }
  // A negative end time means nothing is playing.
  main_ends_ = -1;
  clip_ = std::move(c);
}

void SoundSource::play() {
  if (!clip_) return;
  double now = world().clock().now_exact();
  main_started_ = now;
  main_ends_ = now + clip_->seconds();
  world().sound_event({SoundEvent::Play, node().name(), clip_->name, now, volume}, clip_.get());
}

// One-shots leave main_ends_ alone, so they do not affect is_playing().
void SoundSource::play_once(const ClipRef& c) {
  if (!c) return;
  world().sound_event({SoundEvent::PlayOnce, node().name(), c->name, world().clock().now_exact(), volume}, c.get());
}

bool SoundSource::is_playing() const {
  return main_ends_ >= 0 && world().clock().now_exact() < main_ends_;
}

}  // namespace eng
