#pragma once
// The back key goes to the topmost open dialog or panel first: it closes that
// one, and only with none open does a screen act on the key.
#include "eng/feature.hpp"
#include "eng/world.hpp"

namespace ludo {

// Marks an object (a dialog, a panel) that the back key closes by deactivating it.
class closes_on_back : public eng::Script {
 public:
  const char* kind() const override { return "closes on back"; }
};

// The topmost open object marked closes_on_back: on the highest canvas, the last drawn there.
eng::Node* topmost_closable(eng::World& w);
// True once a frame, for the first caller, when the back key went down this frame and no
// dialog or panel was open; with one open, the topmost is closed and every caller gets false.
bool back_key_for_screen(eng::World& w);

}  // namespace ludo
