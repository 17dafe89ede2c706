#pragma once
// The loading panel: a bar that fills in small random steps, holds "100 %"
// for a moment and then loads the asked-for scene.
#include <string>

#include "eng/feature.hpp"
#include "eng/node.hpp"
#include "eng/routine.hpp"

namespace ludo {

// The panel object's tree: child 1 is the bar (a picture whose fill shows the
// progress); the bar's child 0 is the percentage text, its children 2 and 3
// the two pictures shown in turn.
class loadingPanl : public eng::Script {
 public:
  const char* kind() const override { return "loadingPanl"; }

  // The routine that shows the progress and then loads `s`. Not started: the
  // caller runs it on its own component (see start_loading).
  eng::Routine loadingBar(std::string s);

  float progress() const { return f; }

 private:
  void show(const std::string& text, float fill);
  void swap_pictures();
  float f = 0;  // percent, whole numbers 0 to 100
};

// What every caller does: activate the panel object (unless the caller already
// set it), take its loadingPanl and run loadingBar(scene) on `caller`. False
// (and a log line) when the object has no panel.
bool start_loading(eng::Script& caller, eng::Node* panel, const std::string& scene, bool activate = true);

}  // namespace ludo
