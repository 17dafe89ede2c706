#pragma once
// Our own pages, the terms of use and the help, shipped with the game as text and
// read in a scrolling panel. A web address is offered beside a page only when one
// is configured (LUDO_TERMS_ADDRESS, LUDO_HELP_ADDRESS), never built in.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/node.hpp"
#include "eng/ui.hpp"
#include "scenes/kit/ui.hpp"

namespace ludo::pages {

extern const char* const kTermsText;
extern const char* const kHelpText;
inline constexpr const char* kTermsAddressVar = "LUDO_TERMS_ADDRESS";
inline constexpr const char* kHelpAddressVar = "LUDO_HELP_ADDRESS";

// The address the environment variable names, when it is a plain https address; otherwise empty.
std::string configured_address(const char* variable);

// Shows a window of a page's lines; the arrows, a drag over the text, the mouse wheel and
// the keys (the arrow keys, Page Up, Page Down, Home, End) move it.
class PageView : public eng::Script {
 public:
  const char* kind() const override { return "page view"; }
  std::vector<std::string> lines;            // the page, broken to the width of a row
  std::vector<eng::Ref<eng::UiLabel>> rows;  // the rows on screen, top first
  eng::Ref<eng::UiRect> area;                // the text area; a drag over it scrolls
  eng::Ref<eng::Node> thumb;                 // where the window lies in the page
  eng::Ref<eng::UiButton> up, down;
  float row_height = 28;

  void started() override { show(); }
  void activated() override { show(); }
  void each_frame() override;
  void scroll(int by);
  int first() const { return first_; }
  int last_first() const;  // the first row when the end of the page shows

 private:
  void show();
  static constexpr float kRowsPerNotch = 3;
  int first_ = 0;
  float wheel_ = 0;  // rows of wheel turn not yet scrolled (a fine wheel turns in fractions)
  std::optional<float> drag_from_;
};

// A page panel over the whole screen: title, the text, "Open on the web" when `address`
// is not empty (calling `open` with it) with the notice line that says when it cannot,
// and "Close". Built inactive; the back key closes it.
eng::Node& page_panel(eng::Node& parent, const std::string& name, const std::string& title, const std::string& text,
                      const std::string& address, std::function<void(const std::string&)> open);

// One line for what went wrong (built hidden), at `r` in `parent`: a page panel keeps one in
// a band of its own, so that it covers none of the controls.
eng::Node& notice(eng::Node& parent, ui::Rect r, float font = 18.f);

}  // namespace ludo::pages
