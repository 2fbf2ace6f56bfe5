#include "tests/support/pcm_measures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace platform::testing {
namespace {

// 0.1 s of silence, 0.05 s of a square wave at full scale on the left and half on the right, then 0.1 s
// of a faint hiss below the sound threshold: every measure reads it where it is.
TEST(PcmRecordingTest, MeasuresPeaksClippingLoudnessAndWhereASoundStarts) {
    std::vector<int16_t> samples;
    const auto add = [&](double seconds, int16_t left, int16_t right, bool alternate) {
        for (int frame = 0; frame < static_cast<int>(seconds * PcmRecording::kRate); ++frame) {
            const int16_t sign = alternate && frame % 2 == 1 ? -1 : 1;
            samples.push_back(static_cast<int16_t>(sign * left));
            samples.push_back(static_cast<int16_t>(sign * right));
        }
    };
    add(0.1, 0, 0, false);
    add(0.05, 32767, 16384, true);
    add(0.1, 30, 30, true);
    const PcmRecording recording(samples);

    EXPECT_NEAR(recording.Seconds(), 0.25, 1e-4);
    EXPECT_EQ(recording.Peak(), 32767);
    EXPECT_EQ(recording.Peak(0.0, 0.1), 0);
    EXPECT_EQ(recording.Peak(0.16, 9.0), 30);
    EXPECT_EQ(recording.CountAtLeast(PcmRecording::kFullScale), 2205u);  // the left channel's 0.05 s
    EXPECT_EQ(recording.CountAtLeast(PcmRecording::kMinusOneDbfs, 0.2), 0u);
    EXPECT_NEAR(recording.Rms(0.11, 0.02), std::sqrt((1.0 + 0.25) / 2.0), 1e-3);

    const std::vector<double> windows = recording.RmsPerWindow();
    ASSERT_EQ(windows.size(), 25u);
    EXPECT_EQ(windows[9], 0.0);
    EXPECT_GT(windows[10], 0.7);
    EXPECT_LT(windows[20], 0.003);

    ASSERT_TRUE(recording.FirstSoundAfter(0.0));
    EXPECT_NEAR(*recording.FirstSoundAfter(0.0), 0.1, 0.01);
    EXPECT_NEAR(*recording.FirstSoundAfter(0.12), 0.12, 1e-9);  // already sounding
    EXPECT_EQ(recording.FirstSoundAfter(0.16), std::nullopt);   // the hiss is under the threshold
    EXPECT_EQ(recording.FirstSoundAfter(0.0, 0.003, 0.09), std::nullopt);
    EXPECT_EQ(PcmRecording::Read("/no/such/file.raw").Frames(), 0u);
}

}  // namespace
}  // namespace platform::testing
