#include "app/input_recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay_player.h"
#include "app/replay_writer.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/runtime/runtime.h"
#include "platform/text/text_format.h"

namespace pimo {
namespace {

using platform::InputState;
using platform::KeyCode;
using platform::Touch;
using platform::TouchPhase;

// Everything a script can read of one frame's input, as text, so that two states compare in one line.
std::string Describe(const InputState& input) {
    std::string text = platform::FormatText("pointer ({0}, {1}) mouse x {2}; ", input.PointerPosition().x,
                                            input.PointerPosition().y, input.AxisRaw("Mouse X"));
    for (size_t index = 1; index < platform::kKeyCodeCount; ++index) {
        const auto key = static_cast<KeyCode>(index);
        if (input.KeyDown(key) || input.KeyHeld(key) || input.KeyUp(key)) {
            text += platform::FormatText("{0}{1}{2}{3} ", platform::KeyCodeName(key),
                                         input.KeyDown(key) ? " down" : "", input.KeyHeld(key) ? " held" : "",
                                         input.KeyUp(key) ? " up" : "");
        }
    }
    for (int32_t index = 0; index < input.TouchCount(); ++index) {
        const Touch& touch = input.GetTouch(index);
        text += platform::FormatText("touch {0} {1} ({2}, {3}) ", touch.fingerId,
                                     static_cast<int>(touch.phase), touch.position.x, touch.position.y);
    }
    return text;
}

// Frames of input as a device writes them, including the awkward ones: a key or button released and
// pressed again within one frame, a press and release within one, both buttons, fractional positions,
// fingers that begin out of order and leave in the middle. Each frame the recording, played back by the
// replay player into a real run (through its text, as a file holds it), gives the run what the device gave.
TEST(InputRecorderTest, ARecordingPlayedBackGivesEveryFrameTheSameInput) {
    const std::vector<std::function<void(InputState&)>> frames = {
        [](InputState& in) {
            in.SetPointerPosition({100.25f, 333.3333f});
        },
        [](InputState& in) { in.PressPointer(0); },
        [](InputState&) {},
        [](InputState& in) {
            in.SetPointerPosition({120.5f, 340.0f});
            in.ReleasePointer(0);
            in.PressPointer(0);  // up and down again within the frame: still held
        },
        [](InputState& in) {
            in.ReleasePointer(0);
            in.PressPointer(1);
            in.ReleasePointer(1);  // a right click within one frame
        },
        [](InputState& in) {
            in.PressKey(KeyCode::Space);
            in.ReleaseKey(KeyCode::Space);
            in.PressKey(KeyCode::LeftArrow);
            in.PressKey(KeyCode::B);
            in.ReleaseKey(KeyCode::B);
            in.PressKey(KeyCode::B);  // down, up and down within a frame from free: held at its end
        },
        [](InputState& in) {
            in.ReleaseKey(KeyCode::LeftArrow);
            in.PressKey(KeyCode::LeftArrow);
            in.ReleaseKey(KeyCode::LeftArrow);  // held, then up, down and up again
            in.PressKey(KeyCode::Return);
        },
        // Fingers as a touch screen numbers them (the lowest number free, a lifted finger keeping its own
        // for the frame that reports the lift), which is how a replay's finger table numbers them again.
        [](InputState& in) {
            const Touch touches[] = {{0, TouchPhase::Began, {10.0f, 20.0f}},
                                     {1, TouchPhase::Began, {900.0f, 20.0f}}};
            in.SetTouches(touches);
        },
        [](InputState& in) {
            const Touch touches[] = {{0, TouchPhase::Stationary, {10.0f, 20.0f}},
                                     {1, TouchPhase::Moved, {880.75f, 40.0f}}};
            in.SetTouches(touches);
        },
        [](InputState& in) {
            const Touch touches[] = {{0, TouchPhase::Ended, {10.0f, 20.0f}},
                                     {1, TouchPhase::Stationary, {880.75f, 40.0f}},
                                     {2, TouchPhase::Began, {500.0f, 500.0f}}};
            in.SetTouches(touches);
        },
        [](InputState& in) {
            const Touch touches[] = {{0, TouchPhase::Began, {15.0f, 25.0f}},
                                     {1, TouchPhase::Ended, {880.75f, 40.0f}},
                                     {2, TouchPhase::Stationary, {500.0f, 500.0f}}};
            in.SetTouches(touches);
        },
        [](InputState& in) {
            const Touch touches[] = {{0, TouchPhase::Ended, {15.0f, 25.0f}},
                                     {2, TouchPhase::Ended, {500.0f, 500.0f}}};
            in.SetTouches(touches);
        },
        [](InputState& in) { in.SetTouches({}); },
        [](InputState& in) {
            in.SetPointerPosition({7.0f, 8.0f});
        },
        [](InputState& in) {
            in.ReleaseKey(KeyCode::Return);
            in.ReleaseKey(KeyCode::B);
        },
    };
    const float frameSeconds = 1.0f / 60.0f;
    InputState device;
    InputRecorder recorder;
    Replay recorded;
    std::vector<std::string> wanted;
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        device.BeginFrame(frameSeconds);
        frames[frame](device);
        recorder.Record(frame + 1, device, recorded.inputs);
        wanted.push_back(Describe(device));
    }
    recorded.frames = frames.size();

    const ReplayResult read = ParseReplayText(ReplayText(recorded), "recorded.json", frameSeconds);
    ASSERT_TRUE(read.replay) << platform::FormatProblems(read.problems) << ReplayText(recorded);
    EXPECT_EQ(read.replay->frames, frames.size());
    platform::HeadlessDevice headless(frameSeconds);
    platform::Runtime runtime(headless.AsDevices());
    std::ostringstream out;
    Transcript transcript(out);
    ReplayPlayer player(*read.replay);
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        player.Feed(frame + 1, headless, runtime, transcript);
        runtime.Frame();
        EXPECT_EQ(Describe(runtime.GetInput()), wanted[frame]) << "frame " << frame + 1 << "\n"
                                                               << ReplayText(recorded);
    }
}

}  // namespace
}  // namespace pimo
