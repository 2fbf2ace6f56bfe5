#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "memory_game/mrg_game_controller.h"
#include "memory_game/mrg_play_sound.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/built_in_components.h"
#include "tests/support/scene_harness.h"

namespace MemoryRepeatGame::testing {

// A memory-game scene as an author would build it: a pad of buttons under "ButtonsHolder" (each with its
// click list calling PressButton with itself, a state machine, a button sound and a "HintImage" child),
// the timer display, the bonus label, the cursor, the round caption, the four screens and the shared sound
// source tagged "Sound". Tests change the controller's settings or leave pieces out, then call Start().
class MemoryGameScene {
public:
    struct Pieces {
        int buttons = 4;
        bool timerDisplay = true;
        bool cursor = true;
        bool screens = true;
    };

    explicit MemoryGameScene(float frameSeconds = 0.1f) : MemoryGameScene(Pieces{}, frameSeconds) {}
    explicit MemoryGameScene(Pieces pieces, float frameSeconds = 0.1f) : harness(frameSeconds) {
        platform::Runtime& runtime = harness.runtime();
        platform::Assets& assets = runtime.GetAssets();
        runtime.GetRandom().Seed(20240611);

        platform::GameObject& sound = harness.Object("Sound");
        sound.SetTag("Sound");
        speaker = &sound.AddComponent<platform::SoundSource>();

        platform::GameObject& caption = harness.Object("RoundsText");
        roundsText = &caption.AddComponent<platform::TextLabel>();

        holder = &harness.Object("ButtonsHolder");
        for (int index = 0; index < pieces.buttons; ++index) {
            platform::GameObject& pad = harness.Object("Pad" + std::to_string(index), holder);
            auto& button = pad.AddComponent<platform::UiButton>();
            pad.AddComponent<platform::StateMachine>();
            pad.AddComponent<platform::AnimationController>();
            pad.AddComponent<platform::UiRectangle>();
            pad.SetLocalPosition({100.0f * static_cast<float>(index), 50.0f, 0.0f});
            auto& buttonSound = pad.AddComponent<MRGPlaySound>();
            buttonSound.sound = assets.AddSoundClip("note" + std::to_string(index));
            harness.Object("HintImage", &pad);
            pads.push_back(&button);
        }

        if (pieces.timerDisplay) {
            platform::GameObject& icon = harness.Object("TimerIcon");
            timerClip = &icon.AddComponent<platform::AnimationClipPlayer>();
            timerBar = &harness.Object("Bar", &icon).AddComponent<platform::UiImage>();
            timerText = &harness.Object("Text", &icon).AddComponent<platform::TextLabel>();
            platform::GameObject& bonus = harness.Object("TimeBonusText");
            bonusText = &bonus.AddComponent<platform::TextLabel>();
            bonusClip = &bonus.AddComponent<platform::AnimationClipPlayer>();
        }
        if (pieces.cursor) {
            cursor = &harness.Object("Cursor").AddComponent<platform::UiRectangle>();
        }

        controllerObject = &harness.Object("GameController");
        controller = &controllerObject->AddComponent<MRGGameController>();
        controller->roundsText = roundsText;
        controller->soundCorrect = assets.AddSoundClip("correct");
        controller->soundWrong = assets.AddSoundClip("wrong");
        controller->soundTimeUp = assets.AddSoundClip("timeUp");
        controller->soundGameOver = assets.AddSoundClip("gameOver");
        controller->soundVictory = assets.AddSoundClip("victory");
        if (pieces.screens) {
            pauseScreen = &harness.Object("PauseCanvas");
            gameOverScreen = &harness.Object("GameOverCanvas");
            victoryScreen = &harness.Object("VictoryCanvas");
            controller->pauseCanvas = pauseScreen;
            controller->gameOverCanvas = gameOverScreen;
            controller->victoryCanvas = victoryScreen;
        }
        for (platform::UiButton* pad : pads) {
            pad->OnClick().AddCall(
                {controller, "PressButton", platform::Value(platform::Ref<platform::Component>(pad))});
        }
    }

    // Runs the first frame: set-up and the start of round 1.
    void Start() { harness.Frames(1); }
    void Frames(int count) { harness.Frames(count); }

    // Runs frames until the playback under way has ended, which the focus on the first pad button shows
    // (or until `maxFrames` have passed); the number of frames run.
    int RunUntilPadOpens(int maxFrames = 200) {
        int frames = 0;
        while (Selected() != &pads.front()->Object() && frames < maxFrames) {
            harness.Frames(1);
            ++frames;
        }
        return frames;
    }

    // The controller's named state, as an inspector or another script would read it.
    template <typename T>
    T Read(const char* field) {
        std::optional<platform::Value> value = harness.runtime().ReadState(*controller, field);
        EXPECT_TRUE(value.has_value()) << field;
        std::optional<T> typed = value ? platform::ValueTraits<T>::FromValue(*value) : std::nullopt;
        EXPECT_TRUE(typed.has_value()) << field;
        return typed.value_or(T{});
    }
    std::vector<int32_t> Sequence() { return Read<std::vector<int32_t>>("sequence"); }
    float TimeLeft() { return Read<float>("timeLeft"); }
    bool IsGameOver() { return Read<bool>("isGameOver"); }

    // A player's tap on pad button `index`: reaches PressButton only while the button is interactable.
    void Press(int32_t index) { pads[static_cast<size_t>(index)]->Click(); }
    // Presses the whole sequence in order.
    void PressSequence() {
        for (int32_t note : Sequence()) {
            Press(note);
        }
    }

    // Clips the shared sound source played, oldest first.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> clips;
        for (const platform::SoundPlay& play : speaker->Plays()) {
            clips.push_back(play.clip);
        }
        return clips;
    }
    std::vector<std::string> SoundsSince(size_t first) const {
        std::vector<std::string> all = Sounds();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end()};
    }
    const std::vector<std::string>& Events(int32_t pad) const {
        return pads[static_cast<size_t>(pad)]->GetComponent<platform::StateMachine>()->ReceivedEvents();
    }
    platform::GameObject* Hint(int32_t pad) const {
        return pads[static_cast<size_t>(pad)]->Object().FindChild("HintImage");
    }
    // Indices of the pads whose hint image is shown.
    std::vector<int32_t> ShownHints() const {
        std::vector<int32_t> shown;
        for (size_t index = 0; index < pads.size(); ++index) {
            if (Hint(static_cast<int32_t>(index))->ActiveSelf()) {
                shown.push_back(static_cast<int32_t>(index));
            }
        }
        return shown;
    }
    platform::GameObject* Selected() { return harness.runtime().GetEventSystem().SelectedObject(); }
    float TimeScale() { return harness.runtime().GetTime().TimeScale(); }

    platform::testing::SceneHarness harness;
    platform::SoundSource* speaker = nullptr;
    platform::TextLabel* roundsText = nullptr;
    platform::GameObject* holder = nullptr;
    std::vector<platform::UiButton*> pads;
    platform::AnimationClipPlayer* timerClip = nullptr;
    platform::UiImage* timerBar = nullptr;
    platform::TextLabel* timerText = nullptr;
    platform::TextLabel* bonusText = nullptr;
    platform::AnimationClipPlayer* bonusClip = nullptr;
    platform::UiRectangle* cursor = nullptr;
    platform::GameObject* pauseScreen = nullptr;
    platform::GameObject* gameOverScreen = nullptr;
    platform::GameObject* victoryScreen = nullptr;
    platform::GameObject* controllerObject = nullptr;
    MRGGameController* controller = nullptr;
};

}  // namespace MemoryRepeatGame::testing
