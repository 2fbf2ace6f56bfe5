#include "platform/devices/headless/headless_device.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace platform {
namespace {

// Polls one frame of the device into the input, as the runtime's frame does.
void NextFrame(HeadlessDevice& device, InputState& input) {
    input.BeginFrame(device.FrameSeconds());
    device.PollInput(input);
}

// A touch screen reports a finger in every frame it is down: after the frame it began or moved in, it
// rests (Stationary) where it was; after the frame it ended in, it is gone.
TEST(HeadlessDeviceTest, AFingerReportedOnceRestsInLaterFramesUntilItEnds) {
    HeadlessDevice device;
    InputState input;
    device.SetTouches({{4, TouchPhase::Began, {10, 20}}});
    NextFrame(device, input);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.PointerButtonDown());

    for (int frame = 0; frame < 2; ++frame) {
        NextFrame(device, input);
        ASSERT_EQ(input.TouchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary) << "a tap must not begin again";
        EXPECT_EQ(input.GetTouch(0).fingerId, 4);
        EXPECT_EQ(input.GetTouch(0).position, (Vector2{10, 20}));
        EXPECT_FALSE(input.PointerButtonDown());
        EXPECT_TRUE(input.PointerButtonHeld());
    }

    device.SetTouches({{4, TouchPhase::Ended, {12, 20}}});
    NextFrame(device, input);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.PointerButtonUp());

    NextFrame(device, input);
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.PointerButtonHeld());
}

// Fingers told as a touch screen's events go through the same table as every real device's: numbered from
// 0 whatever the device calls them, and a canceled one reads Canceled and lets go of the pointer's button.
TEST(HeadlessDeviceTest, FingerEventsAreNumberedAndACancelReadsCanceled) {
    HeadlessDevice device;
    InputState input;
    device.AddFingerDown(31, {10, 20});
    device.AddFingerDown(57, {30, 40});
    NextFrame(device, input);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_TRUE(input.PointerButtonDown());

    device.AddFingerMove(57, {35, 40});
    device.AddFingerCancel(31, {11, 21});
    NextFrame(device, input);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{11, 21}));
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_TRUE(input.PointerButtonUp());

    device.AddFingerUp(57, {35, 40});
    NextFrame(device, input);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    NextFrame(device, input);
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.PointerButtonHeld());
}

}  // namespace
}  // namespace platform
