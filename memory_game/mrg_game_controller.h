#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "memory_game/game_mode.h"
#include "platform/input/event_system.h"
#include "platform/objects/entity.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/assets.h"
#include "platform/scripts/script.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"

namespace MemoryRepeatGame {

// Runs the memory repeat game: plays a growing sequence of notes on a pad of UI buttons, judges the
// player's presses, and surrounds the rounds with a timer, hints, pause, a demo player and the end screens.
// The pad is the children of the buttons holder, in child order; a note is a pad index.
class MRGGameController : public platform::Script {
    PIMO_COMPONENT(MRGGameController)
    static void Declare(platform::Declaration<MRGGameController>& declaration);

    // --- Settings (each one's meaning is declared with it, in Declare) ---------------------------------
    bool enableTimer = true;
    bool useStateMachineForAnimation = true;
    GameMode gameMode = GameMode::Normal;
    std::string hintImageName = "HintImage";
    float aiPressDelay = 3.0f;
    float sequenceStartDelay = 1.0f;
    platform::Ref<platform::GameObject> buttonsHolder;
    float sequenceSpeed = 0.5f;
    int32_t rounds = 5;
    platform::Ref<platform::TextLabel> roundsText;
    std::string roundMessage = "ROUND ";
    float timeBonusPerLevel = 1.0f;
    float time = 10.0f;
    platform::Ref<platform::GameObject> startCanvas;
    platform::Ref<platform::GameObject> pauseCanvas;
    platform::Ref<platform::GameObject> gameOverCanvas;
    platform::Ref<platform::GameObject> victoryCanvas;
    std::string mainMenuLevelName = "PimoStartMenu";
    const platform::SoundClip* soundCorrect = nullptr;
    const platform::SoundClip* soundWrong = nullptr;
    const platform::SoundClip* soundTimeUp = nullptr;
    const platform::SoundClip* soundGameOver = nullptr;
    const platform::SoundClip* soundVictory = nullptr;
    std::string soundSourceTag = "Sound";
    std::string confirmButton = "Submit";
    std::string pauseButton = "Cancel";

    // --- Operations reached from the scene ---------------------------------------------------------------
    // Appends one random note to the sequence and starts its playback.
    void AddNote();
    // Judges a press of a pad button; its place among its siblings is its pad index.
    void PressButton(platform::Ref<platform::UiButton> sourceButton);
    // Holds everything on scaled time (time scale 0); `showMenu` also puts up the pause screen.
    void Pause(bool showMenu);
    void Unpause();
    // A new game in the same scene, from round 1. Stops nothing that is under way.
    void Restart();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    enum class Animation { Played, Pressed };
    enum class Outcome { Lost, Won };

    platform::Routine PlaySequence();
    platform::Routine ShowHint();
    platform::Routine AIRepeatSequence();
    platform::Routine GameOver(float delay);
    platform::Routine Victory(float delay);
    // GameOver and Victory differ only in their screen and its sound, both read when the delay is over.
    platform::Routine EndGame(float delay, Outcome outcome);
    void UpdateTime();
    void HideAllHints();
    void MainMenu();

    void FindPad();
    void FindTimerDisplay();
    void SetPadInteractable(bool interactable);
    void Animate(platform::UiButton& button, Animation animation);
    void PlayButtonSound(platform::UiButton& button);
    void SetRoundCaption(size_t roundNumber);
    void GiveTimeBonus();
    // Plays the clip once on the controller's sound source, over whatever plays, at the pitch it has.
    void PlayOneShot(const platform::SoundClip* clip);
    void ResetSoundPitch();

    platform::EventSystem* eventSystem_ = nullptr;
    std::vector<platform::Ref<platform::UiButton>> buttons_;
    std::vector<int32_t> sequence_;
    std::vector<int32_t> sequenceTemp_;
    int32_t sequenceIndex_ = 0;
    int32_t roundsCount_ = 0;
    float timeLeft_ = 0.0f;
    platform::Ref<platform::GameObject> timerIcon_;
    platform::Ref<platform::UiImage> timerBar_;
    platform::Ref<platform::TextLabel> timerText_;
    platform::Ref<platform::TextLabel> timeBonusText_;
    platform::Ref<platform::UiRectangle> cursor_;
    bool isGameOver_ = false;
    platform::Ref<platform::GameObject> soundSource_;
    bool isPaused_ = false;
    platform::Ref<platform::GameObject> buttonBeforePause_;
    int32_t index_ = 0;
};

}  // namespace MemoryRepeatGame
