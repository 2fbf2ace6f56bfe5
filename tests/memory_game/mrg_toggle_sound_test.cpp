/*
 * Checks a toggle that switches the shared source between silence and full volume, shows the state
 * as the opacity of its image and keeps the volume in the settings. BuildScene makes the objects
 * and wakes them, at which point a stored volume is applied to the source or, if there is none,
 * the source's own is stored. Values meant to be found at start therefore have to be set before
 * BuildScene. Restart stands for a new run: the settings outlast it, while the scene has to be
 * built again.
 */
#include "memory_game/mrg_toggle_sound.h"

#include <gtest/gtest.h>

#include "platform/ui/built_in_components.h"
#include "tests/support/scene_harness.h"

namespace MemoryRepeatGame::Types {
namespace {

class MRGToggleSoundTest : public ::testing::Test {
protected:
    enum class Order { SoundFirst, ToggleFirst };
    // The sound source tagged "Sound" and the toggle button with its image, as one run of the game makes,
    // in either order of the scene file.
    void BuildScene(float sourceVolume = 1.0f, Order order = Order::SoundFirst) {
        platform::Runtime& runtime = harness.runtime();
        auto makeSound = [&] {
            platform::GameObject& sound = runtime.CreateObject("Sound");
            sound.SetTag("Sound");
            speaker = &sound.AddComponent<platform::SoundSource>();
            speaker->SetVolume(sourceVolume);
        };
        if (order == Order::SoundFirst) {
            makeSound();
        }
        platform::GameObject& button = runtime.CreateObject("SoundToggle");
        image = &button.AddComponent<platform::UiImage>();
        // The alpha of 0.8 is neither the 1.0 of "on" nor the 0.5 of "off", so the tests can tell
        // that the toggle sets it while the other channels stay as they are.
        image->SetMaterialColor({0.2f, 0.4f, 0.6f, 0.8f});
        toggle = &button.AddComponent<MRGToggleSound>();
        if (order == Order::ToggleFirst) {
            makeSound();
        }
        // Waking comes after both objects exist, so the order changes only which was created
        // first, not whether the source is there.
        harness.Awaken();
    }
    // The fallback of -1 is no volume the tests use, so a missing entry cannot pass for a stored
    // one.
    float Stored() { return harness.runtime().GetSettings().GetFloat("SoundVolume", -1.0f); }

    platform::testing::SceneHarness harness;
    platform::SoundSource* speaker = nullptr;
    platform::UiImage* image = nullptr;
    MRGToggleSound* toggle = nullptr;
};

TEST_F(MRGToggleSoundTest, TogglingSwitchesVolumeAndOpacityAndStoresTheVolume) {
    BuildScene();
    EXPECT_EQ(Stored(), 1.0f);  // nothing stored: the source's volume is kept and stored
    EXPECT_EQ(image->GetColor(), (platform::Color{0.2f, 0.4f, 0.6f, 1.0f}));

    toggle->ToggleSound();
    EXPECT_EQ(speaker->Volume(), 0.0f);
    EXPECT_EQ(image->GetColor(), (platform::Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(Stored(), 0.0f);

    toggle->ToggleSound();
    EXPECT_EQ(speaker->Volume(), 1.0f);
    EXPECT_EQ(image->GetColor().a, 1.0f);
    EXPECT_EQ(Stored(), 1.0f);

    toggle->StartSound();
    EXPECT_FALSE(speaker->IsPlaying());  // the source has no clip of its own
    speaker->SetClip(harness.runtime().GetAssets().AddSoundClip("music"));
    toggle->StartSound();
    EXPECT_TRUE(speaker->IsPlaying());
}

TEST_F(MRGToggleSoundTest, WithNothingStoredTheSourcesOwnVolumeIsKeptAndStored) {
    BuildScene(0.7f);
    EXPECT_EQ(Stored(), 0.7f);
    EXPECT_EQ(speaker->Volume(), 0.7f);
    // Only a volume of exactly 1 counts as on, so 0.7 is audible yet shown at half opacity, and
    // the toggle below raises it to 1 instead of muting it.
    EXPECT_EQ(image->GetColor().a, 0.5f);  // not the "on" volume
    toggle->ToggleSound();
    EXPECT_EQ(speaker->Volume(), 1.0f);
    EXPECT_EQ(Stored(), 1.0f);
}

TEST_F(MRGToggleSoundTest, TheStoredVolumeIsBackInTheNextRun) {
    BuildScene();
    toggle->ToggleSound();
    harness.Restart();
    // Builds the source at volume 1 again, so the silence found next can only come from the
    // settings.
    BuildScene();
    EXPECT_EQ(speaker->Volume(), 0.0f);
    EXPECT_EQ(image->GetColor().a, 0.5f);
    toggle->ToggleSound();
    EXPECT_EQ(speaker->Volume(), 1.0f);
}

TEST_F(MRGToggleSoundTest, AStoredMuteReachesTheSoundObjectWrittenAfterTheToggle) {
    harness.runtime().GetSettings().SetFloat("SoundVolume", 0.0f);
    // The toggle is created first here, so a lookup made during its creation would miss the source
    // and leave it at volume 1.
    BuildScene(1.0f, Order::ToggleFirst);
    EXPECT_EQ(speaker->Volume(), 0.0f);
    EXPECT_EQ(image->GetColor().a, 0.5f);
}

TEST_F(MRGToggleSoundTest, AStoredVolumeOtherThanOnShowsAsOffAndTheNextToggleTurnsItOn) {
    // One value near silence and one near full volume: both show as off, so the state is not
    // rounded to the closer end.
    for (float stored : {0.3f, 0.9f}) {
        SCOPED_TRACE(stored);
        harness.Restart();
        // Written after the restart and before the scene is built; in the second pass it also
        // replaces the 1.0 that the first pass left in the settings.
        harness.runtime().GetSettings().SetFloat("SoundVolume", stored);
        BuildScene();
        EXPECT_EQ(speaker->Volume(), stored);
        EXPECT_EQ(image->GetColor().a, 0.5f);
        toggle->ToggleSound();
        EXPECT_EQ(speaker->Volume(), 1.0f);
        EXPECT_EQ(image->GetColor().a, 1.0f);
        EXPECT_EQ(Stored(), 1.0f);
    }
}

TEST_F(MRGToggleSoundTest, WithoutASoundObjectTheStateIsStillStoredAndShown) {
    platform::GameObject& button = harness.Object("SoundToggle");
    image = &button.AddComponent<platform::UiImage>();
    toggle = &button.AddComponent<MRGToggleSound>();
    harness.Awaken();
    // With no source to take a volume from, the toggle starts as on and stores 1, so the first
    // toggle goes to 0.
    EXPECT_EQ(Stored(), 1.0f);
    toggle->ToggleSound();
    EXPECT_EQ(Stored(), 0.0f);
    EXPECT_EQ(image->GetColor().a, 0.5f);
}

}  // namespace
}  // namespace MemoryRepeatGame::Types
