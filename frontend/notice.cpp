/*
 * Puts one line of text on a label for a few seconds. A web address that fails to open is logged,
 * then goes through find_notice to say. There the text is fitted, the object shown and hide_later
 * started, tied to its call by the number in seq_.
 */
#include "frontend/notice.hpp"

#include <vector>

#include "eng/device.hpp"
#include "frontend/text_fit.hpp"

namespace ludo {

std::string fitted_line(const std::string& lead, const std::string& subject, const std::string& tail, float width,
                        float px, bool bold) {
  // Lead and tail keep their full width: at 456 wide with 130 taken by them, the subject gets 326.
  float room = width - text_width(lead + tail, px, bold);
  return lead + shorten_middle(subject, room, px, bold) + tail;
}

void notice_line::say(const std::string& lead, const std::string& subject, const std::string& tail) {
  auto* label = node().find<eng::UiLabel>();
  auto* rect = node().find<eng::UiRect>();
  float width = rect ? rect->size().x - 24 : 480;
  float px = label ? label->font_size : 18;
  line_ = fitted_line(lead, subject, tail, width, px, label && label->bold);
  if (label) label->set_text(line_);
  node().set_active(true);
  run(hide_later(++seq_));
}

eng::Routine notice_line::hide_later(int seq) {
  co_await eng::seconds(seconds);
  // With lines at 0 s and 3 s and a 5 s stay, the first routine wakes holding 1 while seq_ is 2,
  // so the second line stays until 8 s.
  if (seq == seq_) node().set_active(false);
}

notice_line* find_notice(eng::World& w) {
  // The notice of what is shown: its own object may be hidden, its parent is not.
  std::vector<eng::Node*> stack = w.roots();
  while (!stack.empty()) {
    eng::Node* n = stack.back();
    stack.pop_back();
    if (!n->is_active()) continue;
    for (eng::Node* c : n->children()) {
      if (auto* line = c->find<notice_line>(); line && !c->dying()) return line;
      stack.push_back(c);
    }
  }
  return nullptr;
}

bool open_web_address(eng::World& w, const std::string& url) {
  if (w.device().open_address(url)) return true;
  const std::string why = w.device().open_failure();
  w.log().line("address not opened (" + why + "): " + url);
  const char* lead = eng::Device::safe_address(url) ? "No program could open " : "Not a plain https address: ";
  if (notice_line* n = find_notice(w)) n->say(lead, url);
  return false;
}

}  // namespace ludo
