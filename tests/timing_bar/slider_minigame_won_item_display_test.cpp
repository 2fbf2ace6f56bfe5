/*
 * Checks how one row of a won-items list is filled: the picture and the name go through as given,
 * and the amount is shown with an "x" after it. Both tests build a row, assign its parts before
 * the first frame runs, then call Set more than once and read the result back from the widgets
 * themselves. The first gives the row every part, the second only the name label.
 */
#include "timing_bar/slider_minigame_won_item_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/built_in_components.h"
#include "tests/support/scene_harness.h"

namespace {

struct DisplayCase {
    const char* amount;
    const char* shown;
};

TEST(SliderMinigameWonItemDisplayTest, ShowsPictureAmountFollowedByXAndName) {
    const DisplayCase cases[] = {{"3", "3x"}, {"0", "0x"}, {"-3", "-3x"}, {"12", "12x"}};
    platform::testing::SceneHarness harness;
    const platform::Sprite* picture = harness.runtime().GetAssets().AddSprite("topaz");
    platform::GameObject& row = harness.Object("Row");
    auto& display = row.AddComponent<SliderMinigameWonItemDisplay>();
    auto& image = harness.Object("Image", &row).AddComponent<platform::UiImage>();
    auto& amount = harness.Object("Amount", &row).AddComponent<platform::TextLabel>();
    auto& name = harness.Object("Name", &row).AddComponent<platform::TextLabel>();
    display.image = &image;
    display.amountText = &amount;
    display.nameText = &name;
    harness.Frames(1);
    // One row serves all the cases, so each Set has to replace the earlier text: after "3x" the
    // label must read "0x", not "3x0x".
    for (const DisplayCase& given : cases) {
        display.Set(picture, given.amount, "Pink Topaz");
        EXPECT_EQ(amount.Text(), given.shown);
        EXPECT_EQ(image.GetSprite(), picture);
        EXPECT_EQ(name.Text(), "Pink Topaz");
    }
}

TEST(SliderMinigameWonItemDisplayTest, ARowWithoutAPieceFillsTheOthersAndNamesTheMissingPieceOnce) {
    platform::testing::SceneHarness harness;
    platform::GameObject& row = harness.Object("Row");
    auto& display = row.AddComponent<SliderMinigameWonItemDisplay>();
    auto& name = harness.Object("Name", &row).AddComponent<platform::TextLabel>();
    display.nameText = &name;
    harness.Frames(1);
    // Two parts are missing over two calls, so warning on every call would give four entries
    // instead of the two expected.
    display.Set(nullptr, "2", "Trout");
    display.Set(nullptr, "3", "Trout again");
    EXPECT_EQ(name.Text(), "Trout again");
    EXPECT_EQ(
        harness.Warnings(),
        (std::vector<std::string>{
            "SliderMinigameWonItemDisplay on \"Row\" has no image set; the steps that need it are skipped",
            "SliderMinigameWonItemDisplay on \"Row\" has no amountText set; the steps that need it are "
            "skipped"}));
}

}  // namespace
