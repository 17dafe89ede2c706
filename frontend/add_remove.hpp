#pragma once
// The add/remove-player panel: a "-" or "+" per colour, flipped by a tap.
#include <string>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/node.hpp"

namespace ludo {

// The label a toggle writes over `label`.
std::string flipped_label(const std::string& label);

class addremoveplayer : public eng::Script {
 public:
  const char* kind() const override { return "addremoveplayer"; }
  eng::Ref<eng::Node> addremovePanl;
  eng::Ref<eng::Node> bbtn, rbtn, ybtn, gbtn;

  void started() override;
  void addremb() { flip(bbtn); }
  void addremr() { flip(rbtn); }
  void addremy() { flip(ybtn); }
  void addremg() { flip(gbtn); }

 private:
  void flip(const eng::Ref<eng::Node>& button);
  void write(const eng::Ref<eng::Node>& button, const char* text);
};

}  // namespace ludo
