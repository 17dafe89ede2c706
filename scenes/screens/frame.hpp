#pragma once
// What the other front-end screens share: a screen frame with a title, a back
// button and a loading panel, and the coin total.
#include <optional>
#include <string>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/node.hpp"
#include "eng/world.hpp"
#include "scenes/kit/ui.hpp"

namespace ludo::screens {

// Leaves the screen through its loading panel; the back key leads to the menu.
class ScreenNav : public eng::Script {
 public:
  const char* kind() const override { return "screen nav"; }
  eng::Ref<eng::Node> loading;
  bool back_key = true;
  void each_frame() override;
  void go(const std::string& scene);
  bool leaving() const { return loading && loading->is_active(); }
};

// A built screen: the canvas for its content, an overlay above it for dialogs, a canvas for
// notices above that, the navigation; the loading panel lies above all of them.
struct Frame {
  eng::Node* camera = nullptr;
  eng::Node* canvas = nullptr;
  eng::Node* overlay = nullptr;  // dialogs
  eng::Node* notices = nullptr;  // notice lines, above the dialogs
  ScreenNav* nav = nullptr;
  float top = 0;  // below the advert strip
};

// Camera, canvases, title and subtitle, the loading panel, and a back button to the
// menu at the bottom left unless `back` is false.
Frame frame(eng::World& w, const std::string& title, const std::string& subtitle, bool back = true);
// A button that leaves for `scene` through the loading panel.
eng::UiButton& go_button(Frame& f, eng::Node& parent, const std::string& name, const std::string& text,
                         ui::Rect r, const std::string& scene, ui::ButtonStyle s = {});
// The coin total with its icon, at the bottom right; returns the icon (the coins' target).
eng::Node& coin_total(Frame& f);
// A board scene's title on the menu ("Classic", ...); empty for a scene that is no board.
std::string board_title(const std::string& scene);
// The board scene this run loaded last (a match played or under way in this run), if any.
std::optional<std::string> last_board_this_run(const eng::World& w);

// Calls `fn` on the script when the button is clicked, while the script lives.
template <class S, class Fn>
void on_click(eng::UiButton& b, S& script, Fn fn) {
  eng::Ref<S> ref(script);
  b.clicked.add([ref, fn] {
    if (S* s = ref.get()) fn(*s);
  });
}

}  // namespace ludo::screens
