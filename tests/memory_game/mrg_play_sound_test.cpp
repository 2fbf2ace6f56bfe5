/*
 * Checks that a button's script plays its clip through the shared source tagged "Sound", on clicks
 * and, if asked to, on activation. The helper scene is built without running a frame, so a test
 * can change the script's settings before its first activation and before the source is looked up.
 * The recorded plays then tell what was heard and in which way.
 */
#include "memory_game/mrg_play_sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/built_in_components.h"
#include "tests/support/scene_harness.h"

namespace MemoryRepeatGame {
namespace {

using Texts = std::vector<std::string>;

// A button carrying the script, and the shared sound source tagged "Sound".
struct ButtonScene {
    ButtonScene() {
        platform::GameObject& sound = harness.Object("Sound");
        sound.SetTag("Sound");
        speaker = &sound.AddComponent<platform::SoundSource>();
        buttonObject = &harness.Object("Button");
        button = &buttonObject->AddComponent<platform::UiButton>();
        script = &buttonObject->AddComponent<MRGPlaySound>();
        script->sound = harness.runtime().GetAssets().AddSoundClip("pop");
    }

    Texts Sounds() const {
        Texts clips;
        for (const platform::SoundPlay& play : speaker->Plays()) {
            // One-shot plays get a suffix, so "pop once" in an expectation checks the kind of play
            // as well as the clip; a play of another kind would read "pop".
            clips.push_back(play.clip + (play.kind == platform::SoundPlayKind::OneShot ? " once" : ""));
        }
        return clips;
    }

    platform::testing::SceneHarness harness;
    platform::SoundSource* speaker = nullptr;
    platform::GameObject* buttonObject = nullptr;
    platform::UiButton* button = nullptr;
    MRGPlaySound* script = nullptr;
};

TEST(MRGPlaySoundTest, EveryClickOfItsButtonPlaysTheSoundOnceOverWhateverPlays) {
    ButtonScene t;
    t.harness.Frames(1);
    t.button->Click();
    // No frame passes between the clicks, so the second must add a play of its own without waiting
    // for the first.
    t.button->Click();
    EXPECT_EQ(t.Sounds(), (Texts{"pop once", "pop once"}));
}

TEST(MRGPlaySoundTest, PlayOnStartPlaysAtTheFirstActivationAndEveryLaterOne) {
    ButtonScene t;
    t.script->playOnStart = true;
    t.harness.Awaken();  // activated before the sound source is looked up: the sound waits for the lookup
    EXPECT_TRUE(t.Sounds().empty());
    t.harness.Frames(1);
    EXPECT_EQ(t.Sounds(), (Texts{"pop once"}));
    t.buttonObject->SetActive(false);
    // By now the source is known, so the renewed activation plays at once, with no further frame.
    t.buttonObject->SetActive(true);
    EXPECT_EQ(t.Sounds(), (Texts{"pop once", "pop once"}));
}

TEST(MRGPlaySoundTest, AnEmptyTagNoClipOrNoTaggedSourceIsSilent) {
    struct Case {
        const char* name;
        void (*spoil)(ButtonScene&);
    };
    const Case cases[] = {
        {"empty tag", [](ButtonScene& t) { t.script->soundSourceTag.clear(); }},
        {"no clip", [](ButtonScene& t) { t.script->sound = nullptr; }},
        {"no tagged object", [](ButtonScene& t) { t.script->soundSourceTag = "Elsewhere"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonScene test;
        // Spoils the scene before its first frame, so the lookup already meets the emptied or
        // changed tag.
        c.spoil(test);
        test.harness.Frames(1);
        // Tries both ways in, the direct call and the click, since neither may play or warn.
        test.script->PlaySound();
        test.button->Click();
        EXPECT_TRUE(test.Sounds().empty());
        EXPECT_TRUE(test.harness.Warnings().empty());
    }
}

}  // namespace
}  // namespace MemoryRepeatGame
