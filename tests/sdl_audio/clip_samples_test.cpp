#include "platform/devices/sdl_audio/clip_samples.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ClipSamplesTest, ResamplingForAPitchScalesTheLengthAndInterpolatesBetweenFrames) {
    // A ramp, the same on both channels: frame n holds 100 n.
    std::vector<MixSample> ramp;
    for (int frame = 0; frame < 101; ++frame) {
        ramp.push_back(static_cast<MixSample>(100 * frame));
        ramp.push_back(static_cast<MixSample>(100 * frame));
    }
    const ClipSamples clip(ramp);
    const struct {
        float pitch;
        size_t frames;
        MixSample third;  // the value of output frame 3
        MixSample last;   // never read past the clip's end
    } cases[] = {
        {2.0f, 51, 600, 10000},
        {0.5f, 201, 150, 10000},
        {1.5f, 67, 450, 9900},
        {1.0f, 101, 300, 10000},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<ClipSamples> made = Resample(clip, c.pitch);
        EXPECT_EQ(made->Frames(), c.frames) << c.pitch;
        EXPECT_EQ(made->Interleaved()[3 * kMixChannels], c.third) << c.pitch;
        EXPECT_EQ(made->Interleaved()[3 * kMixChannels + 1], c.third) << c.pitch;
        EXPECT_EQ(made->Interleaved().back(), c.last) << c.pitch;
        EXPECT_EQ(made->Chunk()->alen, c.frames * kMixChannels * sizeof(MixSample)) << c.pitch;
    }
}

}  // namespace
}  // namespace platform
