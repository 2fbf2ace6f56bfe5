/*
 * Runs a repeat-the-sequence game through routines and a per-frame update. The first frame finds
 * the pad, the timer display and the sound source, then AddNote draws a random note and starts
 * PlaySequence, which plays the notes and opens the pad or hands over to the demo. PressButton
 * compares each press with the note at sequenceIndex_: a full match leads to the next AddNote or
 * to Victory, a mismatch to GameOver. Notes are indices into buttons_, so the pad must be found
 * before the first note is drawn and keep its order afterwards.
 */
#include "memory_game/mrg_game_controller.h"

#include "memory_game/mrg_play_sound.h"
#include "platform/media/animation_clip_player.h"
#include "platform/media/animation_controller.h"
#include "platform/media/sound_source.h"
#include "platform/runtime/runtime.h"
#include "platform/text/text_format.h"
#include "platform/ui/state_machine.h"

namespace MemoryRepeatGame {

using platform::FormatText;
using platform::GameObject;
using platform::UiButton;

// The strings are the names the members go by outside the code and may differ from the C++ names:
// buttons_ is declared as "buttons". AddNote also starts its routine by such a name.
void MRGGameController::Declare(platform::Declaration<MRGGameController>& declaration) {
    declaration.Field("enableTimer", &MRGGameController::enableTimer)
        .Means("count the time down; off, no timer, no time bonus and the timer display hidden");
    declaration.Field("useStateMachineForAnimation", &MRGGameController::useStateMachineForAnimation)
        .Means(
            "on, pad buttons show play and press through their state machine (events \"Animator1\", "
            "\"Animator2\"); off, through the animation state \"ButtonPress\"");
    // The names stand in the order of GameMode's values 0, 1 and 2, so a new mode needs its name
    // at the matching place.
    declaration.Field("gameMode", &MRGGameController::gameMode)
        .EnumNames({"Normal", "VeryEasy", "AIDemo"})
        .Means(
            "Normal; VeryEasy shows a hint on the next button to press; AIDemo repeats each sequence by "
            "itself");
    declaration.Field("hintImageName", &MRGGameController::hintImageName)
        .Means("name of the child of each pad button that serves as its hint image");
    declaration.Field("aiPressDelay", &MRGGameController::aiPressDelay)
        .Means(
            "read by nothing: the demo presses at a fixed pace (0.5 s before its first press, 0.6 s after "
            "each)");
    declaration.Field("sequenceStartDelay", &MRGGameController::sequenceStartDelay)
        .Means("seconds of scaled time before a playback shows its first note");
    declaration.Field("buttonsHolder", &MRGGameController::buttonsHolder)
        .Means(
            "the object whose children, in order, are the pad's buttons; unset, the active object named "
            "\"ButtonsHolder\"");
    declaration.State("buttons", &MRGGameController::buttons_).Means("the pad's buttons, in child order");
    declaration.State("sequence", &MRGGameController::sequence_)
        .Means("the notes to repeat, as pad indices, oldest first");
    declaration.State("sequenceIndex", &MRGGameController::sequenceIndex_)
        .Means("place in the sequence of the note the player must press next");
    declaration.Field("sequenceSpeed", &MRGGameController::sequenceSpeed)
        .Means("seconds of scaled time after each note of a playback; lower is faster and harder");
    declaration.Field("rounds", &MRGGameController::rounds).Means("rounds to complete for a win");
    declaration.State("roundsCount", &MRGGameController::roundsCount_)
        .Means("the round under way, counted from 1");
    declaration.Field("roundsText", &MRGGameController::roundsText)
        .Means("the label showing the round caption; optional");
    declaration.Field("roundMessage", &MRGGameController::roundMessage)
        .Means("caption prefix, followed directly by the round's number");
    declaration.Field("timeBonusPerLevel", &MRGGameController::timeBonusPerLevel)
        .Means("seconds added per round: completing round n adds n times this");
    declaration.Field("time", &MRGGameController::time)
        .Means(
            "seconds the player starts with; each bonus raises it, so it is always what a full timer bar "
            "stands for");
    declaration.State("timeLeft", &MRGGameController::timeLeft_)
        .Means("seconds of scaled time left before the game is lost");
    declaration.Field("startCanvas", &MRGGameController::startCanvas)
        .Means("the screen shown at the start of the game, such as a description");
    declaration.Field("pauseCanvas", &MRGGameController::pauseCanvas)
        .Means("the screen shown while paused with the menu");
    declaration.Field("gameOverCanvas", &MRGGameController::gameOverCanvas)
        .Means("the screen shown when the game is lost, by a wrong press or the time running out");
    declaration.Field("victoryCanvas", &MRGGameController::victoryCanvas)
        .Means("the screen shown when the last round is completed");
    declaration.State("isGameOver", &MRGGameController::isGameOver_)
        .Means("true from a loss or win until Restart");
    declaration.Field("mainMenuLevelName", &MRGGameController::mainMenuLevelName)
        .NamesScene()
        .Means("the scene the game-over screen's menu button goes back to");
    declaration.Field("soundCorrect", &MRGGameController::soundCorrect)
        .Means("played when a round is completed");
    declaration.Field("soundWrong", &MRGGameController::soundWrong).Means("played on a wrong press");
    declaration.Field("soundTimeUp", &MRGGameController::soundTimeUp).Means("played when the time runs out");
    declaration.Field("soundGameOver", &MRGGameController::soundGameOver)
        .Means("played when the game-over screen shows");
    declaration.Field("soundVictory", &MRGGameController::soundVictory)
        .Means("played when the victory screen shows");
    declaration.Field("soundSourceTag", &MRGGameController::soundSourceTag)
        .Means("tag of the object whose sound source plays the controller's sounds");
    declaration.Field("confirmButton", &MRGGameController::confirmButton)
        .Means("input button that restarts a finished game");
    declaration.Field("pauseButton", &MRGGameController::pauseButton)
        .Means("input button that pauses and unpauses, and leaves for the main menu once the game is over");
    declaration.State("isPaused", &MRGGameController::isPaused_).Means("true while the game is paused");
    declaration.Operation<&MRGGameController::AddNote>("AddNote").Means(
        "append one random note to the sequence and play the sequence");
    declaration.Operation<&MRGGameController::PlaySequence>("PlaySequence")
        .Means("play the sequence to the player, note by note, then hand the pad over");
    declaration.Operation<&MRGGameController::PressButton>("PressButton")
        .Means("judge a press of this pad button against the next expected note");
    declaration.Operation<&MRGGameController::Pause>("Pause").Means(
        "stop scaled time; true also shows the pause screen");
    declaration.Operation<&MRGGameController::Unpause>("Unpause").Means(
        "run scaled time again and leave the pause");
    declaration.Operation<&MRGGameController::Restart>("Restart").Means(
        "a new game in the same scene from round 1");
}

// --- Set-up ------------------------------------------------------------------------------------------

void MRGGameController::OnCreate() {
    // The pause screen is switched on here and off again on the first frame, so that whatever it sets
    // up when it first becomes active has happened before the player can pause.
    if (GameObject* screen = pauseCanvas.Get()) {
        screen->SetActive(true);
    }
    if (GameObject* screen = startCanvas.Get()) {
        screen->SetActive(true);
        // The event system is not taken yet, so no selection is remembered for the unpause.
        Pause(false);
    }
}

void MRGGameController::OnFirstFrame() {
    GetRuntime().GetInput().multiTouchEnabled = false;
    // Taken before AddNote below, so that the first playback can already clear the focus.
    eventSystem_ = &GetRuntime().GetEventSystem();
    for (GameObject* screen : {gameOverCanvas.Get(), victoryCanvas.Get(), pauseCanvas.Get()}) {
        if (screen != nullptr) {
            screen->SetActive(false);
        }
    }
    FindPad();
    FindTimerDisplay();
    // timeLeft_ is 0 until this copy, and OnFrame counts down only while it is above 0.
    timeLeft_ = time;
    // The marker stays hidden until OnFrame sees movement on the horizontal or vertical axis.
    if (GameObject* found = GetRuntime().FindObject("Cursor")) {
        cursor_ = found->GetComponent<platform::UiRectangle>();
        found->SetActive(false);
    }
    // An empty tag would match every untagged object.
    if (!soundSourceTag.empty()) {
        soundSource_ = GetRuntime().FindWithTag(soundSourceTag);
    }
    roundsCount_ = 1;
    AddNote();
    // AddNote has already stored the first note, so the length is 1 and the default caption reads
    // "ROUND 1". The caption follows the number of notes, not roundsCount_.
    SetRoundCaption(sequence_.size());
    // PlaySequence closes the pad only after its start delay, so this covers the wait before the
    // first playback.
    SetPadInteractable(false);
    HideAllHints();
}

void MRGGameController::FindPad() {
    if (!buttonsHolder) {
        buttonsHolder = GetRuntime().FindObject("ButtonsHolder");
    }
    // Emptied first, so that a missing or childless holder leaves an empty pad, on which AddNote
    // draws nothing.
    buttons_.clear();
    GameObject* holder = buttonsHolder.Get();
    if (holder == nullptr) {
        GetLog().Warning(
            FormatText("MRGGameController on \"{0}\" has no buttonsHolder and there is no active "
                       "object named \"ButtonsHolder\": the game has no pad and draws no notes",
                       Object().Name()));
        return;
    }
    if (holder->ChildCount() == 0) {
        GetLog().Warning(
            FormatText("MRGGameController on \"{0}\": the buttons holder \"{1}\" has no children, "
                       "so the game has no pad and draws no notes",
                       Object().Name(), holder->Name()));
        return;
    }
    // A child without a button keeps its place, so that every other button's place among its siblings
    // stays its pad index; notes that land on it show nothing and cannot be pressed.
    buttons_.reserve(holder->ChildCount());
    for (GameObject* child : holder->Children()) {
        UiButton* button = child->GetComponent<UiButton>();
        if (button == nullptr) {
            GetLog().Warning(
                FormatText("MRGGameController on \"{0}\": pad child \"{1}\" of \"{2}\" has no UiButton",
                           Object().Name(), child->Name(), holder->Name()));
        }
        buttons_.emplace_back(button);
    }
}

void MRGGameController::FindTimerDisplay() {
    platform::Runtime& runtime = GetRuntime();
    GameObject* icon = runtime.FindObject("TimerIcon");
    if (icon == nullptr) {
        // Nothing shows the timer, and without its display the time cannot run out.
        return;
    }
    // Looked up before the branch because both outcomes hide it: for good with the timer off,
    // until the first bonus with it on.
    GameObject* bonus = runtime.FindObject("TimeBonusText");
    if (!enableTimer) {
        icon->SetActive(false);
        if (bonus != nullptr) {
            bonus->SetActive(false);
        }
        return;
    }
    // Reached only with an icon present and the timer enabled; otherwise this and the other timer
    // references stay empty, and code using them has to allow for that.
    timerIcon_ = icon;
    if (GameObject* bar = runtime.FindObject("TimerIcon/Bar")) {
        timerBar_ = bar->GetComponent<platform::UiImage>();
    }
    if (GameObject* digits = runtime.FindObject("TimerIcon/Text")) {
        timerText_ = digits->GetComponent<platform::TextLabel>();
    }
    if (bonus != nullptr) {
        // The label is kept before its object goes inactive; GiveTimeBonus switches the object on
        // again through it.
        timeBonusText_ = bonus->GetComponent<platform::TextLabel>();
        bonus->SetActive(false);
    }
}

// --- The sequence --------------------------------------------------------------------------------------

void MRGGameController::AddNote() {
    if (buttons_.empty()) {
        // No note can be drawn on an empty pad; the set-up has said why.
        return;
    }
    // A new, longer array rather than growing the old one: a playback or demo under way walks its own.
    sequenceTemp_ = sequence_;
    // One place longer than before: the loop copies the old notes to the same places and the last
    // place takes the new one, so {2, 0} becomes {2, 0, n}.
    sequence_ = std::vector<int32_t>(sequenceTemp_.size() + 1);
    for (index_ = 0; index_ < static_cast<int32_t>(sequenceTemp_.size()); ++index_) {
        sequence_[static_cast<size_t>(index_)] = sequenceTemp_[static_cast<size_t>(index_)];
    }
    // The draw takes no account of earlier notes, so the same button may come twice in a row.
    sequence_.back() = GetRandom().Range(0, static_cast<int32_t>(buttons_.size()));
    // Started by its declared name, so renaming the operation in Declare means changing this
    // string too.
    StartRoutine("PlaySequence");
}

platform::Routine MRGGameController::PlaySequence() {
    if (eventSystem_ != nullptr) {
        // No pad button looks focused during the playback.
        eventSystem_->SetSelectedObject(nullptr);
    }
    // The wait is on scaled time. With a start screen set, OnCreate has paused the game, so the
    // first playback is held here until the pause ends.
    co_await platform::WaitSeconds{platform::Clock::Scaled, sequenceStartDelay};
    // Set after the delay, so the finished round's caption stays up until the new playback begins.
    SetRoundCaption(sequence_.size());
    // Closes the pad that the previous playback opened, so that presses do not mix with the notes
    // being shown.
    SetPadInteractable(false);
    // Copied because the loop below is suspended at each wait, and AddNote may replace sequence_
    // meanwhile.
    const std::vector<int32_t> notes = sequence_;
    for (const int32_t note : notes) {
        if (UiButton* button = buttons_[static_cast<size_t>(note)].Get()) {
            PlayButtonSound(*button);
            Animate(*button, Animation::Played);
        }
        // Waited for a place without a button too, so the rhythm is kept. Three notes with a start
        // delay of 1 and a speed of 0.5 take 1 + 3 * 0.5 = 2.5 s until the hand-over.
        co_await platform::WaitSeconds{platform::Clock::Scaled, sequenceSpeed};
    }
    if (gameMode == GameMode::AIDemo) {
        StartRoutine(AIRepeatSequence());
    } else {
        SetPadInteractable(true);
        if (gameMode == GameMode::VeryEasy) {
            StartRoutine(ShowHint());
        }
    }
    if (eventSystem_ != nullptr && !buttons_.empty()) {
        // The first pad button takes the focus for keys and pads.
        UiButton* first = buttons_.front().Get();
        // If the first place has no button, null is passed and nothing is selected.
        eventSystem_->SetSelectedObject(first != nullptr ? &first->Object() : nullptr);
    }
}

void MRGGameController::PressButton(platform::Ref<UiButton> sourceButton) {
    // Comes before the checks, so even a press that is not judged takes the hint away.
    HideAllHints();
    UiButton* pressed = sourceButton.Get();
    if (pressed == nullptr || pressed->Object().Parent() == nullptr) {
        return;
    }
    // FindPad copied the holder's child order into buttons_, and this lookup relies on the two
    // still agreeing. Reordering the children during a game would make presses count as other
    // notes.
    const size_t place = pressed->Object().SiblingIndex();
    if (place >= buttons_.size() || !buttons_[place]) {
        return;
    }
    UiButton& button = *buttons_[place].Get();
    // Sound and animation come before the judging, so right and wrong presses give the same
    // feedback on the button itself.
    PlayButtonSound(button);
    Animate(button, Animation::Pressed);
    if (static_cast<size_t>(sequenceIndex_) >= sequence_.size()) {
        // The last round is complete and the victory routine is under way: nothing left to judge.
        return;
    }

    const platform::SoundClip* judgement = nullptr;
    // For the sequence {2, 0, 1}, pressing 2 and then 0 moves the index to 1 and 2 and returns
    // below; pressing 1 makes it 3, the length, and the round is complete. Any other button at any
    // step ends the game.
    if (static_cast<int32_t>(place) == sequence_[static_cast<size_t>(sequenceIndex_)]) {
        ++sequenceIndex_;
        if (static_cast<size_t>(sequenceIndex_) < sequence_.size()) {
            if (gameMode == GameMode::VeryEasy) {
                StartRoutine(ShowHint());
            }
            return;
        }
        // Has to come before roundsCount_ goes up, or the bonus would be that of the next round.
        if (enableTimer) {
            GiveTimeBonus();
        }
        // With rounds at 5, completing rounds 1 to 4 adds a note and completing round 5 wins. On a
        // win sequenceIndex_ is left at the sequence's length, which is what makes later presses
        // stop at the check above.
        if (roundsCount_ < rounds) {
            ++roundsCount_;
            // Each round is repeated from its first note, not just from the new one.
            sequenceIndex_ = 0;
            AddNote();
        } else {
            StartRoutine(Victory(0.5f));
        }
        judgement = soundCorrect;
    } else {
        // Done at once rather than in GameOver, which waits first; the pad would otherwise stay
        // open during that delay.
        SetPadInteractable(false);
        sequenceIndex_ = 0;
        StartRoutine(GameOver(0.5f));
        judgement = soundWrong;
    }
    if (judgement != nullptr) {
        // One-shots play at the pitch the source has, so it is put back to 1 in case something
        // else changed it.
        ResetSoundPitch();
        PlayOneShot(judgement);
    }
}

// Lengthens the time left and makes the result the new full amount. With timeBonusPerLevel 1 and
// 4.5 s left, completing round 3 adds 3, so timeLeft_ and time both become 7.5. The label is
// optional: without it the seconds are still added.
void MRGGameController::GiveTimeBonus() {
    // roundsCount_ still numbers the round just completed.
    const float bonus = timeBonusPerLevel * static_cast<float>(roundsCount_);
    if (platform::TextLabel* label = timeBonusText_.Get()) {
        // FindTimerDisplay left the object inactive, so it is switched on before its text and clip
        // are used.
        label->Object().SetActive(true);
        label->SetText("+" + platform::ToText(bonus));
        if (auto* clip = label->Object().GetComponent<platform::AnimationClipPlayer>()) {
            clip->Play();
        }
    }
    timeLeft_ = timeLeft_ + bonus;
    time = timeLeft_;
}

// --- Per-frame input -------------------------------------------------------------------------------------

void MRGGameController::OnFrame() {
    const platform::InputState& input = GetInput();
    // Once the game is over only these two buttons count; the return skips the marker, the
    // countdown and the pause handling, so the pause button has a different job here than below.
    if (isGameOver_) {
        if (input.ButtonDown(confirmButton)) {
            Restart();
        }
        if (input.ButtonDown(pauseButton)) {
            MainMenu();
        }
        return;
    }

    if (platform::UiRectangle* marker = cursor_.Get()) {
        GameObject& markerObject = marker->Object();
        if (input.Axis("Horizontal") != 0.0f || input.Axis("Vertical") != 0.0f) {
            markerObject.SetActive(true);
        }
        // Tested after the axes, so in a frame with both kinds of input the pointer wins and the
        // marker is hidden.
        if (input.AxisRaw("Mouse X") != 0.0f || input.AxisRaw("Mouse Y") != 0.0f ||
            input.PointerButtonDown(0) || input.TouchCount() > 0) {
            markerObject.SetActive(false);
        }
        // The marker is moved to the selected object even while hidden, so it is in the right
        // place when it next appears. With nothing selected it stays where it was.
        if (eventSystem_ != nullptr) {
            if (GameObject* selected = eventSystem_->SelectedObject()) {
                if (auto* rectangle = selected->GetComponent<platform::UiRectangle>()) {
                    markerObject.SetPosition(rectangle->Position());
                }
            }
        }
    }

    // The last step can go below zero: 0.01 s left minus a frame of 0.016 s gives -0.006, after
    // which this test stops the count. Code that looks for the end of the time must therefore not
    // test for exactly 0.
    if (enableTimer && timeLeft_ > 0.0f) {
        timeLeft_ -= GetTime().DeltaTime();
    }
    // Called whether or not the timer is enabled, and after the countdown so that it works with
    // this frame's value.
    UpdateTime();

    if (input.ButtonDown(pauseButton)) {
        if (isPaused_) {
            Unpause();
        } else {
            Pause(true);
        }
    }
}

// --- Helpers ---------------------------------------------------------------------------------------------

void MRGGameController::SetPadInteractable(bool interactable) {
    // Places without a button give null and are passed over; they remain in the list only to keep
    // the indices right.
    for (const platform::Ref<UiButton>& button : buttons_) {
        if (UiButton* pad = button.Get()) {
            pad->SetInteractable(interactable);
        }
    }
}

void MRGGameController::Animate(UiButton& button, Animation animation) {
    GameObject& object = button.Object();
    if (useStateMachineForAnimation) {
        // A button without a state machine simply shows nothing; the platform's send would warn.
        if (object.GetComponent<platform::StateMachine>() != nullptr) {
            // Each button's state machine has to know these two event names for playback and press
            // to look different.
            platform::SendStateMachineEvent(object,
                                            animation == Animation::Played ? "Animator1" : "Animator2");
        }
    } else if (auto* controller = object.GetComponent<platform::AnimationController>()) {
        // One state serves both cases, so `animation` makes a difference only on the state machine
        // path. A button without a controller shows nothing.
        controller->Play("ButtonPress");
    }
}

void MRGGameController::PlayButtonSound(UiButton& button) {
    // The note's sound belongs to the button, not to the controller's sound source; without an
    // MRGPlaySound the note is silent.
    if (auto* buttonSound = button.Object().GetComponent<MRGPlaySound>()) {
        buttonSound->PlaySound();
    }
}

void MRGGameController::SetRoundCaption(size_t roundNumber) {
    if (platform::TextLabel* caption = roundsText.Get()) {
        // Nothing is put between the two parts, so the prefix must bring its own space: "ROUND "
        // and 3 give "ROUND 3".
        caption->SetText(roundMessage + platform::ToText(roundNumber));
    }
}

void MRGGameController::ResetSoundPitch() {
    if (GameObject* holder = soundSource_.Get()) {
        if (auto* source = holder->GetComponent<platform::SoundSource>()) {
            source->SetPitch(1.0f);
        }
    }
}

void MRGGameController::PlayOneShot(const platform::SoundClip* clip) {
    // soundSource_ refers to the tagged object, and its SoundSource is looked up at each play. An
    // unset tag, a vanished object, a missing component or an unset clip thus all end in silence.
    GameObject* holder = soundSource_.Get();
    if (holder == nullptr || clip == nullptr) {
        return;
    }
    if (auto* source = holder->GetComponent<platform::SoundSource>()) {
        source->PlayOneShot(clip);
    }
}

}  // namespace MemoryRepeatGame
