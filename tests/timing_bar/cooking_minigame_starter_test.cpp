/*
 * Checks the script that starts a cooking or a fishing minigame, using two complete panels in one
 * runtime. Starting one must leave the other idle, offer no rewards and add no listener, which
 * shows as an empty result list and a warning about missing receivers. With neither minigame set,
 * both starts must pass without a trace in the log.
 */
#include "timing_bar/cooking_minigame_starter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scene_harness.h"
#include "tests/timing_bar/minigame_panel.h"

namespace {

using timing_bar_testing::MinigamePanel;
using timing_bar_testing::ReadState;
using timing_bar_testing::SetField;

TEST(CookingMinigameStarterTest, StartsWithAnEmptyListAndListensToNothing) {
    platform::testing::SceneHarness harness;
    MinigamePanel cooking(harness, "Cooking");
    MinigamePanel fishing(harness, "Fishing");
    for (MinigamePanel* panel : {&cooking, &fishing}) {
        SetField(panel->minigame, "ShowResultScreen", true);
    }
    auto& starter = harness.Object("Starter").AddComponent<CookingMinigameStarter>();
    // The differing capitals are the declared field names; SetField fails the test on a name the
    // script does not declare.
    SetField(starter, "cookingMinigame", &cooking.minigame);
    SetField(starter, "FishingMinigame", &fishing.minigame);
    harness.Frames(1);

    starter.StartCookingMinigame();
    EXPECT_TRUE(ReadState<bool>(cooking.minigame, "isMinigameRunning"));
    EXPECT_FALSE(ReadState<bool>(fishing.minigame, "isMinigameRunning"));
    // The list is asked of the runtime, not of a panel, and must exist after a start even though
    // it is empty.
    EXPECT_TRUE(SliderMinigame::PossibleRewards(harness.runtime())->empty());
    EXPECT_EQ(cooking.minigame.OnMinigameItemsWin().Count(), 0u);
    cooking.StillFrame(0.0f);
    cooking.PressAt(50.0f);
    cooking.StillFrame(50.0f);
    EXPECT_TRUE(cooking.RowTexts().empty());
    // Comparing the whole list also shows that nothing else has warned up to here.
    EXPECT_EQ(harness.Warnings(),
              std::vector<std::string>{"No receivers for Slider minigame rewards! Consider registering to "
                                       "'SliderMinigame.OnItemsWin' event to receive and handle rewards"});

    starter.StartFishingMinigame();
    EXPECT_TRUE(ReadState<bool>(fishing.minigame, "isMinigameRunning"));
}

TEST(CookingMinigameStarterTest, DoesNothingWithoutItsMinigame) {
    platform::testing::SceneHarness harness;
    auto& starter = harness.Object("Starter").AddComponent<CookingMinigameStarter>();
    harness.Frames(1);
    starter.StartCookingMinigame();
    starter.StartFishingMinigame();
    harness.Frames(1);
    // Looks at the log's lines of every level, so an info line would fail this as well as a
    // warning.
    EXPECT_TRUE(harness.log().Lines().empty());
}

}  // namespace
