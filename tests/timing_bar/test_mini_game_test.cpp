/*
 * Exercises the starter that launches a cooking minigame, from its start call to the logged win.
 * The first test wires a picture library, a minigame panel and the starter together, plays one
 * winning press and then checks the result row, the log and the subscriber count. The second
 * leaves the minigame reference empty and expects a single warning.
 */
#include "timing_bar/test_mini_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scene_harness.h"
#include "tests/timing_bar/minigame_panel.h"
#include "timing_bar/item_pictures_library.h"

namespace {

using timing_bar_testing::MinigamePanel;
using timing_bar_testing::SetField;

TEST(TestMiniGameTest, StartsCookingWithTheStrawberryLogsTheWinAndUnsubscribes) {
    platform::testing::SceneHarness harness;
    platform::ValueList pictures;
    for (int index = 0; index < 5; ++index) {
        // The names run from picture 0 to picture 4; the result row is expected to show the last,
        // so the list needs all five.
        pictures.emplace_back(harness.runtime().GetAssets().AddSprite("picture " + std::to_string(index)));
    }
    SetField(harness.Object("Library").AddComponent<ItemPicturesLibrary>(), "sprites",
             platform::Value(pictures));
    MinigamePanel panel(harness);
    SetField(panel.minigame, "ShowResultScreen", true);
    auto& starter = harness.Object("Starter").AddComponent<TestMiniGame>();
    SetField(starter, "CookingMinigame", &panel.minigame);
    harness.Frames(1);

    starter.StartCookingMinigame();
    // The starter listens to the win event only until the win: the count is checked again below
    // and has to be back at zero.
    EXPECT_EQ(panel.minigame.OnMinigameItemsWin().Count(), 1u);
    panel.StillFrame(0.0f);
    panel.PressAt(50.0f);  // a hit ends it
    panel.StillFrame(50.0f);
    EXPECT_EQ(panel.RowTexts(), std::vector<std::string>{"1x Hot Strawberry"});
    EXPECT_EQ(panel.rewardDisplay.Child(0)->GetComponent<SliderMinigameWonItemDisplay>()->image->GetSprite(),
              harness.runtime().GetAssets().FindSprite("picture 4"));
    EXPECT_TRUE(harness.log().Contains(platform::LogLevel::Info, "You won: 1 items"));
    EXPECT_EQ(panel.minigame.OnMinigameItemsWin().Count(), 0u);
    EXPECT_TRUE(harness.Warnings().empty());
}

TEST(TestMiniGameTest, WithoutItsMinigameItReportsOnceAndStartsNothing) {
    platform::testing::SceneHarness harness;
    auto& starter = harness.Object("Starter").AddComponent<TestMiniGame>();
    harness.Frames(1);
    starter.StartCookingMinigame();
    // The second call would add a second warning if the report were not limited to one.
    starter.StartCookingMinigame();
    EXPECT_EQ(
        harness.Warnings(),
        std::vector<std::string>{
            "TestMiniGame on \"Starter\" has no CookingMinigame set; the steps that need it are skipped"});
}

}  // namespace
