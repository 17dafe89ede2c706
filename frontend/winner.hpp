#pragma once
// The winner screen: the first finisher with the cup, the objects that do not
// apply to the number of finished colours hidden, the kill table; replay and home.
#include <vector>

#include "common/types.hpp"
#include "common/missing_refs.hpp"
#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/math.hpp"
#include "eng/node.hpp"
#include "eng/ui.hpp"

namespace ludo {

class admob;

class winr : public eng::Script {
 public:
  const char* kind() const override { return "winr"; }
  using NodeList = std::vector<eng::Ref<eng::Node>>;
  using Text = eng::Ref<eng::UiLabel>;

  // ifN: hidden when the finishing list holds N codes.
  NodeList if1, if2, if3, if4;
  // Kill table: XYt shows XYcount (X the capturer).
  Text brt, bgt, byt, bot, bvt;
  Text rbt, rgt, ryt, rot, rvt;
  Text gbt, grt, gyt, got, gvt;
  Text ybt, yrt, ygt, yot, yvt;
  Text obt, ort, ogt, oyt, ovt;
  Text vbt, vrt, vgt, vyt, vot;
  eng::Ref<eng::Node> loadingPanl;
  Text txt1;
  eng::Ref<eng::UiPicture> wincup;
  // Winner colours of codes 1 (blue) to 6 (violet).
  eng::Rgba b{0.22f, 0.5f, 0.95f, 1}, r{0.93f, 0.26f, 0.26f, 1}, g{0.2f, 0.75f, 0.35f, 1};
  eng::Rgba y{0.98f, 0.8f, 0.15f, 1}, o{0.98f, 0.55f, 0.15f, 1}, v{0.6f, 0.35f, 0.9f, 1};

  void started() override;
  void each_frame() override;
  void refreshkilldata2();
  void Reloadra();
  void homera();

  Text* cell(Colour capturer, Colour captured);  // null for capturer == captured
  eng::Rgba winner_colour(Colour c) const;

 private:
  void leave(const std::string& scene, bool advert);
  MissingRefs refs_;
};

// Spins its object clockwise, 2.5 degrees a frame.
class winner : public eng::Script {
 public:
  const char* kind() const override { return "winner"; }
  void each_frame() override;
};

// At start, puts `txt` 11 pixels below its own object's screen point.
class winTxtPos : public eng::Script {
 public:
  const char* kind() const override { return "winTxtPos"; }
  eng::Ref<eng::UiLabel> txt;
  void started() override;
};

}  // namespace ludo
