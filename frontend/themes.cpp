/*
 * Switches a board between its light and dark looks and steps a token indicator through its
 * states, from button handlers. darkTheme keeps its choice in the settings under the scene's name:
 * started() reads it back, and a press writes the opposite. Theme and Theme2 store nothing and
 * take the current state from whether the light board node is active. A missing reference is
 * reported rather than fatal.
 */
#include "frontend/themes.hpp"

#include "eng/world.hpp"

namespace ludo {

namespace {
constexpr eng::Rgba kWhite{1, 1, 1, 1};
constexpr eng::Rgba kBlack{0, 0, 0, 1};
}  // namespace

// ---------------------------------------------------------------- stored look

void darkTheme::started() {
  set_enabled(false);  // the rest is button presses: the frame loop need not visit it
  apply(world().settings().get(world().scene_name()) != 0);
}

void darkTheme::OnClicked() {
  const std::string& key = world().scene_name();
  // The stored value decides, not dark_: 0 turns dark and is saved as 1, another value turns light
  // and is saved as 0.
  bool to_dark = world().settings().get(key) == 0;
  apply(to_dark);
  world().settings().set(key, to_dark ? 1 : 0);
}

void darkTheme::apply(bool dark) {
  dark_ = dark;
  if (eng::Node* back = refs_.need(*this, backwala, "backwala")) {
    if (auto* s = back->find<eng::SpriteView>())
      s->set_colour(dark ? kBlack : kWhite);
    else
      refs_.report(*this, "sprite of backwala");
  }
  for (std::size_t i = 0; i < gg.size(); ++i) {
    eng::Node* n = gg[i].get();
    auto* s = n ? n->find<eng::SpriteView>() : nullptr;
    if (!s) {
      refs_.report(*this, "sprite gg " + std::to_string(i));
      // One missing sprite is reported by its index and skipped, so the entries after it still
      // change colour.
      continue;
    }
    s->set_colour(dark ? kWhite : c);
  }
}

// ---------------------------------------------------------------- overlay switches

void Theme::changeTheme() {
  eng::Node* board = refs_.need(*this, LightBoard, "LightBoard");
  if (!board) return;
  // Read before the switch below, as the label and the trails depend on it too.
  bool hide = board->is_active();
  board->set_active(!hide);
  if (eng::UiLabel* label = refs_.need(*this, t, "t")) label->set_text(hide ? "Light" : "Dark");
  for (auto& tr : trails)
    if (eng::TrailView* v = refs_.need(*this, tr, "trail"))
      v->end_colour = hide ? eng::Rgba{1, 1, 1, 0} : eng::Rgba{0, 0, 0, 0};
}

void Theme::changeToken() {
  if (eng::Node* n = refs_.need(*this, token, "token")) n->set_active(!n->is_active());
}

void Theme2::changeTheme() {
  eng::Node* board = refs_.need(*this, LightBoard, "LightBoard");
  if (!board) return;
  bool hide = board->is_active();
  const char* names[] = {"t1", "t2", "t3", "t4"};
  eng::Ref<eng::UiLabel>* texts[] = {&t1, &t2, &t3, &t4};
  for (int i = 0; i < 4; ++i)
    if (eng::UiLabel* l = refs_.need(*this, *texts[i], names[i])) l->set_colour(hide ? kBlack : kWhite);
  board->set_active(!hide);
  if (eng::UiLabel* label = refs_.need(*this, t, "t")) label->set_text(hide ? "Dark" : "Light");
}

// Without child 0 a hidden token is shown and a shown one stays as it is, so the cycle needs the
// child.
void cycle_token(eng::Node& token) {
  eng::Node* child = token.child(0);
  if (child && child->is_active()) {
    child->set_active(false);
  } else if (!token.is_active()) {
    token.set_active(true);
  } else if (child) {
    child->set_active(true);
    token.set_active(false);
  }
}

void Theme2::changeToken() {
  eng::Node* n = refs_.need(*this, token, "token");
  if (!n) return;
  if (!n->child(0)) refs_.report(*this, "child 0 of token");
  cycle_token(*n);
}

}  // namespace ludo
