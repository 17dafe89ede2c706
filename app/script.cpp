#include "app/script.hpp"

#include "app/options.hpp"
#include "eng/touch.hpp"
#include "eng/ui.hpp"

namespace ludo::app {

namespace {
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

std::string check_script(const Script& s, const eng::World& w, bool can_capture) {
  for (const Command& c : s.commands) {
    std::string at = s.file + ":" + std::to_string(c.line) + ": ";
    if (c.op == Op::WaitScene && !w.has_scene(c.name)) return at + "no scene named " + quoted_excerpt(c.name);
    if (c.op == Op::Screenshot && !can_capture) return at + "screenshot needs --offscreen or a window, not --headless";
  }
  return {};
}

eng::Node* find_object(const eng::World& w, const std::string& name) {
  eng::Node* any = nullptr;
  std::vector<eng::Node*> stack;
  auto roots = w.roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    eng::Node* n = stack.back();
    stack.pop_back();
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
  while (state_ == State::Running) {
    if (at_ >= cmds.size()) {
      state_ = State::Done;
      break;
    }
    const Command& c = cmds[at_];
    switch (c.op) {
      case Op::WaitScene:
        if (w.scene_name() != c.name) return state_;
        next();
        break;
      case Op::Wait:
        if (phase_ == 0) {
          until_ = now + c.seconds;
          phase_ = 1;
        }
        if (now + kTimeEpsilon < until_) return state_;
        next();
        break;
      case Op::Click:
      case Op::Tap: {
        // Press in this frame, release at the same pixel in the next one.
        if (phase_ == 1) {
          w.release(px_);
          next();
          return state_;
        }
        eng::Node* n = find_object(w, c.name);
        if (!n) return fail(3, "no object named " + quoted_excerpt(c.name));
        if (c.op == Op::Click && !n->find<eng::UiRect>())
          return fail(3, quoted_excerpt(c.name) + " is not an interface element");
        if (c.op == Op::Tap && !n->find<eng::Collider>()) return fail(3, quoted_excerpt(c.name) + " has no collider");
        auto p = w.screen_point_of(*n);
        if (!p) return fail(3, quoted_excerpt(c.name) + " has no place on the screen (no camera)");
        if (!n->is_active()) w.log().line("script: " + quoted_excerpt(c.name) + " is not active; the press may miss it");
        px_ = *p;
        w.press(px_);
        phase_ = 1;
        return state_;
      }
      case Op::KeyBack:
        w.back_key();
        next();
        return state_;
      case Op::Autoplay:
        if (!hooks_->set_autoplay) return fail(3, "autoplay is not available in this game");
        hooks_->set_autoplay(c.on);
        next();
        break;
      case Op::Screenshot:
        w.grab().capture(c.name);
        next();
        return state_;
      case Op::ExpectText: {
        eng::Node* n = find_object(w, c.name);
        if (!n) return fail(3, "no object named " + quoted_excerpt(c.name));
        const eng::UiLabel* label = n->find<eng::UiLabel>();
        if (!label) label = n->find_in_children<eng::UiLabel>();
        if (!label) return fail(3, quoted_excerpt(c.name) + " has no text");
        if (label->text() != c.text)
          return fail(1, "expect-text " + excerpt(c.name) + ": expected " + quoted_excerpt(c.text) + ", read " +
                             quoted_excerpt(label->text()));
        next();
        break;
      }
    }
  }
  return state_;
}

}  // namespace ludo::app
