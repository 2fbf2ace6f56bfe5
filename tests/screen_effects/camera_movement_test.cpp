#include "screen_effects/camera_movement.h"

#include <gtest/gtest.h>

#include "platform/objects/game_object.h"
#include "tests/support/scene_harness.h"

namespace {

using platform::Vector3;

// With the default speed of 2 each frame of a quarter second closes exactly half the remaining distance.
constexpr float kFrame = 0.25f;

class CameraMovementTest : public ::testing::Test {
protected:
    CameraMovementTest() : camera(harness.Object("Main Camera")), pan(camera.AddComponent<CameraMovement>()) {
        camera.SetPosition({1.0f, 2.0f, -10.0f});
        harness.Frames(1);  // first frame: the start position is recorded
    }

    platform::testing::SceneHarness harness{kFrame};
    platform::GameObject& camera;
    CameraMovement& pan;
};

TEST_F(CameraMovementTest, AnInstantMoveIsDoneWhenTheCallReturnsAndLeavesIsMovingAlone) {
    pan.smoothMovement = false;
    pan.MoveHorizontal(5.0f);
    EXPECT_EQ(camera.Position(), (Vector3{6.0f, 2.0f, -10.0f}));
    EXPECT_FALSE(pan.IsMoving());
    pan.MoveVertical(-2.0f);
    EXPECT_EQ(camera.Position(), (Vector3{6.0f, 0.0f, -10.0f}));
    pan.ResetCamera();
    EXPECT_EQ(camera.Position(), (Vector3{1.0f, 2.0f, -10.0f}));
}

TEST_F(CameraMovementTest, TargetsAreBuiltFromTheCurrentPositionNotFromThePreviousTarget) {
    pan.MoveHorizontal(5.0f);
    pan.MoveHorizontal(5.0f);  // same frame, same position: still 5 from the start
    EXPECT_TRUE(pan.IsMoving());
    harness.Frames(1);
    EXPECT_EQ(camera.Position(), (Vector3{3.5f, 2.0f, -10.0f})) << "halfway to x = 6";

    pan.MoveHorizontal(5.0f);  // from the halfway point: to x = 8.5, not 5 past the old target
    harness.Frames(1);
    EXPECT_EQ(camera.Position(), (Vector3{6.0f, 2.0f, -10.0f})) << "halfway to x = 8.5";

    pan.MoveHorizontal(5.0f);
    pan.MoveVertical(-2.0f);  // replaces it: x and z of the target are the current ones
    harness.Frames(1);
    EXPECT_EQ(camera.Position(), (Vector3{6.0f, 1.0f, -10.0f}));
    harness.Frames(20);
    EXPECT_EQ(camera.Position(), (Vector3{6.0f, 0.0f, -10.0f}));
    EXPECT_FALSE(pan.IsMoving());
}

TEST_F(CameraMovementTest, ResetCameraApproachesTheFirstFramePositionSmoothly) {
    pan.smoothMovement = false;
    pan.MoveHorizontal(4.0f);
    pan.MoveVertical(4.0f);
    pan.smoothMovement = true;
    pan.ResetCamera();
    harness.Frames(1);
    EXPECT_EQ(camera.Position(), (Vector3{3.0f, 4.0f, -10.0f}));
    harness.Frames(20);
    EXPECT_EQ(camera.Position(), (Vector3{1.0f, 2.0f, -10.0f}));
    EXPECT_FALSE(pan.IsMoving());
}

struct SnapCase {
    float distance;
    int framesMoving;  // frames after which IsMoving is still true
};

class CameraSnapTest : public CameraMovementTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(CameraSnapTest, TheApproachEndsOnTheTargetOnceStrictlyWithinOneHundredth) {
    camera.SetPosition({0.0f, 0.0f, 0.0f});
    pan.MoveHorizontal(GetParam().distance);
    harness.Frames(GetParam().framesMoving);
    EXPECT_TRUE(pan.IsMoving());
    EXPECT_LT(camera.Position().x, GetParam().distance);
    harness.Frames(1);
    EXPECT_FALSE(pan.IsMoving());
    EXPECT_EQ(camera.Position(), (Vector3{GetParam().distance, 0.0f, 0.0f}));
}

INSTANTIATE_TEST_SUITE_P(Distances, CameraSnapTest,
                         ::testing::Values(SnapCase{0.02f, 1},    // 0.01 left after a frame: not yet
                                           SnapCase{0.0199f, 0},  // 0.00995 left: snaps in the first frame
                                           SnapCase{0.04f, 2}));  // 0.02, then exactly 0.01, then snap

TEST_F(CameraMovementTest, ALongFrameLandsOnTheTargetAndEnds) {
    harness.device().SetFrameSeconds(0.5f);  // 0.5 x 2 = the whole distance
    pan.MoveHorizontal(100.0f);
    harness.Frames(1);
    EXPECT_EQ(camera.Position(), (Vector3{101.0f, 2.0f, -10.0f}));
    EXPECT_FALSE(pan.IsMoving());
}

TEST_F(CameraMovementTest, SwitchingSmoothingOffHaltsTheMoveAndTimeScaleZeroHoldsIt) {
    pan.MoveHorizontal(8.0f);
    harness.Frames(1);  // x = 5
    pan.smoothMovement = false;
    harness.Frames(3);
    EXPECT_EQ(camera.Position().x, 5.0f);
    EXPECT_TRUE(pan.IsMoving());

    pan.smoothMovement = true;
    harness.runtime().GetTime().SetTimeScale(0.0f);
    harness.Frames(3);
    EXPECT_EQ(camera.Position().x, 5.0f);
    harness.runtime().GetTime().SetTimeScale(1.0f);
    harness.Frames(1);
    EXPECT_EQ(camera.Position().x, 7.0f);
}

TEST_F(CameraMovementTest, WithoutSpeedASmoothMoveNeverAdvancesUntilAMoveWithinTheSnapIsOrdered) {
    pan.moveSpeed = 0.0f;
    pan.MoveHorizontal(3.0f);
    harness.Frames(5);
    EXPECT_EQ(camera.Position().x, 1.0f);
    EXPECT_TRUE(pan.IsMoving());
    pan.MoveHorizontal(0.0f);
    harness.Frames(1);
    EXPECT_FALSE(pan.IsMoving());
}

}  // namespace
