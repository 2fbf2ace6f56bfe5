/*
 * Drags a piece with a simulated pointer and checks where it comes to rest and whether it is
 * locked there. The piece gets its place and one frame before the pointer acts; a press then grabs
 * it, moves carry it, and the release decides between snapping to the place and going back to the
 * start. The tolerance table builds a new scene per row, because a lock left by one row would
 * block the drag of the next.
 */
#include "interactions/drag_and_snap/draggable_item.h"

#include <gtest/gtest.h>

#include "tests/interactions/pointer_scene.h"

namespace interactions_test {
namespace {

// x and y may be off by a rounding error of 1e-4, but z must match exactly, so a depth that is
// merely close to zero fails.
void ExpectAt(const platform::GameObject& object, Vector3 expected) {
    const Vector3 at = object.Position();
    EXPECT_NEAR(at.x, expected.x, 1e-4f) << object.Name();
    EXPECT_NEAR(at.y, expected.y, 1e-4f) << object.Name();
    EXPECT_EQ(at.z, expected.z) << object.Name();
}

class DraggableItemTest : public ::testing::Test {
protected:
    // A null place is allowed and gives a piece that can be dragged but has nowhere to snap. The
    // place is set before the frame runs, so the piece is complete when its first frame comes.
    DraggableItem& Item(Vector3 start, platform::GameObject* place) {
        DraggableItem& item = scene.Piece("piece", start).AddComponent<DraggableItem>();
        item.targetPlace = place;
        scene.harness.Frames(1);
        return item;
    }

    PointerScene scene;
};

TEST_F(DraggableItemTest, ADropWithinTheToleranceOnEachAxisSnapsAndLocks) {
    struct Case {
        Vector2 offPlace;
        float snapDistance;
        bool snaps;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, 0.5f, true},    // a square: 0.71 away in a straight line still snaps
        {{-0.5f, -0.5f}, 0.5f, true},  //
        {{0.51f, 0}, 0.5f, false},     //
        {{0, -0.51f}, 0.5f, false},    //
        {{0.9f, -0.9f}, 1.0f, true},   // the piece's own tolerance
        {{0, 0}, 0.0f, true},          // exactly on the place at tolerance 0
    };
    const Vector2 place{2, 1};
    for (const Case& c : cases) {
        PointerScene fresh;
        DraggableItem& item = fresh.Piece("piece", {-2, -2, 5}).AddComponent<DraggableItem>();
        item.targetPlace = &fresh.Place("place", place);
        item.snapDistance = c.snapDistance;
        fresh.harness.Frames(1);
        // The press lands on the piece's centre, so the drop point is also the piece's position:
        // an offset of 0.51 puts it at x = 2.51, just beyond a tolerance of 0.5.
        fresh.Drag({-2, -2}, place + c.offPlace);
        // The piece starts at depth 5 and ends at 0 in both outcomes, on the place as well as back
        // at the start.
        ExpectAt(item.Object(), c.snaps ? Vector3{2, 1, 0} : Vector3{-2, -2, 0});
        EXPECT_EQ(item.IsLocked(), c.snaps) << c.offPlace.x << ", " << c.offPlace.y;
    }
}

TEST_F(DraggableItemTest, TheGrabbedPointStaysUnderTheFingerAndTheDepthBecomesZero) {
    DraggableItem& item = Item({0, 0, 3}, nullptr);
    scene.Press({0.25f, -0.25f});
    ExpectAt(item.Object(), {0, 0, 3});  // a press alone moves nothing
    // The press was (0.25, -0.25) away from the centre and that offset is kept: (1.25, 0.75) minus
    // it gives (1, 1), and (-3.75, 0.75) gives (-4, 1).
    scene.MoveTo({1.25f, 0.75f});
    ExpectAt(item.Object(), {1, 1, 0});
    scene.MoveTo({-3.75f, 0.75f});
    ExpectAt(item.Object(), {-4, 1, 0});
    // No place: back to the start, never locked.
    scene.Release();
    ExpectAt(item.Object(), {0, 0, 0});
    EXPECT_FALSE(item.IsLocked());
}

TEST_F(DraggableItemTest, ALockedPieceCannotBePickedUpAndStaysOnItsPlace) {
    DraggableItem& item = Item({0, 0, 0}, &scene.Place("place", {3, 0}));
    scene.Drag({0, 0}, {3, 0});
    ASSERT_TRUE(item.IsLocked());
    // This drag begins where the piece now lies, so it would carry the piece off if the lock did
    // not hold.
    scene.Drag({3, 0}, {0, 2});
    ExpectAt(item.Object(), {3, 0, 0});
}

TEST_F(DraggableItemTest, WithoutAMainCameraDragsDoNothingButTheReleaseStillSnaps) {
    DraggableItem& item = Item({1, 1, 0}, &scene.Place("place", {1, 1.25f}));
    scene.Press({1, 1});
    scene.RemoveCamera();
    // The camera goes after the press has grabbed the piece, so the move is what fails to find
    // one. The release then judges the unmoved piece, which is 0.25 below its place and within the
    // default tolerance.
    scene.MoveTo({4, 4});
    ExpectAt(item.Object(), {1, 1, 0});
    scene.Release();
    ExpectAt(item.Object(), {1, 1.25f, 0});
    EXPECT_TRUE(item.IsLocked());
}

}  // namespace
}  // namespace interactions_test
