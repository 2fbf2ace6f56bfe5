/*
 * Checks that ExitGame passes a quit request on to both device and runtime.
 */
#include "progress/exit_script.h"

#include <gtest/gtest.h>

#include "tests/support/scene_harness.h"

namespace {

TEST(ExitScriptTest, ExitGameAsksTheApplicationToQuit) {
    platform::testing::SceneHarness harness;
    auto& exit = harness.Object("QuitButton").AddComponent<Exit_script>();
    harness.Frames(1);
    // Rules out an earlier request, so the later true comes from ExitGame.
    ASSERT_FALSE(harness.device().QuitAsked());
    exit.ExitGame();
    EXPECT_TRUE(harness.device().QuitAsked());
    EXPECT_TRUE(harness.runtime().QuitRequested());
}

}  // namespace
