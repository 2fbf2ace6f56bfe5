// The mouse read as finger 0, through the runtime's frame on the headless device, as every device feeds it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/input/input.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

// One frame of a scripted run: the input to queue, then the touch that frame should show when the
// mouse is read as a finger.
struct Step {
    const char* what;
    std::function<void(HeadlessDevice&)> act;  // queued for the step's frame
    std::optional<Touch> touch;                // the one touch expected; none: no touch at all
};

// What the pointer read in one frame.
struct PointerRead {
    Vector2 position;
    bool down, held, up;
    bool operator==(const PointerRead&) const = default;
};

// Runs the steps on a new harness, one frame each, and returns what the pointer read. Starting
// afresh lets two runs that differ only in the setting be compared read by read. The checks are
// EXPECT ones because gtest's ASSERT macros need a function that returns void.
std::vector<PointerRead> Play(const std::vector<Step>& steps, bool mouseAsTouch) {
    testing::SceneHarness harness;
    InputState& input = harness.runtime().GetInput();
    input.mouseAsTouch = mouseAsTouch;
    std::vector<PointerRead> reads;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(harness.device());
        harness.Frames(1);
        reads.push_back({input.PointerPosition(), input.PointerButtonDown(), input.PointerButtonHeld(),
                         input.PointerButtonUp()});
        // With the setting off, the touches listed in the steps do not apply: every frame must
        // show none.
        if (!mouseAsTouch || !step.touch) {
            EXPECT_EQ(input.TouchCount(), 0);
            continue;
        }
        EXPECT_EQ(input.TouchCount(), 1);
        const Touch& touch = input.GetTouch(0);
        EXPECT_EQ(touch.fingerId, step.touch->fingerId);
        EXPECT_EQ(touch.phase, step.touch->phase);
        EXPECT_EQ(touch.position, step.touch->position);
    }
    return reads;
}

void Nothing(HeadlessDevice&) {}

TEST(MouseAsTouchTest, APressDragAndReleaseReadAsFingerZeroAndThePointerReadsAsWithoutIt) {
    const std::vector<Step> steps = {
        {"no press yet",
         [](HeadlessDevice& d) {
             d.MovePointer({5, 5});
         },
         std::nullopt},
        {"press",
         [](HeadlessDevice& d) {
             d.MovePointer({10, 20});
             d.PressPointer(0);
         },
         Touch{0, TouchPhase::Began, {10, 20}}},
        {"held still", Nothing, Touch{0, TouchPhase::Stationary, {10, 20}}},
        {"dragged",
         [](HeadlessDevice& d) {
             d.MovePointer({30, 20});
         },
         Touch{0, TouchPhase::Moved, {30, 20}}},
        {"released where it moved to",
         [](HeadlessDevice& d) {
             // The move and the release share a frame, and a touch has one phase per frame: Ended
             // wins over Moved but carries the new position.
             d.MovePointer({35, 25});
             d.ReleasePointer(0);
         },
         Touch{0, TouchPhase::Ended, {35, 25}}},
        {"gone", Nothing, std::nullopt},
        {"the other button is no finger", [](HeadlessDevice& d) { d.PressPointer(1); }, std::nullopt},
        {"a tap within one frame begins",
         [](HeadlessDevice& d) {
             // Press and release arrive together, so Began is shown now and Ended waits for the
             // next frame, still at (100, 200).
             d.Tap({100, 200});
         },
         Touch{0, TouchPhase::Began, {100, 200}}},
        {"and ends in the next", Nothing, Touch{0, TouchPhase::Ended, {100, 200}}},
        {"then is gone", Nothing, std::nullopt},
        {"a tap whose end is still to come",
         [](HeadlessDevice& d) {
             d.Tap({1, 2});
         },
         Touch{0, TouchPhase::Began, {1, 2}}},
        {"gives way to the next press",
         [](HeadlessDevice& d) {
             // This press comes in the frame where the first tap's Ended was due. The new Began
             // takes its place, so the first touch never shows an end.
             d.Tap({3, 4});
         },
         Touch{0, TouchPhase::Began, {3, 4}}},
    };
    const std::vector<PointerRead> on = Play(steps, true);
    const std::vector<PointerRead> off = Play(steps, false);
    EXPECT_EQ(on, off) << "the setting changes nothing the pointer reads";
}

TEST(MouseAsTouchTest, ARealFingerIsNeverCountedTwice) {
    testing::SceneHarness harness;
    InputState& input = harness.runtime().GetInput();
    input.mouseAsTouch = true;
    HeadlessDevice& device = harness.device();
    // Runs one frame, so input has to be queued before the call. The ASSERT leaves only this
    // lambda when the count is wrong, which keeps GetTouch(0) from being read without a touch; the
    // test itself goes on.
    auto expectOnly = [&](const char* what, std::optional<Touch> expected) {
        SCOPED_TRACE(what);
        harness.Frames(1);
        ASSERT_EQ(input.TouchCount(), expected ? 1 : 0);
        if (expected) {
            EXPECT_EQ(input.GetTouch(0).position, expected->position);
            EXPECT_EQ(input.GetTouch(0).phase, expected->phase);
        }
    };

    device.SetTouches({{0, TouchPhase::Began, {50, 60}}});
    expectOnly("a finger, which also presses the pointer", Touch{0, TouchPhase::Began, {50, 60}});
    EXPECT_TRUE(input.PointerButtonDown());
    device.MovePointer({300, 300});
    // Both the mouse and the finger would be finger 0. The finger, set once as Began, reads as
    // Stationary a frame later, and the mouse's press and position leave no trace in it.
    device.PressPointer(0);
    expectOnly("the mouse pressed while the finger is down", Touch{0, TouchPhase::Stationary, {50, 60}});
    device.SetTouches({{0, TouchPhase::Ended, {50, 60}}});
    expectOnly("the finger lifted", Touch{0, TouchPhase::Ended, {50, 60}});
    // A mouse press made while a finger was down does not turn into a touch once the finger is
    // gone; it takes a new press, as below.
    expectOnly("the mouse still held makes no touch of its own", std::nullopt);
    device.ReleasePointer(0);
    expectOnly("nor does its release", std::nullopt);

    device.MovePointer({300, 300});
    device.PressPointer(0);
    expectOnly("a mouse press with no finger down", Touch{0, TouchPhase::Began, {300, 300}});
    // Now the mouse's touch is there first. The finger replaces it within the frame, with no Ended
    // for the mouse, so the count stays at one.
    device.SetTouches({{0, TouchPhase::Began, {70, 80}}});
    expectOnly("a finger comes down: the finger alone", Touch{0, TouchPhase::Began, {70, 80}});
    // The release belongs to the replaced mouse touch, so it must not end the finger's.
    device.ReleasePointer(0);
    expectOnly("the mouse lets go under the finger", Touch{0, TouchPhase::Stationary, {70, 80}});
    device.SetTouches({{0, TouchPhase::Ended, {70, 80}}});
    expectOnly("the finger ends", Touch{0, TouchPhase::Ended, {70, 80}});
    expectOnly("and nothing is left", std::nullopt);
}

}  // namespace
}  // namespace platform
