#include "eng/world.hpp"

namespace eng {

World::World(Backend& backend, std::unique_ptr<Settings> settings)
    : backend_(&backend),
      settings_(settings ? std::move(settings) : std::make_unique<MemorySettings>()),
      tweens_(clock_),
      device_(backend),
      grab_(device_) {}

World::~World() {
  in_teardown_ = true;
  for (auto& r : routines_)
    if (r->h && !r->running) r->h.destroy();
  routines_.clear();
  tweens_.drop_all();
  scripts_.clear();
  nodes_.clear();
}

}  // namespace eng
