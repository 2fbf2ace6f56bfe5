#pragma once

#include <compare>
#include <cstdint>
#include <span>

#include "platform/objects/draw_rank.h"
#include "platform/physics/physics_2d.h"

namespace platform {

// The collider drawn on top among `hits`, by the sprite sorting rule: the greater draw rank (see DrawRank)
// of the sprite renderer on the collider's object wins; on a tie the earlier hit stays. A collider whose
// object has no sprite renderer competes as layer 0, order 0. Null when there are no hits.
// A collider's place in that rule: a greater rank is drawn above a lesser one.
using SpriteRank = DrawRank;
SpriteRank SpriteRankOf(const Collider2D& collider);

Collider2D* TopmostBySpriteOrder(std::span<const PointHit2D> hits);

}  // namespace platform
