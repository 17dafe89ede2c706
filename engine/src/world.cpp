/*
 * Sets up a World, takes it down, and keeps its lazily made per-world objects in slots whose ids
 * are shared by all worlds.
 */
#include "eng/world.hpp"

#include <atomic>

namespace eng {

std::size_t World::next_local_id() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

void* World::make_local(std::size_t id, std::shared_ptr<void> (*make)()) {
  if (id >= locals_.size()) locals_.resize(id + 1);
  if (!locals_[id]) locals_[id] = make();
  return locals_[id].get();
}

World::World(Backend& backend, std::unique_ptr<Settings> settings)
    : backend_(&backend),
      settings_(settings ? std::move(settings) : std::make_unique<MemorySettings>()),
      tweens_(clock_),
      device_(backend),
      grab_(device_) {}

World::~World() {
  in_teardown_ = true;
  // A routine that is still running is not destroyed, since only a suspended coroutine may be.
  for (auto& r : routines_)
    if (r->h && !r->running) r->h.destroy();
  routines_.clear();
  tweens_.drop_all();
  scripts_.clear();
  nodes_.clear();
}

}  // namespace eng
