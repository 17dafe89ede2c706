/*
 * Runs the engine: it owns the nodes, replaces scenes, calls script hooks in phases and builds the
 * picture. run_frame() is the loop body: input, physics, taps, frame calls, tweens, routines, late
 * calls, drawing, then destroys and scene change. Hooks may create, destroy or switch off objects,
 * so destroys are queued, lists of scripts are copied as Ref handles and tested again before use,
 * and freed scripts leave null entries in scripts_. settle() comes before a phase so that new
 * scripts have been created, activated and started by then.
 */
#include "eng/world.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <stdexcept>
#include <unordered_set>

#include "eng/ad_card.hpp"
#include "eng/touch.hpp"
#include "eng/ui.hpp"

namespace eng {

namespace {
// Bounds the catch-up after a slow frame, which would otherwise make the next frame slower still.
constexpr int kMaxStepsPerFrame = 5;
// Absorbs rounding in summed times, so a step or wait that falls due exactly now is not put off by
// a frame.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

// Without a settings store an in-memory one is used, so settings_ is set either way.
World::World(Backend& backend, std::unique_ptr<Settings> settings)
    : backend_(&backend),
      settings_(settings ? std::move(settings) : std::make_unique<MemorySettings>()),
      tweens_(clock_),
      device_(backend),
      grab_(device_) {}

// Tears down in dependency order: routines may hold references to scripts and nodes, so their
// coroutine frames are destroyed while those objects still exist.
World::~World() {
  in_teardown_ = true;
  for (auto& r : routines_)
    if (r->h && !r->running) r->h.destroy();
  routines_.clear();
  tweens_.drop_all();
  scripts_.clear();
  nodes_.clear();
}

// ---------------------------------------------------------------- scenes

void World::add_scene(std::string name, SceneBuilder build) { catalogue_[std::move(name)] = std::move(build); }

std::vector<std::string> World::scene_names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : catalogue_) out.push_back(k);
  return out;
}

// Only notes the wish; run_frame() replaces the scene once the frame is over. An unknown name is
// logged and leaves the way open for a later valid request.
void World::request_scene(const std::string& name) {
  requests_.push_back(name);
  if (!pending_.empty()) return;  // the first request holds until the replacement
  if (!has_scene(name)) {
    log_.line("no scene named \"" + name + "\"; staying in \"" + scene_ + "\"");
    return;
  }
  pending_ = name;
}

// Replaces the scene at once, overriding a request that is still waiting.
bool World::open_scene(const std::string& name) {
  if (!has_scene(name)) {
    log_.line("no scene named \"" + name + "\"");
    return false;
  }
  pending_ = name;
  replace_scene();
  return true;
}

void World::keep_across_scenes(Node& root) {
  Node* r = &root;
  while (r->parent()) r = r->parent();
  // The mark goes on the topmost ancestor, because replace_scene() decides the fate of a whole
  // tree by its root.
  r->kept_ = true;
}

// Stops the old scene's routines, marks its trees as dying, frees them, then builds the new scene.
// Trees whose root is kept survive, along with their routines.
void World::replace_scene() {
  // Emptied first, so a scene requested by a destruction notice or by the builder is stored as a
  // new request for a later frame.
  std::string name = std::exchange(pending_, {});
  // Silences activity and child-list notices while the trees come apart.
  in_teardown_ = true;
  auto doomed = [](Node* n) {
    Node* r = n;
    while (r->parent()) r = r->parent();
    return !r->kept_;
  };
  // Routines and tweens of the old scene stop before anything is freed.
  for (auto& r : routines_)
    if (!r->dead && r->owner && doomed(&r->owner->node())) {
      r->dead = true;
      // A coroutine cannot be destroyed while it executes. One that led here is only marked dead,
      // and resume() destroys it when it next suspends.
      if (!r->running && r->h) {
        r->h.destroy();
        r->h = {};
      }
    }
  // The old scene is dying from here on: what its notices attach to it goes with it.
  std::vector<Node*> tops;
  for (auto& n : nodes_)
    if (doomed(n.get())) {
      // Every doomed node is marked before any notice runs, so hooks already see the whole old
      // scene as dying.
      n->dying_ = true;
      if (!n->parent_) tops.push_back(n.get());
    }
  free_trees(tops, true);
  drop_dead_routines();
  std::erase(scripts_, nullptr);
  scripts_holes_ = false;
  // A press begun in the old scene must not become a tap or click in the new one.
  pressed_collider_.reset();
  pressed_ui_.reset();
  taps_.clear();
  clicks_.clear();
  overlapping_.clear();
  // Lifted before the destroys below, so kept parents hear of the children they lose.
  in_teardown_ = false;
  // Destroys asked by those notices (of kept objects, say) are applied now.
  apply_destroys();

  // While this is set, new scripts are only registered. Their creation waits for settle(), when
  // the whole scene stands and they can find each other.
  building_ = true;
  try {
    catalogue_[name](*this);
  } catch (const std::exception& e) {
    // A builder that throws leaves what it had made so far, and the scene still counts as loaded.
    report_error("scene \"" + name + "\"", e.what());
  }
  building_ = false;
  scene_ = name;
  loaded_.push_back(name);
  lifecycle_dirty_ = true;
  // Rectangles skipped their layout during the build, since their parents and offsets might not
  // have been final.
  layout_ui();
}

// ---------------------------------------------------------------- objects

Node& World::make(std::string name, Node* parent) {
  features_changed();
  // Nodes are appended, so the order of nodes_ is creation order; searches and drawing rely on it.
  nodes_.push_back(std::make_unique<Node>(*this, std::move(name)));
  Node& n = *nodes_.back();
  if (parent) n.set_parent_local(parent);
  return n;
}

// A linear search: among equal names the oldest node that is not dying wins.
Node* World::find(std::string_view name) const {
  for (auto& n : nodes_)
    if (n->name() == name && !n->dying()) return n.get();
  return nullptr;
}

std::vector<Node*> World::roots() const {
  std::vector<Node*> out;
  for (auto& n : nodes_)
    if (!n->parent()) out.push_back(n.get());
  return out;
}

namespace {
// Every feature of type T in object order, gathered again when rev is behind the features.
template <class T>
void gather_features(const std::vector<std::unique_ptr<Node>>& nodes, std::uint64_t now, std::vector<T*>& out,
                     std::uint64_t& rev) {
  // Between changes to the feature set the earlier result is reused, which spares a dynamic_cast
  // per feature on every call.
  if (rev == now) return;
  rev = now;
  out.clear();
  for (auto& n : nodes)
    for (auto& f : n->features())
      if (auto* t = dynamic_cast<T*>(f.get())) out.push_back(t);
}
}  // namespace

Camera* World::main_camera() const {
  gather_features(nodes_, feature_rev_, cameras_, camera_rev_);
  // The first active camera marked main is chosen; failing that, the oldest camera, even an
  // inactive one.
  for (Camera* c : cameras_)
    if (c->main && c->node().is_active()) return c;
  return cameras_.empty() ? nullptr : cameras_.front();
}

// Files a new feature in the lists the frame uses. A script added to an active node outside a
// scene build gets creation and activation at once; its start waits for the next settle().
void World::feature_added(Feature& f) {
  features_changed();
  if (dynamic_cast<Canvas*>(&f)) f.node().canvas_ = true;
  if (auto* t = dynamic_cast<TrailView*>(&f)) trails_.push_back(t);
  if (auto* b = dynamic_cast<BoxArea*>(&f)) boxes_.push_back(b);
  if (auto* s = dynamic_cast<Script*>(&f)) {
    scripts_.push_back(s);
    ++scripts_rev_;
    lifecycle_dirty_ = true;
    if (!building_ && !s->node().dying() && s->node().is_active()) {
      // Flags are set before the hook runs, so an activity change made inside the hook does not
      // call it a second time.
      s->created_ = true;
      guarded(s, "creation", [&] { s->created(); });
      s->live_ = true;
      guarded(s, "activation", [&] { s->activated(); });
    }
  }
  if (dynamic_cast<Canvas*>(&f)) place_canvas(f.node());
  if (auto* r = dynamic_cast<UiRect*>(&f); r && !building_) r->layout();
}

// Must run while the features still exist, since the per-type lists hold plain pointers to them.
void World::forget_features(Node& n) {
  for (auto& f : n.features_) {
    std::erase(trails_, f.get());
    std::erase(boxes_, f.get());
    if (auto* s = dynamic_cast<Script*>(f.get())) forget_script(s);
  }
}

void World::forget_script(Script* s) {
  // The entry is nulled, not erased, so that loops walking scripts_ by index keep their place. The
  // holes are closed later.
  for (auto& p : scripts_)
    if (p == s) p = nullptr;
  scripts_holes_ = true;
  // A walk in progress (a scene opened from a notice) skips it.
  for (PhaseList& pl : phases_) std::replace(pl.scripts.begin(), pl.scripts.end(), s, static_cast<Script*>(nullptr));
  // Marks the per-phase lists as out of date, so they are rebuilt at their next walk.
  ++scripts_rev_;
  stop_routines(*s);
}

// Called when a node's effective activity flips. Scripts going off lose live_ so that they can be
// activated again later; scripts coming on are gathered first and called afterwards.
void World::activity_changed(Node& n) {
  lifecycle_dirty_ = true;
  // Nothing is lost here: the flag set above makes the next settle() pick up these scripts.
  if (building_ || in_teardown_) return;
  // Held as Ref because a hook may free scripts further down the list.
  std::vector<Ref<Script>> now_on;
  std::vector<Node*> stack{&n};
  while (!stack.empty()) {
    Node* c = stack.back();
    stack.pop_back();
    bool on = c->is_active() && !c->dying_;
    for (auto& f : c->features_)
      if (auto* s = dynamic_cast<Script*>(f.get())) {
        if (!on)
          s->live_ = false;
        else if (!s->live_)
          now_on.emplace_back(s);
      }
    for (Node* ch : c->children_) stack.push_back(ch);
  }
  // Every creation comes before the first activation, so an activated script can rely on its
  // neighbours having been created.
  for (auto& ref : now_on)
    if (Script* s = ref.get(); s && !s->created_ && !s->node().dying()) {
      s->created_ = true;
      guarded(s, "creation", [&] { s->created(); });
    }
  // The state is checked again, since a creation hook may have switched the node off or destroyed
  // it.
  for (auto& ref : now_on)
    if (Script* s = ref.get(); s && !s->live_ && !s->node().dying() && s->node().is_active()) {
      s->live_ = true;
      guarded(s, "activation", [&] { s->activated(); });
    }
}

void World::children_changed(Node* parent) {
  if (building_ || in_teardown_ || !parent || parent->dying_ || !parent->is_active()) return;
  // Scripts not yet created are skipped; they see the present children when their turn comes.
  for (auto& ref : scripts_on(*parent))
    if (Script* s = ref.get(); s && s->created_) guarded(s, "children change", [&] { s->children_changed(); });
}

std::vector<Ref<Script>> World::scripts_on(const Node& n) {
  std::vector<Ref<Script>> out;
  for (auto& f : n.features_)
    if (auto* s = dynamic_cast<Script*>(f.get())) out.emplace_back(s);
  return out;
}

bool World::listening(const Script* s) {
  return s && s->created_ && s->enabled() && !s->node().dying() && s->node().is_active();
}

// Marks the whole subtree at once, so searches, picking and hooks ignore it from now on, while the
// memory stays until apply_destroys().
void World::mark_destroy(Node& n) {
  if (n.dying_) return;
  std::vector<Node*> stack{&n};
  while (!stack.empty()) {
    Node* c = stack.back();
    stack.pop_back();
    c->dying_ = true;
    for (Node* ch : c->children_) stack.push_back(ch);
  }
  // The top alone is queued; its descendants are found when it is freed.
  destroy_queue_.emplace_back(&n);
}

void World::free_node(Node* n, bool notify_parent) { free_trees({n}, false, notify_parent); }

// Frees whole trees in two stages: first every created script hears of its end while all the
// objects still exist, then nodes are unlinked and erased together. With script_order set, notices
// follow the order in which scripts were added, not tree order.
void World::free_trees(const std::vector<Node*>& tops, bool script_order, bool notify_parents) {
  features_changed();
  auto gather = [&] {
    std::vector<Node*> all;
    std::unordered_set<Node*> seen;
    for (Node* t : tops) {
      std::vector<Node*> stack{t};
      while (!stack.empty()) {
        Node* c = stack.back();
        stack.pop_back();
        // One top may lie below another, so a node already seen is skipped.
        if (!seen.insert(c).second) continue;
        all.push_back(c);
        for (Node* ch : c->children_) stack.push_back(ch);
      }
    }
    return all;
  };
  std::unordered_set<Node*> told;
  auto tell = [&](Node* c) {
    if (!told.insert(c).second) return;
    // Tweens go before the notices, so nothing keeps animating a node on its way out.
    tweens_.drop(*c);
    for (auto& ref : scripts_on(*c))
      if (Script* s = ref.get(); s && s->created_) guarded(s, "destruction", [&] { s->destroying(); });
  };
  std::vector<Node*> all = gather();
  if (script_order) {
    // A scene's objects hear of their end in the order their scripts came.
    std::unordered_set<Node*> first(all.begin(), all.end());
    // A snapshot, because a notice may add scripts and so move the storage of scripts_.
    std::vector<Ref<Script>> scripts;
    for (Script* s : scripts_)
      if (s && first.count(&s->node())) scripts.emplace_back(s);
    for (Node* c : all) tweens_.drop(*c);
    for (auto& ref : scripts)
      if (Script* s = ref.get(); s && s->created_) guarded(s, "destruction", [&] { s->destroying(); });
    // Marks these nodes as informed, so the loop below speaks to latecomers alone.
    told = std::move(first);
  }
  // Objects attached to the dying trees by these notices go with them.
  for (bool more = true; more;) {
    // Gathered again until a pass finds nobody new. If a notice hangs node B under dying node A,
    // the next pass informs B, and one more pass confirms the end.
    all = gather();
    more = false;
    for (Node* c : all)
      if (!told.count(c)) {
        tell(c);
        more = true;
      }
  }
  std::unordered_set<Node*> gone(all.begin(), all.end());
  std::vector<Node*> parents;
  for (Node* c : all) {
    forget_features(*c);
    // True for nodes whose parent survives; links inside the doomed set vanish with it.
    if (c->parent_ && !gone.count(c->parent_)) {
      c->parent_->unlink_child(c);
      if (std::find(parents.begin(), parents.end(), c->parent_) == parents.end()) parents.push_back(c->parent_);
      c->parent_ = nullptr;
      // The node has just become a root, so values cached through the old parent no longer hold.
      c->forget_world();
      c->forget_activity();
    }
  }
  // All nodes are erased in one pass, after the lists of features and surviving parents have let
  // go of them.
  std::erase_if(nodes_, [&](const std::unique_ptr<Node>& p) { return gone.count(p.get()) != 0; });
  features_changed();
  // Parents are told last, when their child lists no longer contain freed nodes.
  if (notify_parents)
    for (Node* p : parents) children_changed(p);
}

void World::apply_destroys() {
  // Notices may destroy further objects, so batches are taken until the queue stays empty.
  while (!destroy_queue_.empty()) {
    auto q = std::move(destroy_queue_);
    destroy_queue_.clear();
    // A queued node may already have gone with another tree; its Ref is then empty.
    for (auto& ref : q)
      if (Node* n = ref.get()) free_node(n, true);
  }
  // The null entries left by forget_script() are closed up here.
  if (scripts_holes_) std::erase(scripts_, nullptr);
  scripts_holes_ = false;
  drop_dead_routines();
}

// ---------------------------------------------------------------- lifecycle

template <class F>
void World::guarded(Script* s, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    report_error(s->node().name() + " " + what, e.what());
  } catch (...) {
    report_error(s->node().name() + " " + what, "unknown error");
  }
}

void World::report_error(const std::string& where, const std::string& what) {
  std::string line = "error in " + where + ": " + what;
  errors_.push_back(line);
  log_.line(line);
  std::fprintf(stderr, "%s\n", line.c_str());
}

// Brings scripts up to date in three full passes: creation, activation, start. No script starts
// before the eligible ones have been created and activated.
void World::settle() {
  if (!lifecycle_dirty_ || building_) return;
  // Cleared before the passes, so a change made by a hook raises it again and gets another
  // settle().
  lifecycle_dirty_ = false;
  auto ready = [](Script* s) { return s && !s->node().dying() && s->node().is_active(); };
  // Every creation of a load runs before any start.
  for (std::size_t i = 0; i < scripts_.size(); ++i) {
    // Read afresh by index each time, because a hook may append scripts and move the vector's
    // storage.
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
    // A disabled script is created and activated, but not started.
    if (ready(s) && s->created_ && !s->started_ && s->enabled()) {
      s->started_ = true;
      guarded(s, "start", [&] { s->started(); });
    }
  }
}

// Calls f for each started, enabled script on an active node, in the chosen order. The non-stable
// orders make hidden dependence on call order show up.
template <class F>
void World::each_live_script(unsigned char phase, F&& f) {
  auto live = [](Script* s) {
    return s && s->started_ && s->enabled() && !s->node().dying() && s->node().is_active();
  };
  if (order_ == CallOrder::Stable) {
    PhaseList& pl = phases_[phase == Script::kIdleStep ? 0 : phase == Script::kIdleFrame ? 1 : 2];
    // The list for this phase is rebuilt when scripts were added or removed, leaving out those
    // whose idle_ bit says they have nothing to do in it.
    if (pl.rev != scripts_rev_) {
      pl.rev = scripts_rev_;
      pl.scripts.clear();
      for (Script* s : scripts_)
        if (s && !(s->idle_ & phase)) pl.scripts.push_back(s);
    }
    // Scripts added meanwhile wait for their start; the list is not rebuilt during the walk.
    bool found_idle = false;
    for (std::size_t i = 0, count = pl.scripts.size(); i < count; ++i) {
      Script* s = pl.scripts[i];
      // Tested just before the call, since an earlier script in the same walk may have disabled or
      // freed this one.
      if (!live(s)) continue;
      f(s);
      found_idle |= (s->idle_ & phase) != 0;
    }
    // Scripts that turned out idle are removed after the walk, so positions do not shift under the
    // loop.
    if (found_idle) std::erase_if(pl.scripts, [&](Script* s) { return s && (s->idle_ & phase); });
    return;
  }
  std::size_t count = scripts_.size();  // scripts added meanwhile wait for their start
  std::vector<std::size_t> idx(count);
  std::iota(idx.begin(), idx.end(), 0);
  if (order_ == CallOrder::Reversed) std::reverse(idx.begin(), idx.end());
  if (order_ == CallOrder::Shuffled) {
    // Seeded from the order seed and the frame number, so a shuffled run can be repeated exactly.
    Random r(order_seed_ ^ clock_.frame());
    // A Fisher-Yates shuffle. The upper bound is exclusive: with three scripts it picks from 0 to
    // 2, then from 0 to 1.
    for (std::size_t i = count; i > 1; --i)
      std::swap(idx[i - 1], idx[static_cast<std::size_t>(r.int_between(0, static_cast<int>(i)))]);
  }
  for (std::size_t i : idx)
    if (Script* s = scripts_[i]; live(s)) f(s);
}

// ---------------------------------------------------------------- routines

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
  // Links the promise to its record before the first resume, since the body may wait straight
  // away.
  rec->h.promise().record = rec.get();
  detail::RoutineRecord* raw = rec.get();
  routines_.push_back(std::move(rec));
  resume(raw);
}

// A script may stop its own routines from inside one. The running one is then only marked, and
// resume() destroys it on return.
void World::stop_routines(Script& owner) {
  for (auto& r : routines_)
    if (r->owner == &owner && !r->dead) {
      r->dead = true;
      if (!r->running && r->h) {
        r->h.destroy();
        r->h = {};
      }
    }
}

// Notes what a suspended routine waits for: 0.5 seconds asked at time 2.0 falls due at 2.5. The
// sequence number later restores the order in which waits began.
void World::park(detail::RoutineRecord* r, WaitKind kind, float secs) {
  r->kind = kind;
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
  // Cleared before running; if the routine waits again, park() sets it anew.
  r->kind = WaitKind::None;
  // Keeps other code from destroying the coroutine or dropping its record while the body executes.
  r->running = true;
  r->h.resume();
  r->running = false;
  // An exception is kept in the promise and reported here; it ends this routine alone.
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
  // Also reached when the body was marked dead while it ran, for example by stopping its own
  // script.
  if (r->dead && r->h) {
    r->h.destroy();
    r->h = {};
  }
}

// Collects the ready routines first and resumes them afterwards, so one that waits again during
// this pass is not run twice.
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
  // Routines continue in the order in which they began to wait, whatever their place in routines_.
  std::sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->seq < b->seq; });
  // Records are owned by routines_, which may grow while these run; pointers stay valid.
  for (auto* r : due) resume(r);
  drop_dead_routines();
}

void World::drop_dead_routines() {
  // A record whose coroutine is executing stays, because resume() still uses it on return.
  std::erase_if(routines_, [](const std::unique_ptr<detail::RoutineRecord>& r) { return r->dead && !r->running; });
}

// ---------------------------------------------------------------- input

void World::press(Vec2 px) {
  pointer_ = px;
  input_.push_back({Pending::Press, px, false});
}
void World::release(Vec2 px) {
  pointer_ = px;
  input_.push_back({Pending::Release, px, false});
}
void World::back_key() { input_.push_back({Pending::Back, {}, true}); }
void World::pause(bool p) { input_.push_back({Pending::Pause, {}, p}); }
void World::focus(bool f) { input_.push_back({Pending::Focus, {}, f}); }

// Finds the topmost interface element at a point. Walking the tree is the costly part, so each
// canvas's rectangles are kept as a list in draw order, while position, visibility and enabled
// state are tested on every call.
UiRect* World::pick_ui(Vec2 px) const {
  if (pick_rev_ != ui_rev_) {
    pick_rev_ = ui_rev_;
    pick_canvases_.clear();
    for (auto& n : nodes_) {
      Canvas* c = n->find<Canvas>();
      if (!c) continue;
      PickCanvas pc{n.get(), c, {}};
      std::vector<Node*> stack{n.get()};
      while (!stack.empty()) {
        Node* k = stack.back();
        stack.pop_back();
        // A switched-off node hides everything below it, so its subtree is not walked.
        if (!k->active_flag()) continue;
        if (auto* r = k->find<UiRect>())
          pc.rects.push_back({r, k->find<UiPicture>(), k->find<UiButton>() || k->find<UiSwitch>()});
        // The stack reverses order, so children are pushed last to first and come out in tree
        // order, the order of drawing.
        for (auto it = k->children_.rbegin(); it != k->children_.rend(); ++it) stack.push_back(*it);
      }
      pick_canvases_.push_back(std::move(pc));
    }
  }
  // Canvases by order, topmost first; within one, the last drawn first.
  std::vector<std::pair<int, const PickCanvas*>> canvases;
  // is_active() also covers the canvas's ancestors, which the cached walk did not look at.
  for (const PickCanvas& pc : pick_canvases_)
    if (pc.root->is_active() && !pc.root->dying()) canvases.push_back({pc.canvas->order, &pc});
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (auto& [order, pc] : canvases)
    for (auto it = pc->rects.rbegin(); it != pc->rects.rend(); ++it) {
      // A drawn picture takes presses; so does a button or toggle without one (a bare hit
      // area). A picture that is switched off is not drawn and lets presses through.
      bool takes = it->picture ? it->picture->enabled() : it->button;
      UiRect* r = it->rect;
      if (!r->blocks_taps || !takes || !r->contains(px)) continue;
      // A button or switch takes the press itself, even when it sits inside another one.
      if (it->button) return r;
      // A picture inside a button or toggle is part of it: the press is the nearest one's.
      for (Node* up = r->node().parent(); up && up != pc->root; up = up->parent())
        if (up->find<UiButton>() || up->find<UiSwitch>())
          if (auto* owner = up->find<UiRect>()) return owner;
      return r;
    }
  return nullptr;
}

World::Hit World::pick(Vec2 px) const {
  Hit h;
  h.ui = pick_ui(px);
  // The interface lies over the world: a collider is looked for only where no interface element
  // takes the press.
  if (!h.ui) h.collider = pick_collider(px);
  return h;
}

Collider* World::pick_collider(Vec2 px) const {
  Camera* cam = main_camera();
  if (!cam) return nullptr;
  gather_features(nodes_, feature_rev_, pick_colliders_, collider_rev_);
  Vec3 origin = cam->to_world(px);
  Collider* best = nullptr;
  float best_d = INFINITY;
  for (Collider* c : pick_colliders_) {
    if (c->node().dying() || !c->node().is_active() || !c->enabled()) continue;
    float d = c->hit_depth(origin);
    // Misses are negative and are skipped. At equal depth the first collider in object order
    // stays.
    if (d >= 0 && d < best_d) {
      best_d = d;
      best = c;
    }
  }
  return best;
}

// Gives the screen point to press in order to hit a node: the middle of its rectangle, or the
// projected centre of its touch area. Without a rectangle or a camera there is no such point.
std::optional<Vec2> World::screen_point_of(const Node& n) const {
  if (auto* r = n.find<UiRect>()) return (r->screen_min() + r->screen_max()) * 0.5f;
  if (Camera* cam = main_camera()) {
    Vec3 p = n.position();
    if (auto* box = n.find<BoxArea>()) p = n.to_world(box->centre);
    if (auto* circle = n.find<CircleArea>()) p = n.to_world(Vec3(circle->offset, 0));
    Vec3 s = cam->to_screen(p);
    return Vec2(s.x, s.y);
  }
  return std::nullopt;
}

// Delivers what this frame's input collected. Targets are checked again, since physics steps have
// run in between and may have disabled or destroyed them.
void World::deliver_taps() {
  for (Tap& t : taps_) {
    Collider* c = t.collider.get();
    if (!c || !c->enabled() || !c->node().is_active() || c->node().dying()) continue;
    for (auto& ref : scripts_on(c->node())) {
      Script* s = ref.get();
      if (!s || !s->started_ || !s->enabled()) continue;
      guarded(s, "tap", [&] { s->tap_released(); });
      // The first hook may have destroyed the script, so the handle is asked once more.
      if (t.over && ref) guarded(s, "tap", [&] { s->tap_released_over(); });
    }
  }
  taps_.clear();
  for (auto& ref : clicks_) {
    UiRect* r = ref.get();
    if (!r || !r->node().is_active() || r->node().dying()) continue;
    try {
      if (auto* b = r->node().find<UiButton>(); b && b->enabled()) b->click();
      if (auto* sw = r->node().find<UiSwitch>(); sw && sw->enabled()) sw->click();
    } catch (const std::exception& e) {
      report_error(r->node().name() + " click", e.what());
    }
  }
  clicks_.clear();
}

// ---------------------------------------------------------------- frame

void World::physics_step() {
  // Scripts made in the previous step get their start before this step calls them.
  settle();
  each_live_script(Script::kIdleStep, [&](Script* s) { guarded(s, "physics step", [&] { s->each_step(); }); });
  check_triggers();
}

// Finds trigger pairs that overlap in this step and reports the ones that did not overlap in the
// last. Nothing is sent when a pair parts.
void World::check_triggers() {
  bool any_trigger = false;
  for (BoxArea* b : boxes_) any_trigger |= b->trigger;
  if (!any_trigger) {
    overlapping_.clear();
    return;
  }
  std::vector<BoxArea*> boxes;
  // A box that is switched off drops out of the pairs, so switching it on again inside a trigger
  // counts as a new entry.
  for (BoxArea* b : boxes_)
    if (b->enabled() && !b->node().dying() && b->node().is_active()) boxes.push_back(b);
  if (!any_trigger) {
    overlapping_.clear();
    return;
  }
  // Only triggers and moving bodies can make a pair.
  std::erase_if(boxes, [](BoxArea* b) { return !b->trigger && !b->moving_body; });
  // World bounds of each box, once a step: most pairs lie apart and skip the exact test.
  struct Bounds { Vec3 lo, hi; };
  std::vector<Bounds> bounds;
  bounds.reserve(boxes.size());
  for (BoxArea* b : boxes) {
    Mat4 m = b->node().world_matrix();
    Vec3 c(m * Vec4(b->centre, 1.f));
    Vec3 h = b->size * 0.5f;
    // Half extents of the axis-aligned bounds: a unit cube turned 45 degrees about z gets 0.5 *
    // 0.707 twice, about 0.707, in x and y.
    Vec3 e = glm::abs(Vec3(m[0])) * h.x + glm::abs(Vec3(m[1])) * h.y + glm::abs(Vec3(m[2])) * h.z;
    bounds.push_back({c - e, c + e});
  }
  auto apart = [&](std::size_t i, std::size_t j) {
    return glm::any(glm::lessThan(bounds[i].hi, bounds[j].lo)) || glm::any(glm::lessThan(bounds[j].hi, bounds[i].lo));
  };
  std::vector<std::pair<const void*, const void*>> now;
  std::vector<std::pair<BoxArea*, BoxArea*>> entered;
  for (std::size_t ti = 0; ti < boxes.size(); ++ti) {
    BoxArea* t = boxes[ti];
    // Pairs are ordered as trigger, then other, so two overlapping triggers are each told about
    // the other.
    if (!t->trigger) continue;
    for (std::size_t oi = 0; oi < boxes.size(); ++oi) {
      BoxArea* o = boxes[oi];
      if (o == t || &o->node() == &t->node()) continue;
      // Two boxes at rest make no pair, even when they overlap.
      if (!t->moving_body && !o->moving_body) continue;
      // The cheap bounds test runs first and spares most pairs the full axis test.
      if (apart(ti, oi) || !t->overlaps(*o)) continue;
      std::pair<const void*, const void*> key{t, o};
      now.push_back(key);
      if (std::find(overlapping_.begin(), overlapping_.end(), key) == overlapping_.end()) entered.push_back({t, o});
    }
  }
  // Stored before the notices go out, so the record of this step is complete whatever the hooks
  // do.
  overlapping_ = std::move(now);
  for (auto [t, o] : entered) {
    // A notice may free either box, so both are held by Ref and the other is tested before each
    // call.
    Ref<BoxArea> self(t), other(o);
    if (!self) continue;
    for (auto& ref : scripts_on(t->node()))
      if (Script* s = ref.get(); s && s->started_ && other) guarded(s, "trigger", [&] { s->trigger_entered(*other); });
  }
}

// Advances the world by one frame. A negative step count derives the physics steps from elapsed
// time; zero or more runs exactly that many.
void World::run_frame(double dt, int steps) {
  // A negative, infinite or NaN time counts as no time at all and so cannot spoil the clock.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  clock_.frame_++;
  clock_.dt_ = static_cast<float>(dt * clock_.scale_);
  clock_.time_ += dt * clock_.scale_;
  clock_.unscaled_ += dt;
  // The back key holds for one frame and is set again below if it was pressed.
  keys_.back_ = false;
  keys_.claimed_ = false;

  Vec2 scr = screen();
  if (scr != last_screen_) {
    last_screen_ = scr;
    layout_ui();
  }

  // 1-2. Notices from the system and this frame's input.
  ads_.tick(clock_.now_exact());
  settle();
  // The queue is taken out first, so input added by a hook waits for the next frame.
  for (const Pending& p : std::exchange(input_, {})) {
    switch (p.kind) {
      case Pending::Pause:
      case Pending::Focus:
        for (auto& ref : all_scripts())
          if (Script* s = ref.get(); listening(s))
            guarded(s, "pause", [&] { p.kind == Pending::Pause ? s->app_paused(p.flag) : s->app_focused(p.flag); });
        break;
      case Pending::Back: keys_.back_ = true; break;
      case Pending::Press:
        pressed_collider_.reset();
        pressed_ui_.reset();
        // Remembered until release, so a gesture begun on an ad belongs to it and does not reach
        // the scene underneath.
        press_on_ad_ = ads_.showing();
        if (press_on_ad_) break;
        if (Hit h = pick(p.px); h.ui)
          pressed_ui_ = Ref<UiRect>(h.ui);
        else if (h.collider)
          pressed_collider_ = Ref<Collider>(h.collider);
        break;
      case Pending::Release: {
        if (press_on_ad_) {
          if (interstitial_close_rect(scr).contains(p.px)) ads_.close_shown();
          press_on_ad_ = false;
          break;
        }
        Hit h = pick(p.px);
        // Releasing elsewhere still gives the pressed collider a tap, with over set to false.
        if (Collider* c = pressed_collider_.get()) taps_.push_back({Ref<Collider>(c), h.collider == c});
        // A click needs press and release on the same element; sliding off cancels it.
        if (UiRect* r = pressed_ui_.get(); r && h.ui == r) clicks_.push_back(Ref<UiRect>(r));
        pressed_collider_.reset();
        pressed_ui_.reset();
        break;
      }
    }
  }

  // 3. Physics steps.
  int n = steps;
  if (n < 0) {
    // Leftover time carries over: with a step of 0.02, a frame of 0.05 runs two steps and keeps
    // 0.01.
    step_acc_ += dt * clock_.scale_;
    n = 0;
    while (step_acc_ + kTimeEpsilon >= clock_.step_ && n < kMaxStepsPerFrame) {
      step_acc_ -= clock_.step_;
      ++n;
    }
    // At the limit the backlog is cut to one step: with a step of 0.02, a 1 s frame runs five, and
    // the 0.90 left becomes 0.02.
    if (n == kMaxStepsPerFrame) step_acc_ = std::min(step_acc_, double(clock_.step_));
  }
  for (int i = 0; i < n; ++i) physics_step();

  // 4. Taps, then clicks.
  settle();
  deliver_taps();

  // 5-7. Per-frame calls, tweens, routines on seconds or one frame.
  settle();
  // Frame hooks run before the tweens, and routines after both, so a routine resumed here sees
  // this frame's tweened positions.
  each_live_script(Script::kIdleFrame, [&](Script* s) { guarded(s, "frame", [&] { s->each_frame(); }); });
  tweens_.update();
  resume_due(WaitKind::Seconds);

  // 8. Late frame.
  settle();
  each_live_script(Script::kIdleLate, [&](Script* s) { guarded(s, "late frame", [&] { s->after_frame(); }); });

  // 9. Drawing.
  for (TrailView* t : trails_)
    if (t->enabled() && t->node().is_active()) t->record(t->node().position(), clock_.now_exact());
  if (backend_->draws()) backend_->draw(build_draw_list());

  // 10. End of frame.
  resume_due(WaitKind::EndOfFrame);
  for (const std::string& path : grab_.take_pending()) {
    std::string error =
        ScreenGrab::write_replacing(path, [&](const std::string& tmp) { return backend_->capture(tmp); });
    // A run without drawing cannot yield a picture, so this plain reason replaces the file error.
    if (!error.empty() && !backend_->draws()) error = "nothing is drawn in this run";
    if (!error.empty()) log_.line("screenshot " + path + " was not written: " + error);
    grab_.finished(path, std::move(error));
  }

  // 11. Destroys and scene replacement.
  apply_destroys();
  if (!pending_.empty()) replace_scene();
}

// Gives listening scripts their quit notice and frees nothing; that is left to the destructor.
void World::shutdown() {
  for (auto& ref : all_scripts())
    if (Script* s = ref.get(); listening(s)) guarded(s, "quit", [&] { s->app_quitting(); });
}

void World::sound_event(SoundEvent e, const SoundClip* clip) {
  // The backend gets the event before it is moved into the history below.
  backend_->sound(e, clip);
  if (!keep_sounds_) return;
  // Drops the older half in one go when the history is full, which keeps appending cheap.
  if (sounds_.size() > 50000) sounds_.erase(sounds_.begin(), sounds_.begin() + 25000);
  sounds_.push_back(std::move(e));
}

void World::layout_ui() {
  for (auto& n : nodes_)
    if (n->find<Canvas>()) {
      place_canvas(*n);
      // Starts at the canvas's direct children, after the canvas is placed; each rectangle then
      // lays out its own descendants.
      for (Node* c : n->children_)
        if (auto* r = c->find<UiRect>()) r->layout();
    }
}

// A canvas covers the screen: its origin in the middle, scaled from interface units to pixels.
void World::place_canvas(Node& n) {
  Vec2 s = screen();
  float k = ui_scale(s);
  // The depth is kept; only the position in the screen plane and the scale follow the screen.
  n.set_position(Vec3(s * 0.5f, n.position().z));
  n.set_local_scale(Vec3(k, k, 1.f));
}

// ---------------------------------------------------------------- drawing

DrawList World::build_draw_list() const {
  DrawList d;
  d.screen = screen();
  if (Camera* cam = main_camera()) {
    d.camera = cam->node().position();
    d.half_height = cam->half_height;
    d.background = cam->background;
  }
  // The sort key of one item: group 0, the dice, lies under group 1, which holds sprites, trails
  // and sparks. The item itself is an index into its type's list.
  struct Key { int group, order; float z; std::size_t seq; DrawList::Item item; };
  std::vector<Key> keys;
  double now = clock_.now_exact();
  std::size_t seq = 0;
  for (auto& n : nodes_) {
    if (n->dying() || !n->is_active()) continue;
    for (auto& f : n->features_) {
      if (!f->enabled()) continue;
      Feature* p = f.get();
      float z = n->position().z;
      if (auto* s = dynamic_cast<SpriteView*>(p)) {
        d.sprites.push_back({s->image, n->world_matrix(), s->size, s->colour()});
        keys.push_back({1, s->order(), z, seq++, {DrawList::Item::SpriteItem, int(d.sprites.size() - 1)}});
      } else if (auto* m = dynamic_cast<DiceMesh*>(p)) {
        d.dice.push_back({n->world_matrix(), m->edge, m->body, m->pips, m->faces});
        keys.push_back({0, m->order, z, seq++, {DrawList::Item::DiceItem, int(d.dice.size() - 1)}});
      } else if (auto* t = dynamic_cast<TrailView*>(p)) {
        // A line needs two points.
        if (t->points().size() < 2) continue;
        DrawList::Trail tr{{}, {}, t->start_colour, t->end_colour, t->width};
        for (auto& pt : t->points()) {
          tr.points.push_back(pt.at);
          // Age runs from 0 for a new point to 1 at the end of its life; a trail without a
          // lifetime is fully aged.
          tr.age.push_back(t->lifetime > 0 ? float(std::clamp((now - pt.born) / t->lifetime, 0.0, 1.0)) : 1.f);
        }
        d.trails.push_back(std::move(tr));
        keys.push_back({1, t->order, z, seq++, {DrawList::Item::TrailItem, int(d.trails.size() - 1)}});
      } else if (auto* e = dynamic_cast<SparkEffect*>(p); e && e->playing()) {
        float age = float(now - e->started_at());
        float k = age / e->lifetime;
        // Sparks are not stored. The same seed gives each one the same direction and speed in
        // every frame, as long as the items ahead of it keep their count, and position follows
        // from age.
        Random r(static_cast<std::uint64_t>(e->plays()) * 7919u + seq);
        Vec3 c = n->position();
        for (int i = 0; i < e->count; ++i) {
          // Every spark draws an angle and then 40 to 100 percent of the speed, in that order.
          float ang = r.real_between(0.f, 6.2831853f), sp = e->speed * r.real_between(0.4f, 1.f);
          Vec3 at = c + Vec3(std::cos(ang), std::sin(ang), 0) * sp * age;
          Colour col = e->colour;
          col.a *= 1.f - k;
          // At the end of its life a spark has faded out and is half its size.
          d.sparks.push_back({at, col, e->size * (1.f - 0.5f * k)});
          keys.push_back({1, e->order, z, seq++, {DrawList::Item::SparkItem, int(d.sparks.size() - 1)}});
        }
      }
    }
  }
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.group != b.group) return a.group < b.group;
    // Lower orders are drawn first, so higher ones end up on top. Equal keys fall back to
    // collection order, which keeps the picture from flickering.
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther first
    return a.seq < b.seq;
  });
  for (auto& k : keys) d.order.push_back(k.item);

  // Interface, canvas by canvas, in tree order.
  std::vector<std::pair<int, Node*>> canvases;
  for (auto& n : nodes_)
    if (auto* c = n->find<Canvas>(); c && n->is_active() && !n->dying()) canvases.push_back({c->order, n.get()});
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [order, root] : canvases) {
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
      Node* c = stack.back();
      stack.pop_back();
      // The root was checked with its ancestors, so each node's own flag is enough from here down.
      if (!c->active_flag()) continue;
      if (auto* r = c->find<UiRect>()) {
        Vec2 mn = r->screen_min(), mx = r->screen_max();
        if (auto* pic = c->find<UiPicture>(); pic && pic->enabled()) {
          DrawList::Ui u;
          u.kind = DrawList::Ui::Picture;
          u.min = mn;
          u.max = mx;
          u.colour = pic->colour();
          u.image = pic->image;
          u.fill = pic->fill();
          u.fill_left = pic->filled_from_left;
          // Corner and font sizes are in interface units and are scaled to pixels, like the
          // rectangle.
          u.corner = pic->corner * std::abs(c->lossy_scale().y);
          d.ui.push_back(std::move(u));
        }
        // Added after the picture of the same node, so its text lies over it.
        if (auto* lab = c->find<UiLabel>(); lab && lab->enabled() && !lab->text().empty()) {
          DrawList::Ui u;
          u.kind = DrawList::Ui::Label;
          u.min = mn;
          u.max = mx;
          u.colour = lab->colour();
          u.text = lab->text();
          u.font_size = lab->font_size * c->lossy_scale().y;
          u.bold = lab->bold;
          u.align = lab->align;
          d.ui.push_back(std::move(u));
        }
      }
      // Pushed in reverse so that children are drawn first to last, each with its subtree before
      // the next sibling.
      for (auto it = c->children_.rbegin(); it != c->children_.rend(); ++it) stack.push_back(*it);
    }
  }
  d.banner = ads_.banner_shown();
  d.interstitial = ads_.showing();
  return d;
}

}  // namespace eng
