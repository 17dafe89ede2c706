#pragma once
// Light and dark looks of a board, switched from a button.
#include <vector>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/math.hpp"
#include "eng/node.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "frontend/scene_refs.hpp"

namespace ludo {

// Recolours a background and a list of sprites; the look is stored under the
// board scene's own name, so each board remembers its own.
class darkTheme : public eng::Script {
 public:
  const char* kind() const override { return "darkTheme"; }
  eng::Rgba c{1, 1, 1, 1};  // the listed sprites' tint in the light look
  eng::Ref<eng::Node> backwala;
  std::vector<eng::Ref<eng::Node>> gg;
  void started() override;
  void OnClicked();
  bool dark() const { return dark_; }

 private:
  void apply(bool dark);
  MissingRefs refs_;
  bool dark_ = false;
};

// Shows or hides the light board overlay; the look is not stored. It has button handlers only,
// so it is a plain component that the frame loop never visits.
class Theme : public eng::Feature {
 public:
  const char* kind() const override { return "Theme"; }
  eng::Ref<eng::Node> token;
  eng::Ref<eng::Node> LightBoard;
  eng::Ref<eng::UiLabel> t;
  std::vector<eng::Ref<eng::TrailView>> trails;
  void changeTheme();
  void changeToken();

 private:
  MissingRefs refs_;
};

class Theme2 : public eng::Feature {
 public:
  const char* kind() const override { return "Theme2"; }
  eng::Ref<eng::UiLabel> t1, t2, t3, t4;
  eng::Ref<eng::Node> token;
  eng::Ref<eng::Node> LightBoard;
  eng::Ref<eng::UiLabel> t;
  void changeTheme();
  // token with its child 0 → token alone → token hidden (child shown beneath) → ...
  void changeToken();

 private:
  MissingRefs refs_;
};

// The three-state cycle of an indicator and its child 0.
void cycle_token(eng::Node& token);

}  // namespace ludo
