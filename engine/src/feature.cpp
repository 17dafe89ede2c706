/*
 * Ties features to their node's world: scripts start and stop routines through it, and a waiting
 * routine parks itself there.
 */
#include "eng/feature.hpp"

#include "eng/node.hpp"
#include "eng/world.hpp"

namespace eng {

Feature::~Feature() { cut_lifeline(); }

World& Feature::world() const { return node_->world(); }

bool Feature::active_and_enabled() const { return enabled_ && node_ && node_->is_active(); }

Script::~Script() = default;

void Script::run(Routine r) { world().start_routine(*this, std::move(r), nullptr); }

void Script::run(Routine r, const Tracked& target) { world().start_routine(*this, std::move(r), &target); }

void Script::stop_routines() { world().stop_routines(*this); }

void Wait::await_suspend(Routine::Handle h) const {
  // The record and its world must be set before the routine's first wait.
  auto* rec = h.promise().record;
  rec->world->park(rec, kind, seconds);
}

}  // namespace eng
