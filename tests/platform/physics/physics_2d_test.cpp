/*
 * Drives point queries over 2D colliders through a scene harness: objects are built, put in play
 * by Awaken or Frames, then looked up by world point. Most tests read the answer as object names
 * through NamesAt, so order and membership are checked in one comparison. SearchCount and
 * ColliderCount are read beside the answers to tell a reused answer from a new search, and a
 * collider out of play from one merely missing from a list.
 */
#include "platform/physics/physics_2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/sprite_renderer.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/polygon_collider_2d.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

class Physics2DTest : public ::testing::Test {
protected:
    // Unless a test gives a size the box is 1 x 1, so it reaches 0.5 to each side of its object.
    // The returned reference is how tests later move, resize or switch off this same collider.
    BoxCollider2D& Box(std::string name, Vector3 position, Vector2 size = {1, 1}) {
        GameObject& object = harness.Object(std::move(name));
        object.SetPosition(position);
        BoxCollider2D& box = object.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        return box;
    }

    // Names of the objects hit at the point, in the order the query gives them.
    std::vector<std::string> NamesAt(Vector2 point) {
        std::vector<std::string> names;
        for (const PointHit2D& hit : World().OverlapPointAll(point)) {
            // The collider is followed back to its object here, so each hit must still point at a
            // live component, even when the answer was found before the collider left play.
            names.push_back(hit.collider->Object().Name());
        }
        return names;
    }

    Physics2D& World() { return Physics2D::Of(harness.runtime()); }

    testing::SceneHarness harness;
};

using Names = std::vector<std::string>;

TEST_F(Physics2DTest, HitsComeInCreationOrderWhateverTheirPlaceOrShape) {
    GameObject& circleObject = harness.Object("circle");
    circleObject.SetPosition({0.5f, 0, 0});
    circleObject.AddComponent<CircleCollider2D>().SetRadius(1.0f);
    Box("box", {3, 3, 0}, {2, 2});
    GameObject& polygonObject = harness.Object("polygon");
    auto& polygon = polygonObject.AddComponent<PolygonCollider2D>();
    polygon.SetPoints({{-1, -1}, {1, -1}, {0, 1}});
    harness.Awaken();

    // The circle's centre is 0.5 away, within its radius of 1, and the triangle surrounds the
    // origin. The box spans 2 to 4 on both axes and stays out.
    EXPECT_EQ(NamesAt({0, 0}), (Names{"circle", "polygon"}));
    // Moving the first-made collider to the point keeps its place at the front of the list.
    circleObject.SetPosition({3, 3, 0});
    EXPECT_EQ(NamesAt({3, 3}), (Names{"circle", "box"}));
    EXPECT_EQ(NamesAt({0, 0}), (Names{"polygon"}));
}

TEST_F(Physics2DTest, ShapesContainTheirEdgesAndNothingBeyond) {
    struct Case {
        const char* what;
        Vector2 point;
        bool hit;
    };
    // A 2 x 1 box centred 1 right of its object at (1, 1): spans x 1..3, y 0.5..1.5.
    BoxCollider2D& box = Box("box", {1, 1, 0}, {2, 1});
    box.SetOffset({1, 0});
    harness.Awaken();
    const Case cases[] = {
        {"centre", {2, 1}, true},          {"right edge", {3, 1.5f}, true},
        {"left edge", {1, 0.5f}, true},    {"just right", {3.01f, 1}, false},
        {"just below", {2, 0.49f}, false}, {"object, off the offset shape", {0.9f, 1}, false},
    };
    // Whether the list is empty is enough here, since the box is the only collider in the scene
    // until the disc is added.
    for (const Case& c : cases) {
        EXPECT_EQ(!NamesAt(c.point).empty(), c.hit) << c.what;
    }

    GameObject& disc = harness.Object("disc");
    disc.AddComponent<CircleCollider2D>().SetRadius(1.0f);
    harness.Awaken();
    // 0.6 and 0.8 square to 0.36 and 0.64, which sum to the squared radius of 1, while twice 0.72
    // squared is 1.0368. The box starts at x = 1, so it cannot join either answer.
    EXPECT_EQ(NamesAt({0.6f, 0.8f}), (Names{"disc"}));  // on the circle
    EXPECT_TRUE(NamesAt({0.72f, 0.72f}).empty());       // inside the square around it, outside the circle
}

TEST_F(Physics2DTest, OnlyActiveEnabledCollidersWithAShapeAreFound) {
    BoxCollider2D& off = Box("off", {});
    BoxCollider2D& hidden = Box("hidden", {});
    // A width of zero leaves no shape to hit, even though the query point lies on the line it
    // would collapse to.
    Box("flat", {}, {0, 1});
    Box("on", {});
    harness.Awaken();
    off.SetEnabled(false);
    hidden.Object().SetActive(false);
    harness.Frames(1);
    EXPECT_EQ(NamesAt({0, 0}), (Names{"on"}));

    // Switched back on, they take their creation places again.
    off.SetEnabled(true);
    hidden.Object().SetActive(true);
    // No frame runs between switching them on and asking, so the answer already given for this
    // point in this frame must not be reused. The flat box stays out.
    EXPECT_EQ(NamesAt({0, 0}), (Names{"off", "hidden", "on"}));
}

TEST_F(Physics2DTest, CollidersFollowTheirObjectsAndSettings) {
    // The child is placed relative to its parent, so moving only the parent to (5, 5) must carry
    // the collider to (6, 5). No frame runs between the changes and the queries.
    GameObject& parent = harness.Object("parent");
    GameObject& child = harness.Object("child", &parent);
    child.SetLocalPosition({1, 0, 0});
    BoxCollider2D& box = child.AddComponent<BoxCollider2D>();
    harness.Awaken();
    EXPECT_EQ(NamesAt({1, 0}), (Names{"child"}));

    parent.SetPosition({5, 5, 0});
    EXPECT_TRUE(NamesAt({1, 0}).empty());
    EXPECT_EQ(NamesAt({6, 5}), (Names{"child"}));

    box.SetSize({4, 4});
    // The 4 x 4 box around (6, 5) spans x 4 to 8 and y 3 to 7. The old size ended at (6.5, 5.5),
    // so this point is hit only once the new size counts.
    EXPECT_EQ(NamesAt({7.9f, 6.9f}), (Names{"child"}));
}

TEST_F(Physics2DTest, QueriesAtOnePointInOneFrameShareOneSearchUntilACollidersMoves) {
    BoxCollider2D& first = Box("first", {});
    Box("second", {});
    harness.Frames(1);
    // Counts are compared with this baseline, so searches made while the scene was set up do not
    // matter.
    const uint64_t before = World().SearchCount();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(NamesAt({0, 0}), (Names{"first", "second"}));
    }
    EXPECT_EQ(World().SearchCount(), before + 1);

    NamesAt({0.25f, 0});  // another point searches for itself
    EXPECT_EQ(World().SearchCount(), before + 2);

    // The moved box spans x -0.1 to 0.9 and still covers the origin. The names stay the same, so
    // only the search count shows that the shared answer was dropped.
    first.Object().SetPosition({0.4f, 0, 0});
    EXPECT_EQ(NamesAt({0, 0}), (Names{"first", "second"}));
    EXPECT_EQ(World().SearchCount(), before + 3);

    // Nothing moves here, yet the next query searches again: a shared answer lasts for one frame
    // at most.
    harness.Frames(1);
    NamesAt({0, 0});
    EXPECT_EQ(World().SearchCount(), before + 4);
}

TEST_F(Physics2DTest, OnlyAChangeThatReachesOrLeavesThePointDropsItsSharedAnswer) {
    Box("first", {});
    BoxCollider2D& far = Box("far", {10, 0, 0});
    BoxCollider2D& comer = Box("comer", {5, 0, 0});
    harness.Frames(1);
    // Both halves of the test stay within the frame that starts here, because a new frame would
    // drop the answer by itself and hide what the moves did.
    const uint64_t before = World().SearchCount();
    EXPECT_EQ(NamesAt({0, 0}), (Names{"first"}));

    far.Object().SetPosition({12, 0, 0});  // moves and grows, nowhere near the tap
    far.SetSize({2, 2});
    EXPECT_EQ(NamesAt({0, 0}), (Names{"first"}));
    EXPECT_EQ(World().SearchCount(), before + 1);

    // From x = 5 the box comes to span -0.2 to 0.8, so it now covers the origin. It is listed
    // after the first box because it was created later.
    comer.Object().SetPosition({0.3f, 0, 0});  // reaches the tap
    EXPECT_EQ(NamesAt({0, 0}), (Names{"first", "comer"}));
    EXPECT_EQ(World().SearchCount(), before + 2);
}

TEST_F(Physics2DTest, AColliderLeavingKeepsItsPlaceInThatFramesAnswerOnly) {
    BoxCollider2D& top = Box("top", {});
    Box("below", {});
    harness.Frames(1);
    EXPECT_EQ(NamesAt({0, 0}), (Names{"top", "below"}));
    // Unlike a move that reaches the point, leaving play does not drop the answer already shared
    // in this frame. The collider count falls at once, so the list and the count differ until the
    // next frame.
    top.Object().SetActive(false);
    EXPECT_EQ(NamesAt({0, 0}), (Names{"top", "below"}));
    EXPECT_EQ(World().ColliderCount(), 1u);
    harness.Frames(1);
    EXPECT_EQ(NamesAt({0, 0}), (Names{"below"}));
}

TEST_F(Physics2DTest, ADestroyedColliderIsNeverNamedAgain) {
    BoxCollider2D& doomed = Box("doomed", {});
    Box("stays", {});
    harness.Frames(1);
    EXPECT_EQ(NamesAt({0, 0}), (Names{"doomed", "stays"}));
    harness.runtime().Destroy(doomed.Object());
    // The destroyed object is gone once this frame has ended, and the new frame's search must not
    // find its collider.
    harness.Frames(1);
    EXPECT_EQ(NamesAt({0, 0}), (Names{"stays"}));
    EXPECT_EQ(World().ColliderCount(), 1u);
}

TEST_F(Physics2DTest, CollidersLeavingFromAnyPlaceLeaveTheOthersFollowingTheirObjects) {
    // A row of boxes, one per unit; switching some off from the middle and the ends, then moving and
    // resizing those left, must find each at its new place and no other.
    std::vector<BoxCollider2D*> boxes;
    for (int i = 0; i < 8; ++i) {
        boxes.push_back(&Box("box" + std::to_string(i), {static_cast<float>(i) * 2, 0, 0}));
    }
    harness.Frames(1);
    // The order mixes both ends with the middle, so whatever the world keeps per collider must
    // stay tied to the right object after each removal.
    for (int i : {0, 3, 7, 4}) {
        boxes[static_cast<size_t>(i)]->SetEnabled(false);
    }
    EXPECT_EQ(World().ColliderCount(), 4u);
    for (int i : {1, 2, 5, 6}) {
        boxes[static_cast<size_t>(i)]->Object().SetPosition({static_cast<float>(i) * 2, 10, 0});
        // Half the new size is 0.25. A point 0.4 to the side is therefore outside now, but would
        // still be hit with the old half size of 0.5.
        boxes[static_cast<size_t>(i)]->SetSize({0.5f, 0.5f});
    }
    harness.Frames(1);
    for (int i = 0; i < 8; ++i) {
        const bool on = i == 1 || i == 2 || i == 5 || i == 6;
        const std::string name = "box" + std::to_string(i);
        const float x = static_cast<float>(i) * 2;
        // The four switched-off boxes were never moved, so nothing may answer for them at y = 10.
        // Being off, they may not answer at y = 0 either.
        EXPECT_EQ(NamesAt({x, 10}), on ? Names{name} : Names{}) << name;
        EXPECT_EQ(NamesAt({x + 0.4f, 10}), Names{}) << name << " kept its old size";
        EXPECT_EQ(NamesAt({x, 0}), Names{}) << name << " stayed behind";
    }
}

TEST_F(Physics2DTest, TheSharedTopmostFollowsDrawingOrderChangesWithinTheFrame) {
    GameObject& low = Box("low", {}).Object();
    GameObject& high = Box("high", {}).Object();
    // This object starts without a sprite renderer, which ranks it as layer 0, order 0, below both
    // of the others.
    GameObject& bare = Box("bare", {}).Object();
    low.AddComponent<SpriteRenderer>().SetOrderInLayer(1);
    SpriteRenderer& highRenderer = high.AddComponent<SpriteRenderer>();
    highRenderer.SetOrderInLayer(2);
    harness.Frames(1);
    const uint64_t before = World().SearchCount();
    EXPECT_EQ(&World().TopmostAt({0, 0})->Object(), &high);
    EXPECT_EQ(&World().TopmostAt({0, 0})->Object(), &high);

    // With its order down to 0, high falls behind low, which has order 1. The colliders found are
    // still valid, so only the choice among them is made again.
    highRenderer.SetOrderInLayer(0);  // no collider moved: the answer stands, its ranking does not
    EXPECT_EQ(&World().TopmostAt({0, 0})->Object(), &low);
    bare.AddComponent<SpriteRenderer>().SetSortingLayerId(1);  // a renderer arrives on a collider's object
    EXPECT_EQ(&World().TopmostAt({0, 0})->Object(), &bare);
    // Four calls at this point and two ranking changes cost a single search.
    EXPECT_EQ(World().SearchCount(), before + 1);
    EXPECT_EQ(World().TopmostAt({5, 5}), nullptr);
}

TEST_F(Physics2DTest, APolygonThatCannotBeBuiltWarnsAndIsNeverHit) {
    struct Case {
        const char* what;
        std::vector<Vector2> points;
    };
    const Case cases[] = {
        {"two points", {{0, 0}, {1, 0}}},
        {"in a line", {{-1, 0}, {0, 0}, {1, 0}}},
        {"merged corners", {{0, 0}, {0.0001f, 0}, {0, 0.0001f}}},
        {"nine corners",
         {{-1, -1}, {0, -1.2f}, {1, -1}, {1.2f, 0}, {1, 1}, {0, 1.2f}, {-1, 1}, {-1.2f, 0}, {-1.1f, -0.5f}}},
    };
    // Each object is destroyed and the log cleared between cases, so one case's polygon or warning
    // cannot count for the next. Two points and points in a line enclose no area, the merged
    // corners lie 0.0001 apart, and nine corners are one more than Box2D's usual limit of eight.
    for (const Case& c : cases) {
        harness.log().ClearLines();
        GameObject& object = harness.Object(c.what);
        object.AddComponent<PolygonCollider2D>().SetPoints(c.points);
        harness.Awaken();
        EXPECT_TRUE(NamesAt({0, 0}).empty()) << c.what;
        EXPECT_EQ(harness.Warnings().size(), 1u) << c.what;
        harness.runtime().Destroy(object);
        harness.Frames(1);
    }

    // A concave outline takes its convex hull.
    GameObject& object = harness.Object("dart");
    object.AddComponent<PolygonCollider2D>().SetPoints({{-1, -1}, {0, -0.2f}, {1, -1}, {0, 1}});
    harness.Awaken();
    // The dent reaches up to y = -0.2, so this point is outside the drawn outline but inside the
    // hull, whose bottom edge runs at y = -1.
    EXPECT_EQ(NamesAt({0, -0.5f}), (Names{"dart"}));
}

TEST_F(Physics2DTest, FirstOnGivesTheObjectsFirstColliderOfAnyShape) {
    GameObject& object = harness.Object("two");
    auto& circle = object.AddComponent<CircleCollider2D>();
    object.AddComponent<BoxCollider2D>();
    // The circle was added before the box, so it is the one found. Nothing has been awakened, so
    // the lookup must not depend on the object being in play.
    EXPECT_EQ(Collider2D::FirstOn(object), &circle);
    EXPECT_EQ(Collider2D::FirstOn(harness.Object("none")), nullptr);
}

}  // namespace
}  // namespace platform
