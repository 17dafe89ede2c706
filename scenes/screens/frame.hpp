#pragma once
// What the other front-end screens share: a screen frame with a title, a back
// button and a loading panel, and the coin total.
#include <optional>
#include <string>
#include <vector>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/node.hpp"
#include "eng/world.hpp"
#include "scenes/kit/arrangement.hpp"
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

// What a wide screen's canvases are laid out for: two columns of the tall layout (540 wide
// each) side by side, on a screen of 16:9. (The menu and the winner screen, whose parts are
// placed for each arrangement, use ui::kWideReference.)
inline constexpr eng::Vec2 kColumnsReference{1080.f, 608.f};

// A built screen: the canvas for its content, an overlay above it for dialogs, a canvas for
// notices above that, the navigation; the loading panel lies above all of them.
//
// Its parts are built for one column under the title (`top` + y from the canvas's top, as on
// a 540 x 960 screen). On a wide screen (ui::columns_screen) the parts given to a column with
// `column` stand in two columns side by side under the title instead: each column's parts
// keep their spacing and are centred in the room below the title. `arrange` places them;
// on a tall screen nothing moves.
struct Frame {
  enum Column { kMiddle = -1, kLeft = 0, kRight = 1 };
  eng::Node* camera = nullptr;
  eng::Node* canvas = nullptr;
  eng::Node* overlay = nullptr;  // dialogs
  eng::Node* notices = nullptr;  // notice lines, above the dialogs
  ScreenNav* nav = nullptr;
  float top = 0;  // below the advert strip
  bool wide = false;  // laid out for kColumnsReference (ui::arrangement), in columns
  float room_bottom = 0;  // on a wide screen: where the columns' room ends, from the top
  ui::Arrangement layout;  // what the canvases are laid out for
  // A text size of `size` units, or larger where that would read under 12 pixels.
  float legible(float size) const { return layout.legible(size); }

  // Gives `part` (anchored at its parent's top middle) to a column; returns it.
  eng::Node& column(eng::Node& part, Column c);
  template <class F>
  F& column(F& part, Column c) {
    column(part.node(), c);
    return part;
  }
  void arrange();

 private:
  std::vector<std::pair<eng::Node*, Column>> parts_;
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
