#pragma once

#include <compare>
#include <cstdint>
#include <span>

#include "platform/physics/physics_2d.h"

namespace platform {

// The collider drawn on top among `hits`, by the sprite sorting rule: the greater sorting-layer identifier of
// the sprite renderer on the collider's object wins, then the greater order within the layer; on a tie the
// earlier hit stays. A collider whose object has no sprite renderer competes as layer 0, order 0. The layer
// is compared by its identifier, not by the layers' drawing order. Null when there are no hits.
// A collider's place in that rule: a greater rank is drawn above a lesser one.
struct SpriteRank {
    int32_t layer = 0;
    int32_t order = 0;
    auto operator<=>(const SpriteRank&) const = default;
};
SpriteRank SpriteRankOf(const Collider2D& collider);

Collider2D* TopmostBySpriteOrder(std::span<const PointHit2D> hits);

}  // namespace platform
