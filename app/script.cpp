#include "app/script.hpp"

#include <fstream>
#include <sstream>

#include "app/options.hpp"
#include "eng/touch.hpp"
#include "eng/ui.hpp"

namespace ludo::app {

namespace {

constexpr double kTimeEpsilon = 1e-9;

bool is_space(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && (is_space(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (is_space(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A name: a double-quoted string (with \" and \\), or a bare word. rest gets what follows.
bool take_name(std::string_view s, std::string& name, std::string_view& rest, std::string& error) {
  name.clear();
  if (!s.empty() && s.front() == '"') {
    for (std::size_t i = 1; i < s.size(); ++i) {
      char c = s[i];
      if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) {
        name += s[++i];
      } else if (c == '"') {
        rest = s.substr(i + 1);
        if (!rest.empty() && !is_space(rest.front())) {
          error = "text after the closing quote";
          return false;
        }
        rest = trim(rest);
        return true;
      } else {
        name += c;
      }
    }
    error = "missing closing quote";
    return false;
  }
  std::size_t end = 0;
  while (end < s.size() && !is_space(s[end])) ++end;
  name = std::string(s.substr(0, end));
  rest = trim(s.substr(end));
  return true;
}

// The whole argument as one name: quoted, or the rest of the line as written.
bool whole_name(std::string_view s, std::string& name, std::string& error) {
  if (!s.empty() && s.front() == '"') {
    std::string_view rest;
    if (!take_name(s, name, rest, error)) return false;
    if (!rest.empty()) {
      error = "text after the closing quote";
      return false;
    }
  } else {
    name = std::string(s);
  }
  if (name.empty()) {
    error = "empty name";
    return false;
  }
  return true;
}

// Parses one non-blank, non-comment line; returns the error text, empty when fine.
std::string parse_line(std::string_view line, Command& c) {
  std::size_t sp = 0;
  while (sp < line.size() && !is_space(line[sp])) ++sp;
  std::string_view verb = line.substr(0, sp);
  std::string_view arg = trim(line.substr(sp));
  std::string err;
  auto needs = [&](const char* what) { return std::string(verb) + " needs " + what; };

  if (verb == "wait-scene" || verb == "click" || verb == "tap" || verb == "screenshot") {
    c.op = verb == "wait-scene" ? Op::WaitScene : verb == "click" ? Op::Click : verb == "tap" ? Op::Tap : Op::Screenshot;
    if (arg.empty()) return needs(c.op == Op::Screenshot ? "a file name" : c.op == Op::WaitScene ? "a scene name" : "an object name");
    if (!whole_name(arg, c.name, err)) return std::string(verb) + ": " + err;
    return {};
  }
  if (verb == "wait") {
    c.op = Op::Wait;
    if (arg.empty()) return needs("a number of seconds");
    auto s = parse_seconds(arg);
    if (!s) return "wait takes a number of seconds from 0 up, not " + quoted(arg);
    c.seconds = *s;
    return {};
  }
  if (verb == "key") {
    c.op = Op::KeyBack;
    if (arg != "back") return "key takes back, not " + quoted(arg);
    return {};
  }
  if (verb == "autoplay") {
    c.op = Op::Autoplay;
    if (arg != "on" && arg != "off") return "autoplay takes on or off, not " + quoted(arg);
    c.on = arg == "on";
    return {};
  }
  if (verb == "expect-text") {
    c.op = Op::ExpectText;
    std::string_view rest;
    if (arg.empty()) return needs("an object name and a text");
    if (!take_name(arg, c.name, rest, err)) return "expect-text: " + err;
    if (c.name.empty()) return "expect-text: empty name";
    if (rest.empty()) return needs("a text after the object name");
    c.text = std::string(rest);
    return {};
  }
  return "unknown command " + quoted(verb);
}

}  // namespace

ScriptParse parse_script(std::string_view text, const std::string& file) {
  ScriptParse out;
  out.script.file = file;
  int number = 0;
  std::size_t pos = 0;
  for (;;) {
    std::size_t nl = text.find('\n', pos);
    std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    ++number;
    std::string_view line = trim(text.substr(pos, end - pos));
    if (!line.empty() && line.front() != '#') {
      Command c;
      c.line = number;
      c.source = std::string(line);
      if (std::string e = parse_line(line, c); !e.empty()) {
        out.error = file + ":" + std::to_string(number) + ": " + e;
        out.script.commands.clear();
        return out;
      }
      out.script.commands.push_back(std::move(c));
    }
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  return out;
}

ScriptParse load_script(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ScriptParse out;
    out.script.file = path;
    out.error = path + ": cannot read the script";
    return out;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return parse_script(ss.str(), path);
}

std::string check_script(const Script& s, const eng::World& w, bool can_capture) {
  for (const Command& c : s.commands) {
    std::string at = s.file + ":" + std::to_string(c.line) + ": ";
    if (c.op == Op::WaitScene && !w.has_scene(c.name)) return at + "no scene named " + quoted(c.name);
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
  return script_->file + ":" + std::to_string(c.line) + " (" + c.source + ")";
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
        if (!n) return fail(3, "no object named " + quoted(c.name));
        if (c.op == Op::Click && !n->find<eng::UiRect>())
          return fail(3, quoted(c.name) + " is not an interface element");
        if (c.op == Op::Tap && !n->find<eng::Collider>()) return fail(3, quoted(c.name) + " has no collider");
        auto p = w.screen_point_of(*n);
        if (!p) return fail(3, quoted(c.name) + " has no place on the screen (no camera)");
        if (!n->is_active()) w.log().line("script: " + quoted(c.name) + " is not active; the press may miss it");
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
        if (!n) return fail(3, "no object named " + quoted(c.name));
        const eng::UiLabel* label = n->find<eng::UiLabel>();
        if (!label) label = n->find_in_children<eng::UiLabel>();
        if (!label) return fail(3, quoted(c.name) + " has no text");
        if (label->text() != c.text)
          return fail(1, "expect-text " + c.name + ": expected " + quoted(c.text) + ", read " + quoted(label->text()));
        next();
        break;
      }
    }
  }
  return state_;
}

}  // namespace ludo::app
