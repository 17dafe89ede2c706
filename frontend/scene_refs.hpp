#pragma once
// Scene references of the board and screen extras: a missing one skips the
// write that needs it and is reported once per component and name.
#include "common/missing_refs.hpp"
#include "eng/node.hpp"

namespace ludo {

// The world position of n, without the matrix product for an object at the root.
inline eng::Vec3 world_position(const eng::Node& n) { return n.parent() ? n.position() : n.local_position(); }

}  // namespace ludo
