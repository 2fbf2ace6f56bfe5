/*
 * Taps an object through the headless device and follows, frame by frame, how SpriteClickMover
 * carries a target to moveToPosition. With smoothing a frame covers a share of the remaining
 * distance, without it a fixed distance, and either way the move ends exactly on the destination.
 * Each test picks its frame length, so the expected positions can be worked out by hand.
 */
#include "interactions/click_mover/sprite_click_mover.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/interactions/pointer_scene.h"

namespace interactions_test {
namespace {

// A clickable object at (-4, -4) moving a target that starts at the origin toward (10, 0, 0).
class MoverScene : public PointerScene {
public:
    explicit MoverScene(float frameSeconds, bool smoothing = true) : PointerScene(frameSeconds) {
        target = &harness.Object("target");
        mover = &Piece("button", {-4, -4, 0}).AddComponent<SpriteClickMover>();
        mover->targetObject = target;
        mover->moveToPosition = {10, 0, 0};
        mover->useSmoothing = smoothing;
        harness.Frames(1);
    }

    // The click's own frame already moves the target.
    void Click() {
        // The device takes screen coordinates, so the button's place in the world is converted
        // first.
        harness.device().Tap(Screen({-4, -4}));
        harness.Frames(1);
    }
    // The flag is looked up by name and dereferenced at once, so the text must match the state's
    // name in the mover.
    bool Moving() { return *harness.runtime().ReadState(*mover, "shouldMove")->Get<bool>(); }
    // Frames after the click's own until arrival, or none within `limit`.
    std::optional<int> FramesToArrive(int limit) {
        // The check comes before each frame, so the result is one more than the frames run here,
        // and 1 when the move is already over.
        for (int frame = 1; frame <= limit; ++frame) {
            if (!Moving()) {
                return frame;
            }
            harness.Frames(1);
        }
        return std::nullopt;
    }

    platform::GameObject* target = nullptr;
    SpriteClickMover* mover = nullptr;
};

TEST(SpriteClickMoverTest, TheEasedApproachCoversAShareOfTheRestEachFrameAndEndsWithAJump) {
    MoverScene scene(1.0f / 60.0f);
    scene.Click();
    // The share is 5 times the frame length, 5/60 here, so the first frame covers about 0.833 of
    // the 10 units.
    EXPECT_NEAR(scene.target->Position().x, 10.0f * 5 / 60, 1e-4f);
    scene.harness.Frames(1);
    EXPECT_NEAR(scene.target->Position().x, 10.0f * (1 - (55.0f / 60) * (55.0f / 60)), 1e-4f);
    // 10 * (55/60)^n falls below 0.01 at n = 80.
    scene.harness.Frames(77);
    // After 1 + 1 + 77 = 79 frames about 0.0103 is left, just above 0.01. The next frame brings it
    // below, and the target is put on the destination.
    EXPECT_TRUE(scene.Moving());
    EXPECT_GT(10 - scene.target->Position().x, 0.01f);
    scene.harness.Frames(1);
    EXPECT_FALSE(scene.Moving());
    EXPECT_EQ(scene.target->Position(), (Vector3{10, 0, 0}));
}

TEST(SpriteClickMoverTest, ALongFrameClampsTheShareToTheWholeWay) {
    // The shares would be 5 * 0.2 = 1 and 5 * 0.5 = 2.5; unclamped, the second would carry the
    // target to 25.
    for (float frameSeconds : {0.2f, 0.5f}) {
        MoverScene scene(frameSeconds);
        scene.Click();
        EXPECT_EQ(scene.target->Position(), (Vector3{10, 0, 0})) << frameSeconds;
        EXPECT_FALSE(scene.Moving());
    }
}

TEST(SpriteClickMoverTest, AtConstantSpeedTenUnitsTakeTwoSecondsAndEndExactlyThere) {
    MoverScene scene(0.1f, false);
    scene.Click();
    // Each frame covers 5 * 0.1 = 0.5 units, so the click's frame and these 18 make 9.5.
    scene.harness.Frames(18);
    EXPECT_EQ(scene.target->Position(), (Vector3{9.5f, 0, 0}));
    EXPECT_TRUE(scene.Moving());
    scene.harness.Frames(1);  // the 20th frame, 2 seconds
    EXPECT_EQ(scene.target->Position(), (Vector3{10, 0, 0}));
    EXPECT_FALSE(scene.Moving());
}

TEST(SpriteClickMoverTest, AtTimeScaleZeroTheTargetStandsStillAndTheMoveWaits) {
    for (bool smoothing : {true, false}) {
        MoverScene scene(0.1f, smoothing);
        scene.harness.runtime().GetTime().SetTimeScale(0);
        scene.harness.Frames(1);
        // The tap is still taken while time stands still: the move starts, but covers no distance.
        scene.Click();
        scene.harness.Frames(20);
        EXPECT_EQ(scene.target->Position(), (Vector3{0, 0, 0}));
        EXPECT_TRUE(scene.Moving());
        scene.harness.runtime().GetTime().SetTimeScale(1);
        EXPECT_TRUE(scene.FramesToArrive(100).has_value());
        EXPECT_EQ(scene.target->Position(), (Vector3{10, 0, 0}));
    }
}

TEST(SpriteClickMoverTest, ClicksDuringAndAfterTheMoveAndAMissingTarget) {
    MoverScene scene(0.1f, false);
    scene.Click();
    scene.Click();  // while moving: changes nothing
    EXPECT_EQ(scene.target->Position(), (Vector3{1, 0, 0}));
    // From 1 to 10 at 0.5 a frame takes 18 frames, and the check that finds the move over is the
    // 19th.
    EXPECT_EQ(scene.FramesToArrive(100), 19);
    scene.Click();  // the target is already there: the move ends in this frame
    EXPECT_FALSE(scene.Moving());

    // Removed while moving: frames do nothing and the move resumes with a new target.
    scene.mover->moveToPosition = {0, 0, 0};
    scene.Click();
    scene.harness.runtime().Destroy(*scene.target);
    scene.harness.Frames(5);
    EXPECT_TRUE(scene.Moving());
    platform::GameObject& replacement = scene.harness.Object("replacement");
    replacement.SetPosition({0, 1, 0});
    scene.mover->targetObject = &replacement;
    // The replacement is 1 unit from the origin, two frames of 0.5, so the third check finds it
    // there.
    EXPECT_EQ(scene.FramesToArrive(100), 3);
    // Losing the target during a move is silent; the warning below comes from a click without a
    // target.
    EXPECT_TRUE(scene.harness.Warnings().empty());

    scene.mover->targetObject = nullptr;
    scene.Click();
    EXPECT_EQ(scene.harness.Warnings(), (std::vector<std::string>{"No target object assigned!"}));
    EXPECT_FALSE(scene.Moving());
}

}  // namespace
}  // namespace interactions_test
