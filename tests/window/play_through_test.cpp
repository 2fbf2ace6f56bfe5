#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "tests/window/demo_levels.h"

namespace pimo::testing {
namespace {

// From no stored progress, a child who only sees the screen wins every level in order, each opening
// the next.
TEST(PlayThroughTest, AChildWinsEveryLevelInOrderFromTheStartMenu) {
    // A level that waits for its content stops the run there: the levels after it cannot open.
    size_t playable = 0;
    while (playable < DemoLevels().size() && !Waits(DemoLevels()[playable])) {
        ++playable;
    }
    const ScreenPlayer::Result result =
        ScreenPlayer::Run(DemoGameFile(), ChildRun(21), [playable](ScreenPlayer& player) {
            for (size_t number = 1; number <= playable; ++number) {
                PlayLevel(player, number);
            }
        });
    if (!result.windowOpened) {
        GTEST_SKIP() << result.failure;
    }
    EXPECT_EQ(result.failure, "") << "the run's last lines:\n" << result.TranscriptEnd();
    if (playable < DemoLevels().size()) {
        std::cout << "played up to level " << playable << "; " << DemoLevels()[playable].scene
                  << " waits for " << DemoLevels()[playable].waitsFor << "\n";
    }
}

// Each level alone, from the menu with the levels before it won, played with a finger: so a level that
// plays is held to it while another still waits, and touch takes the same path as on a phone.
class PlayThroughLevelTest : public ::testing::TestWithParam<size_t> {};

TEST_P(PlayThroughLevelTest, AChildWinsItFromTheMenuAndTheNextLevelOpens) {
    const size_t number = GetParam();
    const Level& level = DemoLevels()[number - 1];
    if (Waits(level)) {
        GTEST_SKIP() << level.scene << " waits for " << level.waitsFor;
    }
    ScreenRunOptions options = ChildRun(100 + number);
    options.hands.fingers = true;  // as on a phone; the whole run in order plays with the mouse
    options.saved["levelAt"] = static_cast<int32_t>(number);
    const ScreenPlayer::Result result = ScreenPlayer::Run(
        DemoGameFile(), options, [number](ScreenPlayer& player) { PlayLevel(player, number); });
    if (!result.windowOpened) {
        GTEST_SKIP() << result.failure;
    }
    EXPECT_EQ(result.failure, "") << "the run's last lines:\n" << result.TranscriptEnd();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, PlayThroughLevelTest, ::testing::Range<size_t>(1, 10),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(DemoLevels()[info.param - 1].scene);
                         });

}  // namespace
}  // namespace pimo::testing
