#pragma once
// The world: scene objects, the frame loop, scene loads and the services.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "eng/backend.hpp"
#include "eng/clock.hpp"
#include "eng/device.hpp"
#include "eng/draw_list.hpp"
#include "eng/feature.hpp"
#include "eng/log.hpp"
#include "eng/node.hpp"
#include "eng/random.hpp"
#include "eng/routine.hpp"
#include "eng/settings.hpp"
#include "eng/share.hpp"
#include "eng/sound.hpp"
#include "eng/tween.hpp"
#include "eng/view.hpp"

namespace eng {

class World;
class Collider;
class BoxArea;
class UiRect;
class UiPicture;
using SceneBuilder = std::function<void(World&)>;

namespace detail {
struct RoutineRecord {
  World* world = nullptr;
  Script* owner = nullptr;
  Routine::Handle h;
  WaitKind kind = WaitKind::None;
  double due = 0;
  std::uint64_t wait_frame = 0;
  std::uint64_t seq = 0;
  bool running = false;
  bool dead = false;
  bool has_target = false;
  std::weak_ptr<char> target;  // what the routine works on, when it is not its owner
};
}  // namespace detail

enum class CallOrder { Stable, Reversed, Shuffled };

class World {
 public:
  explicit World(Backend& backend, std::unique_ptr<Settings> settings = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Scenes.
  void add_scene(std::string name, SceneBuilder build);
  bool has_scene(const std::string& name) const { return catalogue_.count(name) != 0; }
  std::vector<std::string> scene_names() const;
  // Replaces the scene at the end of this frame. The first request holds until
  // the replacement; a name not in the catalogue is logged and ignored.
  void request_scene(const std::string& name);
  // Builds a scene at once, before the first frame (its notices run in the next frame).
  bool open_scene(const std::string& name);
  const std::string& scene_name() const { return scene_; }
  const std::vector<std::string>& scenes_loaded() const { return loaded_; }
  const std::vector<std::string>& scene_requests() const { return requests_; }
  void keep_across_scenes(Node& root);

  // Objects.
  Node& make(std::string name, Node* parent = nullptr);
  Node* find(std::string_view name) const;  // any object of that name, active or not
  std::vector<Node*> roots() const;
  std::size_t object_count() const { return nodes_.size(); }
  Camera* main_camera() const;

  // Services.
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Random& random() { return random_; }
  Settings& settings() { return *settings_; }
  DebugLog& log() { return log_; }
  Tweener& tweens() { return tweens_; }
  Device& device() { return device_; }
  Keys& keys() { return keys_; }
  AdService& ads() { return backend_->ads(); }
  const AdService& ads() const { return backend_->ads(); }
  ScreenGrab& grab() { return grab_; }
  OsBridge& bridge() { return backend_->bridge(); }
  Backend& backend() { return *backend_; }
  // One T per world, made on first use and kept for the world's life: what a game holds
  // per world rather than per process (the one instance its scripts reach, say).
  template <class T>
  T& local() {
    static const std::size_t id = next_local_id();  // one slot per type, the same in every world
    if (id < locals_.size())
      if (void* p = locals_[id].get()) return *static_cast<T*>(p);
    return *static_cast<T*>(make_local(id, [] { return std::shared_ptr<void>(std::make_shared<T>()); }));
  }
  Vec2 screen() const { return backend_->screen_size(); }

  // The frame. steps < 0: the fixed-step accumulator decides how many physics steps run.
  void run_frame(double dt = 1.0 / 60.0, int steps = -1);
  std::uint64_t frames() const { return clock_.frame(); }
  // Sends the quit notice to every script; the app calls it once when it stops.
  void shutdown();

  // Input, gathered between frames and handled in the next one. Pixels, y up.
  void press(Vec2 px);
  void release(Vec2 px);
  void back_key();
  void key(Key k);
  void wheel(float notches);
  void pause(bool paused);
  void focus(bool focused);
  // All sound out, or back; what is played goes on as before, unheard.
  void set_muted(bool on);
  bool muted() const { return muted_; }
  // The pointer where it was last seen over the screen (moves, presses, releases); unset once it left.
  void pointer_moved(std::optional<Vec2> px) { pointer_ = px; }
  std::optional<Vec2> pointer() const { return pointer_; }
  // The interface element a press holds now, and the one a press at px would take (for button looks).
  const UiRect* pressed_ui() const { return pressed_ui_.get(); }
  const UiRect* ui_at(Vec2 px) const { return pick_ui(px); }
  // The collider a press at px would tap when no interface element takes it.
  const Collider* collider_at(Vec2 px) const { return pick_collider(px); }
  // Counts changes to the object tree: objects made, freed or moved, features added, objects
  // switched on or off. Caches of what the tree holds compare it.
  std::uint64_t tree_revision() const { return tree_rev_; }
  void tree_changed() { ++tree_rev_; }
  // Counts only objects made or freed and features added (what the lists of features hold).
  std::uint64_t feature_revision() const { return feature_rev_; }
  // Keyboard focus. Unclaimed Tab, Shift+Tab and arrow keys move it round the objects the
  // game offers to the keys (set_focus_objects: pieces to choose, say), then the buttons
  // and toggles, each only while a press at its middle would reach it, in reading order;
  // unclaimed Enter or Space presses and releases there, through the same input path as
  // the mouse. A mouse press clears it. The focused element is marked in the drawing.
  Node* focused() const;
  void set_focus(Node* n);
  void set_focus_objects(const std::vector<Node*>& objects);
  // Whether a press at the object's middle would reach it (a button or toggle, or the
  // object's collider), with nothing over it and no advert up.
  bool can_press(const Node& n) const;
  // Since the last key, until the next mouse press.
  bool keys_in_use() const { return keys_in_use_; }
  // The buttons and toggles the keys can reach now, in the order Tab visits them.
  std::vector<Node*> focus_order() const;
  // Presses and releases at the object's screen point, as a key standing for a tap does.
  bool press_by_key(const Node& n);
  // The screen point at the centre of an object: its UI rectangle, or its world position.
  std::optional<Vec2> screen_point_of(const Node& n) const;

  // Tests.
  void set_call_order(CallOrder o, std::uint64_t seed = 0) { order_ = o; order_seed_ = seed; }
  // The sound events so far (the last 25,000 to 50,000). Kept unless switched off: a program
  // that never reads them switches them off.
  const std::vector<SoundEvent>& sounds() const { return sounds_; }
  void keep_sounds(bool on) {
    keep_sounds_ = on;
    if (!on) sounds_ = {};
  }
  void clear_sounds() { sounds_.clear(); }
  // Errors caught in scripts, routines, clicks and scene builds: the first kKeptErrors messages
  // (each also on stderr and in the debug log), and how many there were in all.
  static constexpr std::size_t kKeptErrors = 100;
  const std::vector<std::string>& errors() const { return errors_; }
  std::size_t error_count() const { return error_count_; }
  DrawList build_draw_list() const;

  // Called by features.
  void sound_event(SoundEvent e, const SoundClip* clip);
  void report_error(const std::string& where, const std::string& what);
  void start_routine(Script& owner, Routine r, const Tracked* target);
  void stop_routines(Script& owner);
  void park(detail::RoutineRecord* r, WaitKind kind, float seconds);
  void activity_changed(Node& n);
  void children_changed(Node* parent);
  void mark_destroy(Node& n);
  void feature_added(Feature& f);
  bool building() const { return building_; }
  void layout_ui();
  void place_canvas(Node& n);

 private:
  friend class Node;
  void settle();
  void covered_frame();
  Vec2 frame_start();
  void write_screenshots();
  // Calls f on every live script that may override the phase (a Script::kIdle* bit).
  template <class F> void each_live_script(unsigned char phase, F&& f);
  template <class F> void guarded(Script* s, const char* what, F&& f);
  // The scripts on n as they are now. A notice may add features or objects, so
  // every notice loop walks such a copy and skips what has gone meanwhile.
  static std::vector<Ref<Script>> scripts_on(const Node& n);
  // A script that may hear notices: created, enabled, on a live, active object.
  static bool listening(const Script* s);
  void physics_step();
  void deliver_taps();
  void resume_due(WaitKind kind);
  void resume(detail::RoutineRecord* r);
  void drop_dead_routines();
  void apply_destroys();
  void replace_scene();
  void free_node(Node* n, bool notify_parent);
  // Sends the destruction notices to the trees under tops (all dying), then to
  // anything attached to them meanwhile, and frees the lot.
  // script_order: the first notices go in the order the scripts came, else tree by tree.
  void free_trees(const std::vector<Node*>& tops, bool script_order, bool notify_parents = false);
  std::vector<Ref<Script>> all_scripts() const {
    std::vector<Ref<Script>> out;
    for (Script* s : scripts_)
      if (s) out.emplace_back(s);
    return out;
  }
  void check_triggers();
  Collider* pick_collider(Vec2 px) const;
  UiRect* pick_ui(Vec2 px) const;
  // What a press or release at px lands on: blocking interface first, else a collider.
  struct Hit { UiRect* ui = nullptr; Collider* collider = nullptr; };
  Hit pick(Vec2 px) const;
  void forget_script(Script* s);
  void forget_features(Node& n);

  Backend* backend_;
  Clock clock_;
  Random random_;
  std::unique_ptr<Settings> settings_;
  DebugLog log_;
  Tweener tweens_;
  Device device_;
  Keys keys_;
  ScreenGrab grab_;

  std::map<std::string, SceneBuilder> catalogue_;
  std::string scene_, pending_;
  std::vector<std::string> loaded_, requests_;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<Script*> scripts_;
  std::vector<std::size_t> order_buf_;
  // Per phase (step, frame, late frame): the scripts in order, less those found idle in it;
  // rebuilt when scripts come or go.
  struct PhaseList { std::vector<Script*> scripts; std::uint64_t rev = ~std::uint64_t(0); };
  PhaseList phases_[3];
  std::uint64_t scripts_rev_ = 0;
  bool scripts_holes_ = false;  // scripts_ holds nulls of forgotten scripts
  // Features the frame visits by kind, so that no phase scans every object.
  std::vector<TrailView*> trails_;
  std::vector<BoxArea*> boxes_;
  std::vector<std::unique_ptr<detail::RoutineRecord>> routines_;
  std::uint64_t routine_seq_ = 0;
  std::vector<Ref<Node>> destroy_queue_;
  bool building_ = false;
  bool lifecycle_dirty_ = false;
  bool in_teardown_ = false;
  double step_acc_ = 0;
  CallOrder order_ = CallOrder::Stable;
  std::uint64_t order_seed_ = 0;

  // flag: Pause and Focus's state; for a press, that a key made it.
  struct Pending { enum Kind { Press, Release, Back, Pause, Focus, KeyDown, Wheel } kind; Vec2 px; bool flag; Key key = Key::Count; };
  std::vector<Pending> input_;
  Ref<Collider> pressed_collider_;
  Ref<UiRect> pressed_ui_;
  Ref<Node> focus_;
  std::vector<Ref<Node>> focus_objects_;
  bool keys_in_use_ = false;
  bool muted_ = false;
  void focus_keys();
  void add_focus_mark(DrawList& d) const;
  bool press_on_cover_ = false;  // the press began on a full-screen advert
  struct Tap { Ref<Collider> collider; bool over; };
  std::vector<Tap> taps_;
  std::vector<Ref<UiRect>> clicks_;
  std::vector<std::pair<const void*, const void*>> overlapping_;
  Vec2 last_screen_{0, 0};
  std::optional<Vec2> pointer_;
  std::uint64_t tree_rev_ = 0;
  std::uint64_t feature_rev_ = 0;
  void features_changed() { ++feature_rev_; ++tree_rev_; ++ui_rev_; }
  // Counts what the pick lists hold: features, and objects moved or switched under a canvas.
  std::uint64_t ui_rev_ = 0;
  void ui_changed() { ++ui_rev_; }
  // The canvases in object order, each with its drawn-order list of rectangles; rebuilt when the
  // tree changed. Activity, order and rectangle state are still read at each pick.
  // button: a button or toggle; owner: the nearest button or toggle above that takes its
  // presses, or the rectangle itself.
  struct PickRect { UiRect* rect; UiPicture* picture; bool button; UiRect* owner; };
  struct PickCanvas { Node* root; Canvas* canvas; std::vector<PickRect> rects; };
  mutable std::vector<PickCanvas> pick_canvases_;
  mutable std::uint64_t pick_rev_ = ~std::uint64_t(0);
  mutable std::vector<Collider*> pick_colliders_;  // every collider, in object order
  mutable std::uint64_t collider_rev_ = ~std::uint64_t(0);
  mutable std::vector<Camera*> cameras_;  // every camera, in object order
  mutable std::uint64_t camera_rev_ = ~std::uint64_t(0);

  std::vector<SoundEvent> sounds_;
  bool keep_sounds_ = true;
  std::vector<std::string> errors_;
  std::size_t error_count_ = 0;
  static std::size_t next_local_id();
  [[gnu::noinline]] void* make_local(std::size_t id, std::shared_ptr<void> (*make)());  // keeps local() small
  std::vector<std::shared_ptr<void>> locals_;  // by the slot local() gives each type
};

}  // namespace eng
