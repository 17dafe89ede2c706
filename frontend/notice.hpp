#pragma once
// One line for the player near the foot of the screen, for a few seconds: what
// went wrong, or where something went. Web addresses open through here.
#include <string>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/routine.hpp"
#include "eng/ui.hpp"
#include "eng/world.hpp"

namespace ludo {

// On the notice's object: its label is the line; the object shows while the line does.
class notice_line : public eng::Script {
 public:
  const char* kind() const override { return "notice line"; }
  float seconds = 5.f;
  // Shows `lead` and then `subject`, the subject shortened in the middle when the whole is
  // wider than the label (a path or an address keeps its start and its end).
  void say(const std::string& lead, const std::string& subject = {}, const std::string& tail = {});
  const std::string& line() const { return line_; }

 private:
  eng::Routine hide_later(int seq);
  std::string line_;
  int seq_ = 0;
};

// The first notice line whose parent is shown, or null.
notice_line* find_notice(eng::World& w);
// The line `lead` + `subject` + `tail`, the subject shortened in the middle to fit `width` at `px`.
std::string fitted_line(const std::string& lead, const std::string& subject, const std::string& tail, float width,
                        float px, bool bold = false);
// Asks the system to open `url`. When it cannot (a refused address, no opener), logs why
// and shows the player one line saying so, with the address; returns false.
bool open_web_address(eng::World& w, const std::string& url);

}  // namespace ludo
