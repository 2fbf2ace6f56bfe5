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
TEST(ReplayPlayerTest, SeveralFingersTouchInOneFrameAndEachFollowsItsOwnEntries) {
    const ReplayResult read = ParseReplayText(R"({"input": [
        {"frame": 1, "touch": {"position": [100, 200], "phase": "Began", "finger": 0}},
        {"frame": 1, "touch": {"position": [700, 200], "phase": "Began", "finger": 1}},
        {"frame": 3, "touch": {"position": [700, 260], "phase": "Ended", "finger": 1}},
        {"frame": 4, "touch": {"position": [120, 200], "phase": "Moved", "finger": 0}},
        {"frame": 5, "touch": {"position": [120, 200], "phase": "Ended", "finger": 0}}]})",
                                              "two.json", 1.0f / 60.0f);
    ASSERT_TRUE(read.replay) << platform::FormatProblems(read.problems);
    platform::HeadlessDevice device;
    platform::Runtime runtime(device.AsDevices());
    std::ostringstream out;
    Transcript transcript(out);
    ReplayPlayer player(*read.replay);
    const char* phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::vector<std::string> frames;
    for (uint64_t frame = 1; frame <= 7; ++frame) {
        player.Feed(frame, device, runtime, transcript);
        runtime.Frame();
        std::string seen;
        for (int32_t index = 0; index < runtime.GetInput().TouchCount(); ++index) {
            const platform::Touch& touch = runtime.GetInput().GetTouch(index);
            seen += platform::FormatText("{0} {1} {2}; ", touch.fingerId,
                                         phases[static_cast<int>(touch.phase)], touch.position.x);
        }
        frames.push_back(seen);
    }
    EXPECT_EQ(frames, (std::vector<std::string>{
                          "0 Began 100; 1 Began 700; ",
                          "0 Stationary 100; 1 Stationary 700; ",
                          "0 Stationary 100; 1 Ended 700; ",
                          "0 Moved 120; ",
                          "0 Ended 120; ",
                          "",
                          "",
                      }));
    EXPECT_NE(out.str().find("input: touch 1 Began at (700, 200)"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace pimo
