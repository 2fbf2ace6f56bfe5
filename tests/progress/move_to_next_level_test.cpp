/*
 * Checks how OnNextSceneSave raises the stored "levelAt" value to the index of the following
 * scene. Each registered scene creates its own MoveToNextLevel when it loads and points the
 * fixture's level at it, so level may be used only after a load. A test loads a scene, runs a
 * frame so that nextSceneLoad is worked out, saves, and reads the settings through Stored.
 */
#include "progress/move_to_next_level.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/scene_harness.h"

namespace {

// A game of seven scenes; the level under test is scene 5.
class MoveToNextLevelTest : public ::testing::Test {
protected:
    MoveToNextLevelTest() { AddScenes(); }

    void AddScenes() {
        for (int index = 0; index < 7; ++index) {
            harness.runtime().AddScene("Scene" + std::to_string(index), [this](platform::Runtime& runtime) {
                level = &runtime.CreateObject("Flow").AddComponent<MoveToNextLevel>();
            });
        }
    }
    std::optional<int32_t> Stored() {
        platform::StoredSettings& settings = harness.runtime().GetSettings();
        // HasKey tells a missing key from a stored 0, so a test can assert that nothing was
        // written.
        return settings.HasKey("levelAt") ? std::optional<int32_t>(settings.GetInt("levelAt")) : std::nullopt;
    }

    platform::testing::SceneHarness harness;
    MoveToNextLevel* level = nullptr;
};

TEST_F(MoveToNextLevelTest, RaisesTheStoredLevelToTheNextSceneAndNeverLowersIt) {
    struct Case {
        std::optional<int32_t> before;
        int32_t after;
    };
    for (const Case& test : {Case{std::nullopt, 6}, Case{4, 6}, Case{6, 6}, Case{9, 9}}) {
        SCOPED_TRACE(test.after);
        if (test.before) {
            harness.runtime().GetSettings().SetInt("levelAt", *test.before);
        } else {
            // All cases share one harness, so a case with nothing stored has to remove what an
            // earlier one may have left.
            harness.runtime().GetSettings().DeleteKey("levelAt");
        }
        ASSERT_TRUE(harness.LoadSceneNow("Scene5"));
        harness.Frames(1);
        EXPECT_EQ(level->nextSceneLoad, 6);
        level->OnNextSceneSave();
        // The repeated call must change nothing, since 6 is not above the 6 just stored.
        level->OnNextSceneSave();
        EXPECT_EQ(Stored(), test.after);
    }
}

// With nothing stored the comparison is against 0, so even the first scene's level 1 is stored.
TEST_F(MoveToNextLevelTest, WithNothingStoredTheFirstSceneStoresItsNextLevel) {
    ASSERT_TRUE(harness.LoadSceneNow("Scene0"));
    harness.Frames(1);
    ASSERT_EQ(level->nextSceneLoad, 1);
    level->OnNextSceneSave();
    EXPECT_EQ(Stored(), 1);
}

TEST_F(MoveToNextLevelTest, TheRaisedLevelIsKeptForTheNextRunAndAnEarlierLevelLeavesIt) {
    ASSERT_TRUE(harness.LoadSceneNow("Scene5"));
    harness.Frames(1);
    level->OnNextSceneSave();

    harness.Restart();
    AddScenes();
    // Scene2 would store 3, which is below the 6 kept across the restart.
    ASSERT_TRUE(harness.LoadSceneNow("Scene2"));
    harness.Frames(1);
    level->OnNextSceneSave();
    EXPECT_EQ(Stored(), 6);
}

TEST_F(MoveToNextLevelTest, BeforeItsFirstFrameItComparesTheSceneSetValueAndStoresNothing) {
    ASSERT_TRUE(harness.LoadSceneNow("Scene5"));
    level->OnNextSceneSave();  // nextSceneLoad is still the scene's 0
    // The unset 0 is not above the 0 that a missing key counts as, so no key is written.
    EXPECT_EQ(Stored(), std::nullopt);
}

}  // namespace
