#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/play/play_command.h"

namespace pimo {
namespace {

const std::filesystem::path kTour =
    std::filesystem::path(std::getenv("PIMO_SOURCE_DIR") != nullptr ? std::getenv("PIMO_SOURCE_DIR")
                                                                    : PIMO_SOURCE_FALLBACK) /
    "games/tour";

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Xvfb's display gives no vsync and tells no refresh rate: free play there must still hold itself to 60
// frames a second, sleeping between frames, and not draw as fast as the renderer can (some 500 frames a
// second on three cores). Measured over a few seconds, with room for a busy machine below the rate, and
// little above it.
TEST(PlayPacingTest, FreePlayWithoutVsyncKeepsToSixtyFramesASecondAndSleeps) {
    using Clock = std::chrono::steady_clock;
    constexpr double kMeasuredSeconds = 3.0;
    PlayOptions options;
    options.gameFile = kTour;
    options.windowWidth = 270;
    options.windowHeight = 480;
    options.settingsFile = std::filesystem::path(::testing::TempDir()) / "pimo-play-pacing-settings.json";
    Clock::time_point begun;
    double cpuBegun = 0.0;
    uint64_t framesMeasured = 0;
    double secondsMeasured = 0.0;
    double cpuMeasured = 0.0;
    // Counted from the tenth frame, once the window and the first scene are up.
    options.beforeFrame = [&](uint64_t frame) {
        if (frame == 10) {
            begun = Clock::now();
            cpuBegun = CpuSeconds();
            return;
        }
        if (frame < 10 || framesMeasured > 0) {
            return;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - begun).count();
        if (seconds >= kMeasuredSeconds) {
            framesMeasured = frame - 10;
            secondsMeasured = seconds;
            cpuMeasured = CpuSeconds() - cpuBegun;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    std::ostringstream played;
    std::ostringstream problems;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int result = PlayGame(options, played, problems);
    unsetenv("SDL_AUDIODRIVER");
    if (result == 4) {
        GTEST_SKIP() << problems.str();
    }
    ASSERT_EQ(result, 0) << problems.str();
    ASSERT_GT(framesMeasured, 0u) << played.str();
    const double framesPerSecond = static_cast<double>(framesMeasured) / secondsMeasured;
    EXPECT_LT(framesPerSecond, 63.0);
    EXPECT_GT(framesPerSecond, 40.0);
    EXPECT_LT(cpuMeasured / secondsMeasured, 1.0)
        << "cores busy at " << framesPerSecond << " frames a second";
    std::filesystem::remove(options.settingsFile);
}

}  // namespace
}  // namespace pimo
