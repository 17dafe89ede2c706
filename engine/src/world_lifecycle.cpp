#include "eng/world.hpp"

#include <cstdio>
#include <string>

#include "world_internal.hpp"

namespace eng {

void World::report_error(const std::string& where, const std::string& what) {
  // Kept and told up to the cap, then counted: an error in every frame cannot fill memory or stderr.
  if (++error_count_ > kKeptErrors) return;
  std::string line = "error in " + where + ": " + what;
  errors_.push_back(line);
  log_.line(line);
  std::fprintf(stderr, "%s\n", line.c_str());
  if (error_count_ == kKeptErrors) {
    line = "errors: " + std::to_string(kKeptErrors) + " told; later ones are only counted";
    log_.line(line);
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

void World::settle() {
  if (!lifecycle_dirty_ || building_) return;
  lifecycle_dirty_ = false;
  auto ready = [](Script* s) { return s && !s->node().dying() && s->node().is_active(); };
  // Every creation of a load runs before any start.
  for (std::size_t i = 0; i < scripts_.size(); ++i) {
    Script* s = scripts_[i];
    if (ready(s) && !s->created_) {
      s->created_ = true;
      guarded(s, "creation", [&] { s->created(); });
    }
  }
  for (std::size_t i = 0; i < scripts_.size(); ++i) {
    Script* s = scripts_[i];
    if (ready(s) && s->created_ && !s->live_) {
      s->live_ = true;
      guarded(s, "activation", [&] { s->activated(); });
    }
  }
  for (std::size_t i = 0; i < scripts_.size(); ++i) {
    Script* s = scripts_[i];
    if (ready(s) && s->created_ && !s->started_ && s->enabled()) {
      s->started_ = true;
      guarded(s, "start", [&] { s->started(); });
    }
  }
}

}  // namespace eng
