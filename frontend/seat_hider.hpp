#pragma once
// Hides, at start, the objects a board layout does not use for its player count.
#include <cstdint>
#include <vector>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/node.hpp"

namespace ludo {

class ludogolHider : public eng::Script {
 public:
  const char* kind() const override { return "ludogolHider"; }
  std::vector<eng::Ref<eng::Node>> twoplayer, threeplayer, fourplayer;
  std::int32_t i = 0;  // the number of players this layout is set up for
  void started() override;
};

}  // namespace ludo
