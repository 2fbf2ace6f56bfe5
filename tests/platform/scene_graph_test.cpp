#include "platform/objects/scene_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/scene_harness.h"

namespace platform {
namespace {

// Freed objects leave gaps in the object list that lookups must step over, closed later in one pass; the
// order of what remains (which lookups report first) must not change either way.
TEST(SceneGraphTest, LookupsAndCountsStayRightAsObjectsAreFreedInAnyOrder) {
    testing::SceneHarness harness;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 12; ++i) {
        GameObject& object = harness.Object("object" + std::to_string(i));
        object.SetTag(i % 3 == 0 ? "third" : "other");
        harness.Object("child", &object);
        objects.push_back(&object);
    }
    harness.Frames(1);
    // A few first (gaps stay open), then most of the rest (the list is closed up).
    for (int round : {0, 1}) {
        for (int i = 0; i < 12; ++i) {
            const bool goes = round == 0 ? i == 0 || i == 5 : i % 4 != 3 && i != 0 && i != 5;
            if (goes) {
                harness.runtime().Destroy(*objects[static_cast<size_t>(i)]);
            }
        }
        harness.Frames(1);
        const std::vector<int> kept =
            round == 0 ? std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11} : std::vector<int>{3, 7, 11};
        EXPECT_EQ(harness.runtime().ObjectCount(), kept.size() * 2) << "round " << round;
        for (int i = 0; i < 12; ++i) {
            const bool stays = std::find(kept.begin(), kept.end(), i) != kept.end();
            EXPECT_EQ(harness.runtime().FindObject("object" + std::to_string(i) + "/child") != nullptr, stays)
                << "round " << round << ", object " << i;
        }
        // The first "third" left in creation order.
        EXPECT_EQ(harness.runtime().FindWithTag("third"), objects[3]);
        EXPECT_EQ(harness.runtime().FindAllWithTag("third").size(), round == 0 ? 3u : 1u);
    }
    GameObject& late = harness.Object("late");
    harness.Frames(1);
    EXPECT_EQ(harness.runtime().FindObject("late"), &late);
    EXPECT_EQ(harness.runtime().ObjectCount(), 7u);
}

}  // namespace
}  // namespace platform
