/*
 * Ranks the hits of a point query in one pass, holding the best layer and order so far and
 * replacing them only when strictly beaten. The order of the incoming hits therefore decides ties.
 */
#include "platform/physics/topmost_hit.h"

#include <cstdint>
#include <limits>

#include "platform/game_object.h"
#include "platform/media/sprite_renderer.h"
#include "platform/physics/collider_2d.h"

namespace platform {

Collider2D* TopmostBySpriteOrder(std::span<const PointHit2D> hits) {
    Collider2D* best = nullptr;
    int32_t bestLayer = std::numeric_limits<int32_t>::min();
    int32_t bestOrder = std::numeric_limits<int32_t>::min();
    for (const PointHit2D& hit : hits) {
        if (hit.collider == nullptr) {
            continue;
        }
        int32_t layer = 0;
        int32_t order = 0;
        if (const SpriteRenderer* renderer = hit.collider->Renderer()) {
            layer = renderer->SortingLayerId();
            order = renderer->OrderInLayer();
        }
        // The null test lets the first collider win even if its layer and order equal the starting
        // minimums, which no greater-than comparison could beat.
        if (best == nullptr || layer > bestLayer || (layer == bestLayer && order > bestOrder)) {
            best = hit.collider;
            bestLayer = layer;
            bestOrder = order;
        }
    }
    return best;
}

}  // namespace platform
