#include "app/replay_player.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/devices/headless/headless_device.h"
#include "platform/runtime/runtime.h"
#include "platform/text/text_format.h"

namespace pimo {
namespace {

// Two fingers down in one frame, one lifted while the other rests and moves: each frame's touches are what
// a touch screen reports, finger by finger.
// Plays `replayText` for `frameCount` frames and lists each frame's touches: "finger phase x; ".
std::vector<std::string> TouchesByFrame(const std::string& replayText, uint64_t frameCount,
                                        std::string* transcriptText = nullptr) {
    const ReplayResult read = ParseReplayText(replayText, "touches.json", 1.0f / 60.0f);
    EXPECT_TRUE(read.replay) << platform::FormatProblems(read.problems);
    if (!read.replay) {
        return {};
    }
    platform::HeadlessDevice device;
    platform::Runtime runtime(device.AsDevices());
    std::ostringstream out;
    Transcript transcript(out);
    ReplayPlayer player(*read.replay);
    std::vector<std::string> frames;
    for (uint64_t frame = 1; frame <= frameCount; ++frame) {
        player.Feed(frame, device, runtime, transcript);
        runtime.Frame();
        std::string seen;
        for (int32_t index = 0; index < runtime.GetInput().TouchCount(); ++index) {
            const platform::Touch& touch = runtime.GetInput().GetTouch(index);
            seen += platform::FormatText("{0} {1} {2}; ", touch.fingerId,
                                         platform::TouchPhaseName(touch.phase), touch.position.x);
        }
        frames.push_back(seen);
    }
    if (transcriptText != nullptr) {
        *transcriptText = out.str();
    }
    return frames;
}

TEST(ReplayPlayerTest, SeveralFingersTouchInOneFrameAndEachFollowsItsOwnEntries) {
    std::string transcript;
    const std::vector<std::string> frames = TouchesByFrame(R"({"input": [
        {"frame": 1, "touch": {"position": [100, 200], "phase": "Began", "finger": 0}},
        {"frame": 1, "touch": {"position": [700, 200], "phase": "Began", "finger": 1}},
        {"frame": 3, "touch": {"position": [700, 260], "phase": "Ended", "finger": 1}},
        {"frame": 4, "touch": {"position": [120, 200], "phase": "Moved", "finger": 0}},
        {"frame": 5, "touch": {"position": [120, 200], "phase": "Ended", "finger": 0}}]})",
                                                           7, &transcript);
    EXPECT_EQ(frames, (std::vector<std::string>{
                          "0 Began 100; 1 Began 700; ",
                          "0 Stationary 100; 1 Stationary 700; ",
                          "0 Stationary 100; 1 Ended 700; ",
                          "0 Moved 120; ",
                          "0 Ended 120; ",
                          "",
                          "",
                      }));
    EXPECT_NE(transcript.find("input: touch 1 Began at (700, 200)"), std::string::npos) << transcript;
}

// A replay's touch entries reach the game through the finger table every device feeds, so they read as a
// touch screen's would: a tap within one frame is kept, fingers are numbered as a phone numbers them, and
// an event for a finger that is not down is ignored.
TEST(ReplayPlayerTest, TouchEntriesReadAsATouchScreensFingers) {
    struct Case {
        const char* name;
        const char* entries;
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {"down and up within one frame: it begins, and lifts in the next",
         R"({"frame": 2, "touch": {"position": [50, 9], "phase": "Began"}},
            {"frame": 2, "touch": {"position": [50, 9], "phase": "Ended"}})",
         {"", "0 Began 50; ", "0 Ended 50; ", ""}},
        {"a finger the file names 5 is the screen's finger 0",
         R"({"frame": 1, "touch": {"position": [30, 9], "phase": "Began", "finger": 5}},
            {"frame": 2, "touch": {"position": [40, 9], "phase": "Ended", "finger": 5}})",
         {"0 Began 30; ", "0 Ended 40; ", "", ""}},
        {"canceled: read once, then gone",
         R"({"frame": 1, "touch": {"position": [30, 9], "phase": "Began"}},
            {"frame": 3, "touch": {"position": [35, 9], "phase": "Canceled"}})",
         {"0 Began 30; ", "0 Stationary 30; ", "0 Canceled 35; ", ""}},
        {"a move or a lift of a finger that is not down",
         R"({"frame": 1, "touch": {"position": [30, 9], "phase": "Moved"}},
            {"frame": 2, "touch": {"position": [30, 9], "phase": "Ended"}})",
         {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TouchesByFrame(std::string(R"({"input": [)") + c.entries + "]}", 4), c.frames) << c.name;
    }
}

}  // namespace
}  // namespace pimo
