/*
 * Checks how a single winner is chosen from a list of hits by the sprite renderers on the
 * colliders' objects. Each case builds real objects, passes their colliders in the written order,
 * and expects the one at the winner's index. Hits without a renderer take part as layer 0, order
 * 0.
 */
#include "platform/physics/topmost_hit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/media/sprite_renderer.h"
#include "platform/physics/box_collider_2d.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

struct Layering {
    std::optional<std::pair<int32_t, int32_t>> sprite;  // layer id and order; none: no sprite renderer
};

TEST(TopmostHitTest, GreaterLayerIdThenGreaterOrderWinsAndTiesKeepTheEarlierHit) {
    struct Case {
        const char* what;
        std::vector<Layering> hits;  // in query order
        size_t winner;
    };
    // A choice that started from the lowest possible pair and accepted only something greater
    // would return nothing for a lone hit with these numbers.
    const int32_t lowest = std::numeric_limits<int32_t>::min();
    const Case cases[] = {
        {"layer beats order", {{{{1, 0}}}, {{{2, -5}}}, {{{1, 9}}}}, 1},
        {"order on one layer", {{{{3, 1}}}, {{{3, 4}}}}, 1},
        {"tie keeps the first", {{{{3, 4}}}, {{{3, 4}}}}, 0},
        {"no renderer is layer 0 order 0", {{{{0, -1}}}, {}, {{{-1, 5}}}}, 1},
        {"no renderer loses to order 1", {{}, {{{0, 1}}}}, 1},
        {"the lowest numbers still win when alone", {{{{lowest, lowest}}}}, 0},
    };
    for (const Case& c : cases) {
        // The hits point at components of this harness, so it must outlive the choice below. A new
        // one for each case keeps the scenes apart.
        testing::SceneHarness harness;
        std::vector<PointHit2D> hits;
        for (size_t index = 0; index < c.hits.size(); ++index) {
            GameObject& object = harness.Object("hit" + std::to_string(index));
            auto& collider = object.AddComponent<BoxCollider2D>();
            if (c.hits[index].sprite) {
                auto& renderer = object.AddComponent<SpriteRenderer>();
                renderer.SetSortingLayerId(c.hits[index].sprite->first);
                renderer.SetOrderInLayer(c.hits[index].sprite->second);
            }
            hits.push_back({&collider});
        }
        EXPECT_EQ(TopmostBySpriteOrder(hits), hits[c.winner].collider) << c.what;
    }
    EXPECT_EQ(TopmostBySpriteOrder({}), nullptr);
}

}  // namespace
}  // namespace platform
