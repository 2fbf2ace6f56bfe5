/*
 * Checks that a click on the button component replaces the running scene with the one named in
 * sceneName, and that a name with no scene behind it leaves everything standing. The fixture
 * registers both scenes and loads the one that builds the button. Each test then sets the name,
 * clicks, and runs one frame before it looks at the outcome.
 */
#include "progress/back_to_main_menu.h"

#include <gtest/gtest.h>

#include "tests/support/scene_harness.h"

namespace {

class BackToMainMenuTest : public ::testing::Test {
protected:
    BackToMainMenuTest() {
        harness.runtime().AddScene("PimoStartMenu", {});
        harness.runtime().AddScene("Level1", [this](platform::Runtime& runtime) {
            button = &runtime.CreateObject("BackButton").AddComponent<BackToMainMenu>();
        });
        harness.LoadSceneNow("Level1");
        harness.Frames(1);
    }

    platform::testing::SceneHarness harness;
    BackToMainMenu* button = nullptr;
};

TEST_F(BackToMainMenuTest, LoadsTheNamedSceneInPlaceOfTheCurrentOne) {
    button->sceneName = "PimoStartMenu";
    button->OnButtonClick();
    harness.Frames(1);
    EXPECT_EQ(harness.runtime().GetActiveSceneName(), "PimoStartMenu");
    // The button belonged to Level1, so its absence shows that the old scene was taken down; the
    // button pointer must not be used from here on.
    EXPECT_EQ(harness.runtime().FindObject("BackButton"), nullptr);
}

TEST_F(BackToMainMenuTest, AnEmptyOrUnknownNameLoadsNothing) {
    for (const char* name : {"", "NoSuchScene"}) {
        button->sceneName = name;
        button->OnButtonClick();
        harness.Frames(1);
        EXPECT_EQ(harness.runtime().GetActiveSceneName(), "Level1");
        EXPECT_NE(harness.runtime().FindObject("BackButton"), nullptr);
    }
}

}  // namespace
