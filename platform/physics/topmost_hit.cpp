/*
 * Finds the uppermost hit in one pass, ranking each non-null collider by its renderer and holding
 * the best so far.
 */
#include "platform/physics/topmost_hit.h"

#include "platform/objects/game_object.h"
#include "platform/physics/collider_2d.h"

namespace platform {

SpriteRank SpriteRankOf(const Collider2D& collider) {
    if (const DrawRanked* renderer = collider.Renderer()) {
        return renderer->GetDrawRank();
    }
    return {};
}

Collider2D* TopmostBySpriteOrder(std::span<const PointHit2D> hits) {
    Collider2D* best = nullptr;
    SpriteRank bestRank;
    for (const PointHit2D& hit : hits) {
        if (hit.collider == nullptr) {
            continue;
        }
        const SpriteRank rank = SpriteRankOf(*hit.collider);
        // The null test lets the first collider win even with a rank below the default; strict >
        // keeps the earlier of equals.
        if (best == nullptr || rank > bestRank) {
            best = hit.collider;
            bestRank = rank;
        }
    }
    return best;
}

}  // namespace platform
