#pragma once

#include <compare>
#include <cstdint>

#include "platform/objects/component.h"

namespace platform {

// A place in the world's drawing order: the greater sorting-layer identifier is drawn above, then the
// greater order within the layer. (The layer is compared by its identifier, not by the layers' drawing
// order.)
struct DrawRank {
    int32_t layer = 0;
    int32_t order = 0;
    auto operator<=>(const DrawRank&) const = default;
};

// A component that draws in the world and so has a place in that order (the sprite renderer). Whoever
// ranks what is seen on top (the colliders under a tap) asks it here, knowing nothing of what draws. A
// component itself, not a second base: a drawing kind stays a single chain, so the casts that walk every
// component and the rank asked of each hit under a tap take the short path with no adjusting thunk.
class DrawRanked : public Component {
public:
    virtual DrawRank GetDrawRank() const = 0;
};

}  // namespace platform
