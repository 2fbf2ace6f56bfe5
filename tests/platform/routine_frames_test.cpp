#include "platform/scripts/routine_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include "tests/support/scene_harness.h"

namespace platform {
namespace {

// Routines that fill their own frame with a pattern and find it again after some frames, in frames of
// several sizes: one that shares its place with another, or runs past its chunk, is found out.
class Keeper : public Script {
    PIMO_COMPONENT(Keeper)
    static void Declare(Declaration<Keeper>&) {}

public:
    int intact = 0;
    int broken = 0;

    template <std::size_t Bytes>
    Routine Hold(unsigned char seed, int frames) {
        std::array<unsigned char, Bytes> bytes;
        bytes.fill(seed);
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame{};
        }
        const bool kept =
            std::all_of(bytes.begin(), bytes.end(), [seed](unsigned char b) { return b == seed; });
        (kept ? intact : broken) += 1;
    }

    // Frames of 16-byte classes that do not divide a chunk, a large class, and one too big for any.
    void StartMixed(int each, int frames) {
        for (int i = 0; i < each; ++i) {
            const auto seed = static_cast<unsigned char>(i);
            StartRoutine(Hold<8>(seed, frames));
            StartRoutine(Hold<40>(seed, frames));
            StartRoutine(Hold<200>(seed, frames));
            StartRoutine(Hold<1500>(seed, frames));
        }
    }
};

constexpr std::size_t kTooBig = RoutineFramePool::kLargestClass * 2;

TEST(RoutineFramesTest, FramesOfEverySizeKeepTheirBytesAndComeBackForTheNextRoutines) {
    testing::SceneHarness harness;
    Keeper& keeper = harness.Object("keeper").AddComponent<Keeper>();
    harness.Frames(1);
    RoutineFramePool& pool = harness.runtime().PerRun<RoutineFramePool>();

    keeper.StartMixed(300, 2);
    keeper.StartRoutine(keeper.Hold<kTooBig>(7, 2));
    EXPECT_EQ(pool.FramesOut(), 1200u);  // the one too big for any class is not the pool's
    const std::size_t chunks = pool.ChunkCount();
    harness.Frames(3);
    EXPECT_EQ(keeper.intact, 1201);
    EXPECT_EQ(keeper.broken, 0);
    EXPECT_EQ(pool.FramesOut(), 0u);

    keeper.StartMixed(300, 1);
    harness.Frames(2);
    EXPECT_EQ(keeper.intact, 2401);
    EXPECT_EQ(pool.ChunkCount(), chunks);  // the freed frames served the second round
}

TEST(RoutineFramesTest, ANewRunHasAFreshPoolAndAFrameKeptPastItsRunIsFreedSafely) {
    testing::SceneHarness harness;
    Keeper& first = harness.Object("keeper").AddComponent<Keeper>();
    harness.Frames(1);
    first.StartMixed(10, 100);  // still running when the run ends
    std::optional<Routine> kept(first.Hold<40>(1, 1));
    EXPECT_EQ(harness.runtime().PerRun<RoutineFramePool>().FramesOut(), 41u);

    harness.Restart();
    RoutineFramePool& pool = harness.runtime().PerRun<RoutineFramePool>();
    EXPECT_EQ(pool.FramesOut(), 0u);
    EXPECT_EQ(pool.ChunkCount(), 0u);
    Keeper& second = harness.Object("keeper").AddComponent<Keeper>();
    harness.Frames(1);
    second.StartMixed(10, 1);
    kept.reset();  // its pool went with the first run
    harness.Frames(2);
    EXPECT_EQ(second.intact, 40);
    EXPECT_EQ(second.broken, 0);
    EXPECT_EQ(pool.FramesOut(), 0u);
}

}  // namespace
}  // namespace platform
