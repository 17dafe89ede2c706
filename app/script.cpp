/*
 * Plays a parsed script against the running world as a small state machine that tick() moves
 * along. at_ picks the command and phase_ the step within it; a command either finishes and lets
 * the next one run in the same tick, or returns so that a frame can pass first. Named objects are
 * looked up afresh on each tick that needs them, so no node pointer is kept between frames. A
 * press on a named object must first pass blocked(), and a refusal ends the run through fail().
 */
#include "app/script.hpp"

#include "app/options.hpp"
#include "eng/ad_card.hpp"
#include "eng/touch.hpp"
#include "eng/ui.hpp"

namespace ludo::app {

namespace {
// A clock made by adding frame steps can fall a hair short of its target: ten steps of 0.1 add up
// to 0.9999999999999999. The margin ends a one-second wait there, not a frame later.
constexpr double kTimeEpsilon = 1e-9;

const char* kAdvertClose = eng::kInterstitialCloseName;

eng::Vec2 centre(const eng::Rect2& r) { return (r.min + r.max) * 0.5f; }

// What takes a press at px: an interface element, else (for a tap) a collider; null when nothing does.
const eng::Node* taker(const eng::World& w, Op op, eng::Vec2 px) {
  // Interface elements win over colliders beneath them, and a click never looks at colliders.
  if (const eng::UiRect* ui = w.ui_at(px)) return &ui->node();
  if (op == Op::Tap)
    if (const eng::Collider* col = w.collider_at(px)) return &col->node();
  return nullptr;
}

// Why a press at px would not reach the element the command names; empty when it does.
std::string blocked(eng::World& w, const Command& c, const eng::Node& n, eng::Vec2 px) {
  const std::string name = quoted_excerpt(c.name);
  // The first test that applies gives the message, so a hidden object is reported as hidden, not
  // as covered or off the screen.
  if (!n.is_active()) return name + " is not shown";
  if (w.ads().covers_screen()) return name + " is covered by the advert (" + kAdvertClose + " closes it)";
  const eng::Vec2 screen = w.screen();
  if (px.x < 0 || px.y < 0 || px.x > screen.x || px.y > screen.y) return name + " is off the screen";
  if (c.op == Op::Tap) {
    bool on = false;
    for (const eng::Collider* col : n.find_all<eng::Collider>()) on |= col->enabled();
    if (!on) return name + " does not take taps now (its collider is off)";
  }
  const eng::Node* other = taker(w, c.op, px);
  // Nodes are compared by identity, so an element that takes the press counts as a cover even when
  // it is the named node's own child.
  if (other == &n) return {};
  if (other) return name + " is covered by " + quoted_excerpt(other->name());
  // Nothing takes the press there at all.
  if (c.op == Op::Click) return name + " does not take presses (nothing of it is drawn to press)";
  return name + " is not under its own centre (its collider is missed)";
}
}  // namespace

std::string check_script(const Script& s, const eng::World& w, bool can_capture) {
  for (const Command& c : s.commands) {
    std::string at = s.file + ":" + std::to_string(c.line) + ": ";
    if (c.op == Op::WaitScene && !w.has_scene(c.name)) return at + "no scene named " + quoted_excerpt(c.name);
    if (c.op == Op::Screenshot && !can_capture) return at + "screenshot needs --offscreen or a window, not --headless";
  }
  return {};
}

// Walks depth first with an explicit stack; nodes go on in reverse so that they come off in their
// own order. The first active match wins at once, and the first inactive one is kept as the
// fallback. Null means that no match was found.
eng::Node* find_object(const eng::World& w, const std::string& name) {
  eng::Node* any = nullptr;
  std::vector<eng::Node*> stack;
  auto roots = w.roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    eng::Node* n = stack.back();
    stack.pop_back();
    // This comes before the children are pushed, so the whole subtree of a dying node is left out.
    if (n->dying()) continue;
    if (n->name() == name) {
      if (n->is_active()) return n;
      if (!any) any = n;
    }
    const auto& ch = n->children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
  }
  return any;
}

std::string ScriptRunner::position() const {
  if (at_ >= script_->commands.size()) return script_->file + " (end)";
  const Command& c = script_->commands[at_];
  return script_->file + ":" + std::to_string(c.line) + " (" + excerpt(c.source) + ")";
}

ScriptRunner::State ScriptRunner::fail(int code, std::string what) {
  // at_ must still point at a command here. The failure is final: tick()'s loop runs only in the
  // Running state.
  const Command& c = script_->commands[at_];
  state_ = State::Failed;
  code_ = code;
  message_ = script_->file + ":" + std::to_string(c.line) + ": " + what;
  return state_;
}

ScriptRunner::State ScriptRunner::tick(eng::World& w, double now) {
  const auto& cmds = script_->commands;
  auto next = [&] {
    ++at_;
    phase_ = 0;
  };
  // Counting loads, not comparing names, also catches a scene loaded again under the same name. If
  // a load is first seen at frame count 10, wait-scene passes from count 11 on.
  if (w.scenes_loaded().size() != loads_seen_) {
    loads_seen_ = w.scenes_loaded().size();
    scene_since_ = w.frames();
  }
  while (state_ == State::Running) {
    if (at_ >= cmds.size()) {
      state_ = State::Done;
      break;
    }
    const Command& c = cmds[at_];
    switch (c.op) {
      case Op::WaitScene:
        // The scene is there once it has run a frame: its starts are done and it has
        // been drawn, as a player first sees it. (A stand-in that loads the real scene
        // at once never runs a frame of its own as that scene.)
        if (w.scene_name() != c.name || w.frames() <= scene_since_) return state_;
        next();
        break;
      case Op::Wait:
        // The wait counts from the tick that reaches it, so "wait 0" ends in that same tick.
        if (phase_ == 0) {
          until_ = now + c.seconds;
          phase_ = 1;
        }
        if (now + kTimeEpsilon < until_) return state_;
        next();
        break;
      case Op::Click:
      case Op::Tap: {
        // Press in this frame, release at the same pixel in the next one: each only
        // when it lands on the named element, else the script stops here.
        if (c.name == kAdvertClose) {
          // Tested in both phases, so an advert that goes away between press and release fails
          // here too.
          if (!w.ads().covers_screen()) return fail(exit_status::kNotReached, std::string("no advert is shown, so there is no ") + kAdvertClose);
          px_ = centre(eng::interstitial_close_rect(w.screen()));
          if (phase_ == 1) {
            w.release(px_);
            next();
            return state_;
          }
          w.press(px_);
          phase_ = 1;
          return state_;
        }
        eng::Node* n = find_object(w, c.name);
        if (phase_ == 1) {
          if (!n || n->dying()) return fail(exit_status::kNotReached, quoted_excerpt(c.name) + " went away before the release");
          // The pixel of the press is tested, not the object's present centre, so an object that
          // has moved out from under it stops the script.
          if (std::string why = blocked(w, c, *n, px_); !why.empty()) return fail(exit_status::kNotReached, why + " at the release");
          const eng::UiRect* held = w.pressed_ui();
          if (c.op == Op::Click && held != n->find<eng::UiRect>())
            return fail(exit_status::kNotReached, "the press on " + quoted_excerpt(c.name) + " landed on " +
                               (held ? quoted_excerpt(held->node().name()) : std::string("nothing")));
          w.release(px_);
          next();
          return state_;
        }
        if (!n) return fail(exit_status::kNotReached, "no object named " + quoted_excerpt(c.name));
        if (c.op == Op::Click && !n->find<eng::UiRect>())
          return fail(exit_status::kNotReached, quoted_excerpt(c.name) + " is not an interface element");
        if (c.op == Op::Tap && !n->find<eng::Collider>()) return fail(exit_status::kNotReached, quoted_excerpt(c.name) + " has no collider");
        auto p = w.screen_point_of(*n);
        if (!p) return fail(exit_status::kNotReached, quoted_excerpt(c.name) + " has no place on the screen (no camera)");
        if (std::string why = blocked(w, c, *n, *p); !why.empty()) return fail(exit_status::kNotReached, why);
        px_ = *p;
        w.press(px_);
        phase_ = 1;
        return state_;
      }
      case Op::KeyBack:
        w.back_key();
        // Returning after this lets a frame run before the following command, so two key commands
        // never share a tick.
        next();
        return state_;
      case Op::Key:
        w.key(static_cast<eng::Key>(c.key));
        next();
        return state_;
      case Op::Autoplay:
        if (!hooks_->set_autoplay) return fail(exit_status::kNotReached, "autoplay is not available in this game");
        hooks_->set_autoplay(c.on);
        next();
        break;
      case Op::Screenshot:
        // Asked before this frame, written after it is drawn; a failure ends the run.
        if (phase_ == 0) {
          // With two captures done before, the later tick reads entries from index 2 up and so
          // ignores the errors of older ones.
          shots_before_ = w.grab().done().size();
          w.grab().capture(c.name);
          phase_ = 1;
          return state_;
        }
        for (std::size_t i = shots_before_; i < w.grab().done().size(); ++i)
          if (const auto& shot = w.grab().done()[i]; !shot.error.empty())
            return fail(exit_status::kFailed, "screenshot " + quoted_excerpt(shot.path) + " was not written: " + shot.error);
        next();
        break;
      case Op::ExpectText: {
        eng::Node* n = find_object(w, c.name);
        if (!n) return fail(exit_status::kNotReached, "no object named " + quoted_excerpt(c.name));
        const eng::UiLabel* label = n->find<eng::UiLabel>();
        if (!label) label = n->find_in_children<eng::UiLabel>();
        if (!label) return fail(exit_status::kNotReached, quoted_excerpt(c.name) + " has no text");
        // The match is exact, blanks and case included. A wrong text gives kFailed, a missing
        // object or label kNotReached, so the exit code tells them apart.
        if (label->text() != c.text)
          return fail(exit_status::kFailed, "expect-text " + excerpt(c.name) + ": expected " + quoted_excerpt(c.text) + ", read " +
                             quoted_excerpt(label->text()));
        next();
        break;
      }
    }
  }
  return state_;
}

}  // namespace ludo::app
