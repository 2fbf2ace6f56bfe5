#include "platform/devices/headless/headless_device.h"

#include <gtest/gtest.h>

#include "platform/input.h"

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

}  // namespace
}  // namespace platform
