#pragma once
// The add/remove-player panel: a "-" or "+" per colour, flipped by a tap.
#include <functional>
#include <optional>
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
  eng::Ref<eng::Node> obtn, vbtn;  // orange and violet, on a six-colour board
  // The board's colour rule: whether colour c (blue 0 .. violet 5) plays at this count, or none when
  // the count starts no match there. Empty: the table of the boards where green plays at three.
  std::function<std::optional<bool>(int colour, int players)> plays;

  void started() override;
  void addremb() { flip(bbtn); }
  void addremr() { flip(rbtn); }
  void addremy() { flip(ybtn); }
  void addremg() { flip(gbtn); }
  void addremo() { flip(obtn); }
  void addremv() { flip(vbtn); }

 private:
  void flip(const eng::Ref<eng::Node>& button);
  void write(const eng::Ref<eng::Node>& button, const char* text);
};

}  // namespace ludo
