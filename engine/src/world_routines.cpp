/*
 * Runs scripts' routines as coroutines, each held by a record in routines_. A routine runs at once
 * up to its first wait; park notes what it waits for, and resume_due continues it when that is
 * reached. Ending is marked by dead, and the record is dropped later, once it is not running.
 */
#include "eng/world.hpp"

#include <algorithm>
#include <exception>

#include "world_internal.hpp"

namespace eng {

void World::start_routine(Script& owner, Routine r, const Tracked* target) {
  if (!r.valid()) return;
  auto rec = std::make_unique<detail::RoutineRecord>();
  rec->world = this;
  rec->owner = &owner;
  if (target) {
    rec->has_target = true;
    rec->target = target->lifeline();
  }
  rec->h = r.release();
  rec->h.promise().record = rec.get();
  detail::RoutineRecord* raw = rec.get();
  routines_.push_back(std::move(rec));
  resume(raw);
}

void World::stop_routines(Script& owner) {
  for (auto& r : routines_)
    if (r->owner == &owner && !r->dead) {
      r->dead = true;
      // A coroutine may be destroyed only while suspended. One that stops its own owner is just
      // marked here, and resume destroys it when control comes back.
      if (!r->running && r->h) {
        r->h.destroy();
        r->h = {};
      }
    }
}

void World::park(detail::RoutineRecord* r, WaitKind kind, float secs) {
  r->kind = kind;
  // Keeps a wait of zero seconds from ending in its own frame: parked in frame 7, it is due at
  // once but resumes in frame 8 at the earliest.
  r->wait_frame = clock_.frame();
  r->due = clock_.now_exact() + secs;
  r->seq = ++routine_seq_;
}

void World::resume(detail::RoutineRecord* r) {
  if (r->has_target && r->target.expired()) r->dead = true;  // its object is gone: end quietly
  if (r->dead || !r->h) {
    if (!r->running && r->h) {
      r->h.destroy();
      r->h = {};
    }
    return;
  }
  // Cleared before the body runs, so a routine that does not park again is passed over by
  // resume_due.
  r->kind = WaitKind::None;
  r->running = true;
  r->h.resume();
  r->running = false;
  if (auto err = r->h.promise().error) {
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& e) {
      report_error((r->owner ? r->owner->node().name() : std::string("?")) + " routine", e.what());
    } catch (...) {
      report_error("routine", "unknown error");
    }
    r->dead = true;
  }
  if (r->h.done()) r->dead = true;
  if (r->dead && r->h) {
    r->h.destroy();
    r->h = {};
  }
}

void World::resume_due(WaitKind kind) {
  std::vector<detail::RoutineRecord*> due;
  for (auto& r : routines_) {
    if (r->dead || r->kind == WaitKind::None) continue;
    bool ready = false;
    if (kind == WaitKind::EndOfFrame)
      ready = r->kind == WaitKind::EndOfFrame;
    else if (r->kind == WaitKind::OneFrame)
      ready = clock_.frame() > r->wait_frame;
    else if (r->kind == WaitKind::Seconds)
      ready = clock_.frame() > r->wait_frame && clock_.now_exact() + kTimeEpsilon >= r->due;
    if (ready) due.push_back(r.get());
  }
  // Routines continue in the order they parked. One that parks again during this pass gets a
  // higher number and waits for a later pass.
  std::sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->seq < b->seq; });
  // Records are owned by routines_, which may grow while these run; pointers stay valid.
  for (auto* r : due) resume(r);
  drop_dead_routines();
}

void World::drop_dead_routines() {
  std::erase_if(routines_, [](const std::unique_ptr<detail::RoutineRecord>& r) { return r->dead && !r->running; });
}

}  // namespace eng
