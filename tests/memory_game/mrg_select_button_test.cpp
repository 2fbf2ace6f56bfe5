/*
 * Shows a hidden screen and follows where the event system's focus goes: to the screen's button,
 * back to what was selected before, or to the button again after being cleared. The scene selects
 * another object before the screen is shown, since that is the selection the script has to
 * remember.
 */
#include "memory_game/mrg_select_button.h"

#include <gtest/gtest.h>

#include "tests/support/scene_harness.h"

namespace MemoryRepeatGame {
namespace {

struct ScreenScene {
    ScreenScene() {
        previous = &harness.Object("GameButton");
        screen = &harness.Object("PauseScreen");
        resume = &harness.Object("Resume", screen);
        // Hidden before the script is added, so the setup frame does not count as showing the
        // screen; the test's SetActive(true) is the first time.
        screen->SetActive(false);
        select = &screen->AddComponent<MRGSelectButton>();
        select->selectedButton = resume;
        harness.Frames(1);
        events().SetSelectedObject(previous);
    }
    platform::EventSystem& events() { return harness.runtime().GetEventSystem(); }

    platform::testing::SceneHarness harness;
    platform::GameObject* previous = nullptr;
    platform::GameObject* screen = nullptr;
    platform::GameObject* resume = nullptr;
    MRGSelectButton* select = nullptr;
};

TEST(MRGSelectButtonTest, ShowingTheScreenSelectsItsButtonAndRevertGivesTheFocusBack) {
    ScreenScene scene;
    scene.screen->SetActive(true);
    EXPECT_EQ(scene.events().SelectedObject(), scene.resume);
    scene.select->RevertSelection();
    EXPECT_EQ(scene.events().SelectedObject(), scene.previous);
    scene.select->RevertSelection();  // as often as asked
    EXPECT_EQ(scene.events().SelectedObject(), scene.previous);

    // Without forceSelect a cleared selection stays clear.
    scene.events().SetSelectedObject(nullptr);
    // With forceSelect one frame is enough to take the focus back, so two frames without it show
    // that nothing is merely late.
    scene.harness.Frames(2);
    EXPECT_EQ(scene.events().SelectedObject(), nullptr);
}

TEST(MRGSelectButtonTest, ForceSelectTakesTheFocusBackTheFrameAfterItWasCleared) {
    ScreenScene scene;
    scene.select->forceSelect = true;
    scene.screen->SetActive(true);
    scene.events().SetSelectedObject(nullptr);  // a click on empty space
    scene.harness.Frames(1);
    EXPECT_EQ(scene.events().SelectedObject(), scene.resume);
    scene.events().SetSelectedObject(scene.previous);  // another selection is left alone
    scene.harness.Frames(1);
    EXPECT_EQ(scene.events().SelectedObject(), scene.previous);
}

}  // namespace
}  // namespace MemoryRepeatGame
