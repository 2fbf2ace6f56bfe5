// The operations around the round loop: timer display, pause, hints, the demo player, the end screens,
// restarting and leaving for the menu.

#include "memory_game/mrg_game_controller.h"
#include "platform/media/animation_clip_player.h"
#include "platform/media/sound_source.h"
#include "platform/runtime/runtime.h"
#include "platform/text/text_format.h"

namespace MemoryRepeatGame {

using platform::GameObject;
using platform::UiButton;

namespace {
// Seconds of scaled time before the game-over screen once the time has run out.
constexpr float kTimeUpScreenDelay = 1.5f;
// The demo player's pace, in seconds of scaled time.
constexpr float kDemoFirstPressDelay = 0.5f;
constexpr float kDemoPressInterval = 0.6f;
}  // namespace

void MRGGameController::UpdateTime() {
    GameObject* icon = timerIcon_.Get();
    if (!enableTimer || icon == nullptr) {
        // Without its display the time never runs out.
        return;
    }
    if (platform::UiImage* bar = timerBar_.Get()) {
        // A full-bar time of 0 or less has nothing to show a fraction of (and 0 / 0 is no fill amount).
        bar->SetFillAmount(time > 0.0f ? timeLeft_ / time : 0.0f);
    }
    if (platform::TextLabel* digits = timerText_.Get()) {
        // Whole seconds as an integer, so the last frame's overshoot below 0 reads "0", never "-0".
        digits->SetText(platform::ToText(platform::RoundToEvenInt(timeLeft_)));
    }
    if (timeLeft_ > 0.0f) {
        return;
    }
    // GameOver's first step runs now and stops the icon's clip; the clip is then played from here.
    StartRoutine(GameOver(kTimeUpScreenDelay));
    if (auto* clip = icon->GetComponent<platform::AnimationClipPlayer>()) {
        clip->Play();
    }
    PlayOneShot(soundTimeUp);
}

void MRGGameController::Pause(bool showMenu) {
    isPaused_ = true;
    GetRuntime().GetTime().SetTimeScale(0.0f);
    if (eventSystem_ != nullptr) {
        buttonBeforePause_ = eventSystem_->SelectedObject();
    }
    if (GameObject* screen = pauseCanvas.Get(); showMenu && screen != nullptr) {
        screen->SetActive(true);
    }
}

void MRGGameController::Unpause() {
    isPaused_ = false;
    GetRuntime().GetTime().SetTimeScale(1.0f);
    if (GameObject* screen = pauseCanvas.Get()) {
        screen->SetActive(false);
    }
    if (eventSystem_ != nullptr) {
        eventSystem_->SetSelectedObject(buttonBeforePause_.Get());
    }
}

void MRGGameController::HideAllHints() {
    for (const platform::Ref<UiButton>& button : buttons_) {
        if (UiButton* pad = button.Get()) {
            if (GameObject* hint = pad->Object().FindChild(hintImageName)) {
                hint->SetActive(false);
            }
        }
    }
}

platform::Routine MRGGameController::ShowHint() {
    if (gameMode == GameMode::VeryEasy) {
        HideAllHints();
        if (static_cast<size_t>(sequenceIndex_) < sequence_.size()) {
            const auto note = static_cast<size_t>(sequence_[static_cast<size_t>(sequenceIndex_)]);
            if (UiButton* pad = note < buttons_.size() ? buttons_[note].Get() : nullptr) {
                if (GameObject* hint = pad->Object().FindChild(hintImageName)) {
                    hint->SetActive(true);
                }
            }
        }
    }
    co_await platform::NextFrame{};
}

platform::Routine MRGGameController::AIRepeatSequence() {
    co_await platform::WaitSeconds{platform::Clock::Scaled, kDemoFirstPressDelay};
    const std::vector<int32_t> notes = sequence_;
    for (const int32_t note : notes) {
        // Exactly a player's press, judgement and round end included.
        PressButton(buttons_[static_cast<size_t>(note)]);
        co_await platform::WaitSeconds{platform::Clock::Scaled, kDemoPressInterval};
    }
}

platform::Routine MRGGameController::GameOver(float delay) {
    return EndGame(delay, Outcome::Lost);
}

platform::Routine MRGGameController::Victory(float delay) {
    return EndGame(delay, Outcome::Won);
}

platform::Routine MRGGameController::EndGame(float delay, Outcome outcome) {
    if (isGameOver_) {
        // Whichever ending started first decided the game.
        co_return;
    }
    isGameOver_ = true;
    ResetSoundPitch();
    if (GameObject* icon = timerIcon_.Get()) {
        if (auto* clip = icon->GetComponent<platform::AnimationClipPlayer>()) {
            clip->Stop();
        }
    }
    co_await platform::WaitSeconds{platform::Clock::Scaled, delay};
    GameObject* screen = outcome == Outcome::Lost ? gameOverCanvas.Get() : victoryCanvas.Get();
    if (screen == nullptr) {
        co_return;
    }
    screen->SetActive(true);
    PlayOneShot(outcome == Outcome::Lost ? soundGameOver : soundVictory);
}

void MRGGameController::Restart() {
    isGameOver_ = false;
    isPaused_ = false;
    roundsCount_ = 1;
    sequence_ = {};
    sequenceIndex_ = 0;
    if (enableTimer) {
        // `time` keeps the full-bar value of the last round bonus: the new game starts with that.
        timeLeft_ = time;
    }
    for (GameObject* screen : {gameOverCanvas.Get(), victoryCanvas.Get(), pauseCanvas.Get()}) {
        if (screen != nullptr) {
            screen->SetActive(false);
        }
    }
    UpdateTime();
    HideAllHints();
    SetPadInteractable(false);
    SetRoundCaption(1);
    AddNote();
}

void MRGGameController::MainMenu() {
    GetRuntime().LoadScene(mainMenuLevelName);
}

}  // namespace MemoryRepeatGame
