/*
 * Checks that buttons past the stored "levelAt" value are switched off when the selection runs its
 * first frame. Each test puts a value into the harness's settings, or leaves it out, fills
 * lvlButtons in order, runs one frame and reads IsInteractable back. The settings, the scene index
 * and the button list must be in place before that frame, because later changes have no effect.
 * The table of cases covers the threshold, and the separate test covers missing entries and a
 * button the scene had already locked.
 */
#include "progress/level_selection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/ui/ui_button.h"
#include "tests/support/scene_harness.h"

namespace {

struct SelectionCase {
    const char* name;
    std::optional<int32_t> stored;  // "levelAt", or nothing stored
    int32_t firstSceneIndex;
    std::vector<bool> usable;  // per button, after the first frame
};

class LevelSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(LevelSelectionTest, ButtonsBeyondTheStoredLevelAreDisabledOnTheFirstFrame) {
    const SelectionCase& test = GetParam();
    platform::testing::SceneHarness harness;
    // Leaving the key out is not the same as storing 0: with FirstSceneIndex 1 the former keeps
    // one button usable and the latter none.
    if (test.stored) {
        harness.runtime().GetSettings().SetInt("levelAt", *test.stored);
    }
    auto& selection = harness.Object("LevelSelection").AddComponent<LevelSelection>();
    selection.FirstSceneIndex = test.firstSceneIndex;
    std::vector<platform::UiButton*> buttons;
    for (size_t index = 0; index < test.usable.size(); ++index) {
        buttons.push_back(
            &harness.Object("Level" + std::to_string(index)).AddComponent<platform::UiButton>());
        selection.lvlButtons.emplace_back(buttons.back());
    }
    harness.Frames(1);
    std::vector<bool> usable;
    for (platform::UiButton* button : buttons) {
        usable.push_back(button->IsInteractable());
    }
    EXPECT_EQ(usable, test.usable);
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// A button at position p stays usable while FirstSceneIndex + p is not above the stored level.
// With 3 stored and a first index of 1, positions 0 to 2 give 1, 2 and 3 and stay on, while
// position 3 gives 4 and goes off.
INSTANTIATE_TEST_SUITE_P(
    StoredProgress, LevelSelectionTest,
    ::testing::Values(
        SelectionCase{"NothingStoredOpensTheFirst", std::nullopt, 1, {true, false, false, false, false}},
        SelectionCase{"StoredZero", 0, 1, {false, false, false, false, false}},
        SelectionCase{"StoredThree", 3, 1, {true, true, true, false, false}},
        SelectionCase{"StoredThreeFromSceneZero", 3, 0, {true, true, true, true, false}},
        SelectionCase{"FirstLevelBeyondNothingStored", std::nullopt, 2, {false, false, false}},
        // FirstSceneIndex + position must not wrap round to a small level.
        SelectionCase{"NoWrapAtTheTopOfTheRange", kMax, kMax, {true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelSelectionOnceTest, NeverEnablesSkipsMissingEntriesAndActsOnlyOnItsFirstFrame) {
    platform::testing::SceneHarness harness;
    harness.runtime().GetSettings().SetInt("levelAt", 2);
    auto& selection = harness.Object("LevelSelection").AddComponent<LevelSelection>();
    selection.FirstSceneIndex = 1;
    auto& lockedByScene = harness.Object("Level1").AddComponent<platform::UiButton>();
    lockedByScene.SetInteractable(false);
    auto& second = harness.Object("Level2").AddComponent<platform::UiButton>();
    auto& fourth = harness.Object("Level4").AddComponent<platform::UiButton>();
    // The null entry still takes up position 2, so Level4 counts as 1 + 3 = 4, which is beyond the
    // stored 2.
    selection.lvlButtons = {&lockedByScene, &second, nullptr, &fourth};
    harness.Frames(1);
    EXPECT_FALSE(lockedByScene.IsInteractable()) << "an unlocked level's button is left as the scene made it";
    EXPECT_TRUE(second.IsInteractable());
    EXPECT_FALSE(fourth.IsInteractable()) << "the loop goes on past the missing entry";

    harness.runtime().GetSettings().SetInt("levelAt", 9);
    fourth.SetInteractable(true);
    // With 0 stored, a second pass over the list would disable both buttons, so their staying
    // usable shows there is none.
    harness.runtime().GetSettings().SetInt("levelAt", 0);
    harness.Frames(2);
    EXPECT_TRUE(second.IsInteractable());
    EXPECT_TRUE(fourth.IsInteractable());
}

}  // namespace
