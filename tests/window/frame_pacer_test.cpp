#include "platform/devices/sdl/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// A frame loop on a simulated clock: each frame asks the pacer, sleeps what it says (waking `oversleep`
// late, as a real sleep does), begins, and takes `work` seconds, or `stall` at frame `stalledFrame`.
// Gives when each frame began.
struct Loop {
    double work = 0.004;
    double oversleep = 0.0;
    int stalledFrame = -1;
    double stall = 0.0;

    std::vector<double> Starts(FramePacer& pacer, int frames, double start = 100.0) const {
        std::vector<double> starts;
        double now = start;
        for (int frame = 0; frame < frames; ++frame) {
            const double wait = pacer.WaitBefore(now);
            EXPECT_GE(wait, 0.0);
            EXPECT_LE(wait, pacer.PeriodSeconds());
            if (wait > 0.0) {
                now += wait + oversleep;
            }
            starts.push_back(now);
            now += frame == stalledFrame ? stall : work;
        }
        return starts;
    }
};

constexpr double kPeriod = 1.0 / 64.0;  // exact in binary, so the grid is exact too

TEST(FramePacerTest, FramesBeginOnAGridOfPeriodsAndLateWakingsDoNotAddUp) {
    struct Case {
        const char* what;
        Loop loop;
    };
    const Case cases[] = {
        {"no work at all", {0.0, 0.0}},
        {"a short frame", {0.004, 0.0}},
        {"sleeps that wake 1 ms late", {0.004, 0.001}},
        {"frames of almost a period", {kPeriod * 0.9, 0.0005}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        FramePacer pacer(kPeriod);
        const std::vector<double> starts = entry.loop.Starts(pacer, 1000);
        EXPECT_EQ(starts.front(), 100.0) << "the first frame begins at once";
        // Frame k begins at its grid point, late by one oversleep at most: never a drift of k of them.
        for (size_t frame = 1; frame < starts.size(); ++frame) {
            const double grid = 100.0 + static_cast<double>(frame) * kPeriod;
            ASSERT_GE(starts[frame], grid - 1e-9) << "frame " << frame;
            ASSERT_LE(starts[frame], grid + entry.loop.oversleep + 1e-9) << "frame " << frame;
        }
    }
}

TEST(FramePacerTest, AfterAStallTheNextFramesAreStillAPeriodApart) {
    for (const double stall : {kPeriod * 3.0, 0.5, 30.0}) {
        SCOPED_TRACE(stall);
        Loop loop;
        loop.stalledFrame = 10;
        loop.stall = stall;
        FramePacer pacer(kPeriod);
        const std::vector<double> starts = loop.Starts(pacer, 40);
        // The frame after the stall begins at once, and from there the grid starts again: no run of
        // frames without a wait to make up the lost time.
        EXPECT_DOUBLE_EQ(starts[11], starts[10] + stall);
        for (size_t frame = 12; frame < starts.size(); ++frame) {
            EXPECT_DOUBLE_EQ(starts[frame] - starts[frame - 1], kPeriod) << "frame " << frame;
        }
    }
}

TEST(FramePacerTest, ALateFrameWithinTheCatchUpKeepsTheGridAndAClockThatJumpsBackWaitsAPeriod) {
    // A fixed-step replay keeps to real time through a hiccup of up to its catch-up: the frames after a
    // hiccup of three periods begin at once until the grid is reached again.
    Loop loop;
    loop.stalledFrame = 5;
    loop.stall = kPeriod * 3.0;
    FramePacer replay(kPeriod, 0.1);
    const std::vector<double> starts = loop.Starts(replay, 20);
    for (size_t frame = 9; frame < starts.size(); ++frame) {
        EXPECT_DOUBLE_EQ(starts[frame], 100.0 + static_cast<double>(frame) * kPeriod) << "frame " << frame;
    }

    FramePacer pacer(kPeriod);
    EXPECT_EQ(pacer.WaitBefore(100.0), 0.0);
    EXPECT_EQ(pacer.WaitBefore(50.0), 0.0);
    EXPECT_DOUBLE_EQ(pacer.WaitBefore(50.0), kPeriod);
}

}  // namespace
}  // namespace platform
