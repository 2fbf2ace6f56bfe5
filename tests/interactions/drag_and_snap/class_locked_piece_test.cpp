/*
 * Drags Drag1 and Drag2 pieces around a pointer scene and checks the lock that each class keeps
 * for itself. The first piece of a class to snap to its place sets the lock, after which drags no
 * longer move that class's other pieces, though a release still snaps them or sends them back.
 * IsLocked takes the runtime, and the lock belongs to the scene: it outlasts the pieces that set
 * it and ends when the scene is loaded anew.
 */
#include "interactions/drag_and_snap/class_locked_piece.h"

#include <gtest/gtest.h>

#include "interactions/drag_and_snap/drag1.h"
#include "interactions/drag_and_snap/drag2.h"
#include "tests/interactions/pointer_scene.h"

namespace interactions_test {
namespace {

// Leaves out the depth, so comparisons cover the plane of the screen only.
Vector2 At(const platform::GameObject& object) {
    return {object.Position().x, object.Position().y};
}

TEST(ClassLockedPieceTest, TheFirstSnapOfAClassFreezesItsOtherPiecesButNotTheOtherClass) {
    PointerScene scene;
    Drag1& first = scene.Piece("first", {-3, 0, 0}).AddComponent<Drag1>();
    first.A1Place = &scene.Place("first place", {-3, 3});
    Drag1& second = scene.Piece("second", {0, 0, 0}).AddComponent<Drag1>();
    // Only 0.25 from the piece's start on both axes, near enough for a release to snap the piece
    // without any movement.
    second.A1Place = &scene.Place("second place", {0.25f, 0.25f});
    Drag2& other = scene.Piece("other", {3, 0, 0}).AddComponent<Drag2>();
    other.B1Place = &scene.Place("other place", {3, 3});
    scene.harness.Frames(1);

    scene.Drag({-3, 0}, {-2.5f, 3.5f});  // 0.5 off on both axes: snaps
    EXPECT_EQ(At(first.Object()), (Vector2{-3, 3}));
    EXPECT_TRUE(Drag1::IsLocked(scene.harness.runtime()));
    EXPECT_FALSE(Drag2::IsLocked(scene.harness.runtime()));

    // Frozen: the drag is ignored, but the release still snaps the unmoved piece, which lies near its place.
    scene.Drag({0, 0}, {4, -4});
    EXPECT_EQ(At(second.Object()), (Vector2{0.25f, 0.25f}));

    // Drag1 is locked by now, yet this Drag2 piece follows the finger and snaps from 0.5 off on
    // both axes.
    scene.Drag({3, 0}, {3.5f, 2.5f});
    EXPECT_EQ(At(other.Object()), (Vector2{3, 3}));
    EXPECT_TRUE(Drag2::IsLocked(scene.harness.runtime()));

    // A frozen piece away from its place goes back to its start on release.
    second.Object().SetPosition({1, -1, 0});
    scene.Drag({1, -1}, {0.25f, 0.25f});
    EXPECT_EQ(At(second.Object()), (Vector2{0, 0}));
}

TEST(ClassLockedPieceTest, APieceGrabbedOffItsCentreKeepsItsOffsetToTheFingerAndGoesToDepthZero) {
    PointerScene scene;
    Drag2& piece = scene.Piece("piece", {0, 0, 3}).AddComponent<Drag2>();
    scene.harness.Frames(1);
    // The finger lands at (0.25, -0.25) from the centre. That offset is kept, so with the finger
    // at (2.25, 1.75) the centre is at (2, 2). There is no release, so this is the position during
    // the drag.
    scene.Press({0.25f, -0.25f});
    scene.MoveTo({2.25f, 1.75f});
    EXPECT_EQ(piece.Object().Position(), (Vector3{2, 2, 0}));
}

TEST(ClassLockedPieceTest, TheLockHoldsForTheWholeSceneAfterEverySnappedPieceIsDestroyed) {
    PointerScene scene;
    platform::Runtime& runtime = scene.harness.runtime();
    Drag1& first = scene.Piece("first", {-3, 0, 0}).AddComponent<Drag1>();
    first.A1Place = &scene.Place("first place", {-3, 3});
    Drag1& second = scene.Piece("second", {0, 0, 0}).AddComponent<Drag1>();
    second.A1Place = &scene.Place("second place", {0.25f, 0.25f});
    Drag1& third = scene.Piece("third", {3, 0, 0}).AddComponent<Drag1>();
    third.A1Place = &scene.Place("third place", {3, 3});
    scene.harness.Frames(1);

    scene.Drag({-3, 0}, {-3, 3});
    scene.Drag({0, 0}, {4, -4});  // frozen, but its release snaps it near its place
    runtime.Destroy(second.Object());
    scene.harness.Frames(1);
    EXPECT_TRUE(Drag1::IsLocked(runtime)) << "the first snapped piece still lies in the scene";
    runtime.Destroy(first.Object());
    scene.harness.Frames(1);
    EXPECT_TRUE(Drag1::IsLocked(runtime)) << "the lock was set in this scene";
    // The third piece has not snapped and its class has no snapped piece left in the scene, yet it
    // stays where it was.
    scene.Press({3, 0});
    scene.MoveTo({2, -1});
    EXPECT_EQ(At(third.Object()), (Vector2{3, 0}));
}

TEST(ClassLockedPieceTest, ALockEndsWithTheSceneWhosePieceSetItSoAReloadedPuzzlePlaysAgain) {
    PointerScene scene;
    platform::Runtime& runtime = scene.harness.runtime();
    // The loader sets this on every load. After the reload it points to the new piece, and an
    // address kept from before must not be used.
    Drag1* piece = nullptr;
    runtime.AddScene("Puzzle", [&](platform::Runtime& loading) {
        platform::GameObject& camera = loading.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<platform::Camera>().SetOrthographicSize(8);
        platform::GameObject& object = loading.CreateObject("piece");
        object.AddComponent<platform::BoxCollider2D>();
        piece = &object.AddComponent<Drag1>();
        piece->A1Place = &loading.CreateObject("place");
        piece->A1Place->SetPosition({2, 2, 0});
    });
    platform::RuntimeHost(runtime).LoadSceneNow("Puzzle");
    scene.harness.Frames(1);
    scene.Drag({0, 0}, {2, 2});
    ASSERT_TRUE(Drag1::IsLocked(runtime));

    runtime.LoadScene("Puzzle");
    scene.harness.Frames(2);
    EXPECT_FALSE(Drag1::IsLocked(runtime));
    // The same drag that a locked class would ignore now moves the new piece.
    scene.Press({0, 0});
    scene.MoveTo({1, -1});
    EXPECT_EQ(At(piece->Object()), (Vector2{1, -1}));
}

}  // namespace
}  // namespace interactions_test
