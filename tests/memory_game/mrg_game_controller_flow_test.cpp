// Timer, pause, hints, the demo player, the end screens and restarting, played through whole games.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "memory_game/mrg_game_controller.h"
#include "memory_game/mrg_select_button.h"
#include "tests/memory_game/memory_game_scene.h"

namespace MemoryRepeatGame {
namespace {

using Texts = std::vector<std::string>;
using platform::KeyCode;
using testing::MemoryGameScene;

TEST(MRGGameControllerFlowTest, TheDigitsShowWholeSecondsHalvesToEvenAndTheBarTheShareLeft) {
    // One first frame of `frame` seconds leaves time - frame on the clock (values exact in binary).
    struct Case {
        float time;
        float frame;
        const char* digits;
        float fill;
        bool over;
    };
    const Case cases[] = {
        {10.0f, 0.0f, "10", 1.0f, false}, {10.0f, 0.5f, "10", 0.95f, false},
        {10.0f, 1.5f, "8", 0.85f, false}, {10.0f, 2.75f, "7", 0.725f, false},
        {10.0f, 5.0f, "5", 0.5f, false},  {10.0f, 6.5f, "4", 0.35f, false},
        {10.0f, 7.5f, "2", 0.25f, false}, {10.0f, 9.25f, "1", 0.075f, false},
        {10.0f, 9.5f, "0", 0.05f, false}, {10.0f, 10.25f, "0", 0.0f, true},
        {0.0f, 0.0f, "0", 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "time " << c.time << ", frame " << c.frame);
        MemoryGameScene scene(c.frame);
        scene.controller->time = c.time;
        scene.Start();
        EXPECT_EQ(scene.timerText->Text(), c.digits);
        EXPECT_FLOAT_EQ(scene.timerBar->FillAmount(), c.fill);
        EXPECT_EQ(scene.IsGameOver(), c.over);
    }
}

TEST(MRGGameControllerFlowTest, TimeUpEndsTheGameAtOnceAndShowsGameOverOneAndAHalfSecondsLater) {
    MemoryGameScene scene(0.25f);
    scene.harness.runtime().AddScene("PimoStartMenu", nullptr);
    scene.controller->time = 2.0f;
    scene.Start();
    scene.Frames(6);
    EXPECT_FALSE(scene.IsGameOver());
    EXPECT_EQ(scene.timerText->Text(), "0");  // 0.25 s left rounds to 0
    scene.Frames(1);                          // 2 s: the time is up

    EXPECT_TRUE(scene.IsGameOver());
    EXPECT_TRUE(scene.timerClip->IsPlaying());
    EXPECT_EQ(scene.Sounds().back(), "timeUp");
    const float left = scene.TimeLeft();

    // The pad is still open: a wrong press is heard, but the game was already lost.
    scene.Press((scene.Sequence()[0] + 1) % 4);
    scene.Frames(5);
    EXPECT_FALSE(scene.gameOverScreen->ActiveSelf());
    scene.Frames(1);
    EXPECT_TRUE(scene.gameOverScreen->ActiveSelf());
    const Texts sounds = scene.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "gameOver"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "timeUp"), 1);
    EXPECT_EQ(scene.TimeLeft(), left);

    // Once over, the pause button leaves for the main menu.
    scene.harness.device().TapKey(KeyCode::Escape);
    scene.Frames(1);
    EXPECT_EQ(scene.harness.runtime().ActiveSceneName(), "PimoStartMenu");
}

TEST(MRGGameControllerFlowTest, PauseHoldsPlaybackAndTimerAndUnpauseGivesBackTheSelection) {
    MemoryGameScene scene;
    scene.Start();
    scene.Frames(5);  // inside round 1's start delay
    scene.harness.device().TapKey(KeyCode::Escape);
    scene.Frames(1);
    EXPECT_TRUE(scene.Read<bool>("isPaused"));
    EXPECT_EQ(scene.TimeScale(), 0.0f);
    EXPECT_TRUE(scene.pauseScreen->ActiveSelf());
    const float left = scene.TimeLeft();

    // Time stands still, the playback with it; OnFrame still runs the cursor.
    scene.harness.device().SetAxis("Horizontal", 1.0f);
    scene.Frames(50);
    EXPECT_EQ(scene.TimeLeft(), left);
    EXPECT_TRUE(scene.Sounds().empty());
    EXPECT_TRUE(scene.cursor->Object().ActiveSelf());

    scene.harness.device().TapKey(KeyCode::Escape);
    scene.Frames(1);
    EXPECT_FALSE(scene.Read<bool>("isPaused"));
    EXPECT_EQ(scene.TimeScale(), 1.0f);
    EXPECT_FALSE(scene.pauseScreen->ActiveSelf());
    // 0.6 s of the start delay had passed when the pause took hold (the pausing frame still counts): the
    // note comes 0.4 s after the unpause.
    scene.Frames(3);
    EXPECT_TRUE(scene.Sounds().empty());
    scene.Frames(1);
    EXPECT_EQ(scene.Sounds().size(), 1u);

    // Paused while the player had moved the focus: the pause screen may take the focus, and gives it back.
    scene.RunUntilPadOpens();
    platform::EventSystem& events = scene.harness.runtime().GetEventSystem();
    events.SetSelectedObject(&scene.pads[2]->Object());
    scene.harness.device().TapKey(KeyCode::Escape);
    scene.Frames(1);
    events.SetSelectedObject(scene.pauseScreen);
    scene.Frames(3);
    scene.harness.device().TapKey(KeyCode::Escape);
    scene.Frames(1);
    EXPECT_EQ(scene.Selected(), &scene.pads[2]->Object());
}

// A pause screen whose own script takes the focus as it is switched on: the pad button that had the focus
// was noted before the screen came up, so the unpause gives it back.
TEST(MRGGameControllerFlowTest, APauseScreenThatTakesTheFocusGivesItBackToThePadButton) {
    MemoryGameScene scene;
    platform::GameObject& resume = scene.harness.Object("Resume", scene.pauseScreen);
    scene.pauseScreen->AddComponent<MRGSelectButton>().selectedButton = &resume;
    scene.Start();
    scene.RunUntilPadOpens();
    platform::EventSystem& events = scene.harness.runtime().GetEventSystem();
    events.SetSelectedObject(&scene.pads[2]->Object());

    scene.harness.device().TapKey(KeyCode::Escape);
    scene.Frames(1);
    ASSERT_TRUE(scene.pauseScreen->ActiveSelf());
    EXPECT_EQ(scene.Selected(), &resume) << "the screen took the focus";
    scene.harness.device().TapKey(KeyCode::Escape);
    scene.Frames(1);
    EXPECT_FALSE(scene.pauseScreen->ActiveSelf());
    EXPECT_EQ(scene.Selected(), &scene.pads[2]->Object());
}

TEST(MRGGameControllerFlowTest, AStartScreenHoldsTheFirstPlaybackUntilUnpauseAndStaysUp) {
    MemoryGameScene scene;
    platform::GameObject& startScreen = scene.harness.Object("StartCanvas");
    startScreen.SetActive(false);
    scene.controller->startCanvas = &startScreen;
    scene.harness.Awaken();  // as a scene load does, before the first frame's time is taken
    scene.Start();
    EXPECT_TRUE(startScreen.ActiveSelf());
    EXPECT_FALSE(scene.pauseScreen->ActiveSelf());
    EXPECT_EQ(scene.TimeScale(), 0.0f);
    scene.Frames(50);
    EXPECT_TRUE(scene.Sounds().empty());
    EXPECT_EQ(scene.TimeLeft(), 10.0f);

    scene.harness.runtime().GetEventSystem().SetSelectedObject(&startScreen);
    scene.controller->Unpause();  // the start screen's button
    EXPECT_EQ(scene.TimeScale(), 1.0f);
    EXPECT_EQ(scene.Selected(), nullptr);  // nothing was remembered by the start-screen pause
    EXPECT_TRUE(startScreen.ActiveSelf());
    scene.Frames(10);
    EXPECT_EQ(scene.Sounds().size(), 1u);
}

TEST(MRGGameControllerFlowTest, VeryEasyShowsTheHintOfEachExpectedNoteInTurn) {
    MemoryGameScene scene;
    scene.controller->gameMode = GameMode::VeryEasy;
    scene.Start();
    for (int round = 1; round <= 2; ++round) {
        scene.RunUntilPadOpens();
        scene.PressSequence();
    }
    scene.Frames(1);
    EXPECT_TRUE(scene.ShownHints().empty());  // nothing during the playback
    scene.RunUntilPadOpens();
    const std::vector<int32_t> notes = scene.Sequence();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(scene.ShownHints(), (std::vector<int32_t>{notes[0]}));
    scene.Press(notes[0]);
    EXPECT_EQ(scene.ShownHints(), (std::vector<int32_t>{notes[1]}));
    scene.Press(notes[1]);
    EXPECT_EQ(scene.ShownHints(), (std::vector<int32_t>{notes[2]}));
    scene.Press(notes[2]);
    EXPECT_TRUE(scene.ShownHints().empty());
    scene.RunUntilPadOpens();
    EXPECT_EQ(scene.ShownHints(), (std::vector<int32_t>{scene.Sequence()[0]}));

    // A restart takes the hint down with the old game; a wrong press takes down the new game's.
    scene.controller->Restart();
    EXPECT_TRUE(scene.ShownHints().empty());
    scene.RunUntilPadOpens();
    ASSERT_EQ(scene.ShownHints(), (std::vector<int32_t>{scene.Sequence()[0]}));
    scene.Press((scene.Sequence()[0] + 1) % 4);
    ASSERT_TRUE(scene.IsGameOver());
    EXPECT_TRUE(scene.ShownHints().empty());
}

// The presses the demo player has made so far, on any pad button.
size_t DemoPresses(const MemoryGameScene& scene) {
    size_t count = 0;
    for (size_t pad = 0; pad < scene.pads.size(); ++pad) {
        const Texts& events = scene.Events(static_cast<int32_t>(pad));
        count += static_cast<size_t>(std::count(events.begin(), events.end(), "Animator2"));
    }
    return count;
}

TEST(MRGGameControllerFlowTest, AIDemoPlaysEveryRoundItselfToVictory) {
    MemoryGameScene scene;
    scene.controller->gameMode = GameMode::AIDemo;
    scene.controller->time = 30.0f;  // the demo's pace is slower than the default clock allows
    scene.Start();
    scene.RunUntilPadOpens();
    scene.Frames(20);  // round 1: one press
    scene.RunUntilPadOpens();

    // Round 2: 0.5 s after the playback the first note is pressed, 0.6 s later the second.
    const std::vector<int32_t> notes = scene.Sequence();
    ASSERT_EQ(notes.size(), 2u);
    const auto presses = [&] { return DemoPresses(scene); };
    const size_t before = presses();
    scene.Frames(4);
    EXPECT_EQ(presses(), before);
    scene.Frames(1);
    EXPECT_EQ(presses(), before + 1);
    EXPECT_EQ(scene.Events(notes[0]).back(), "Animator2");
    scene.Frames(5);
    EXPECT_EQ(presses(), before + 1);
    scene.Frames(1);
    EXPECT_EQ(presses(), before + 2);
    EXPECT_EQ(scene.bonusText->Text(), "+2");
    EXPECT_EQ(scene.Sequence().size(), 3u);  // the next playback starts at once

    int frames = 0;
    while (!scene.victoryScreen->ActiveSelf() && frames++ < 1000) {
        for (const platform::UiButton* pad : scene.pads) {
            ASSERT_FALSE(pad->IsInteractable());
        }
        scene.Frames(1);
    }
    EXPECT_TRUE(scene.victoryScreen->ActiveSelf());
    EXPECT_FALSE(scene.gameOverScreen->ActiveSelf());
    EXPECT_EQ(scene.Sequence().size(), 5u);
    const Texts sounds = scene.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "correct"), 5);
    EXPECT_EQ(sounds.back(), "victory");
}

TEST(MRGGameControllerFlowTest, TheTimerCountsDuringTheDemoWhichLosesByTimeWhenTooSlow) {
    MemoryGameScene scene;
    scene.controller->gameMode = GameMode::AIDemo;
    scene.controller->time = 3.75f;
    scene.Start();
    scene.RunUntilPadOpens();  // round 1's playback is over: the demo waits 0.5 s before its press
    const float left = scene.TimeLeft();
    scene.Frames(4);
    EXPECT_NEAR(scene.TimeLeft(), left - 0.4f, 1e-4f);

    // Round 1's bonus is not enough for round 2: the time runs out between the demo's two presses.
    int frames = 0;
    while (!scene.IsGameOver() && frames++ < 100) {
        scene.Frames(1);
    }
    ASSERT_TRUE(scene.IsGameOver());
    EXPECT_EQ(scene.Sequence().size(), 2u);
    EXPECT_EQ(DemoPresses(scene), 2u);
    EXPECT_EQ(scene.timerText->Text(), "0");
    EXPECT_TRUE(scene.timerClip->IsPlaying());
    EXPECT_EQ(scene.Sounds().back(), "timeUp");

    scene.Frames(14);
    EXPECT_FALSE(scene.gameOverScreen->ActiveSelf());
    scene.Frames(1);  // 1.5 s after the time ran out
    EXPECT_TRUE(scene.gameOverScreen->ActiveSelf());

    // Nothing stops the demo: it plays on beneath the screen up to its last round, whose victory routine
    // finds the game already decided.
    scene.Frames(300);
    EXPECT_EQ(scene.Sequence().size(), 5u);
    EXPECT_FALSE(scene.victoryScreen->ActiveSelf());
    const Texts sounds = scene.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "timeUp"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "gameOver"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "victory"), 0);
}

TEST(MRGGameControllerFlowTest, PauseHoldsTheDemosWaitBeforeItsFirstPressAndBetweenItsPresses) {
    MemoryGameScene scene;
    scene.controller->gameMode = GameMode::AIDemo;
    scene.controller->time = 30.0f;
    scene.Start();
    scene.RunUntilPadOpens();
    scene.Frames(20);  // round 1: one press
    scene.RunUntilPadOpens();
    const size_t before = DemoPresses(scene);

    // Paused at once: the 0.5 s before the first press stand still.
    scene.controller->Pause(true);
    scene.Frames(50);
    EXPECT_EQ(DemoPresses(scene), before);
    scene.controller->Unpause();
    scene.Frames(4);
    EXPECT_EQ(DemoPresses(scene), before);
    scene.Frames(1);
    EXPECT_EQ(DemoPresses(scene), before + 1);

    // Paused right after the first press: so do the 0.6 s before the second.
    scene.controller->Pause(true);
    scene.Frames(50);
    EXPECT_EQ(DemoPresses(scene), before + 1);
    scene.controller->Unpause();
    scene.Frames(5);
    EXPECT_EQ(DemoPresses(scene), before + 1);
    scene.Frames(1);
    EXPECT_EQ(DemoPresses(scene), before + 2);
}

TEST(MRGGameControllerFlowTest, PauseHoldsTheEndScreensDelay) {
    for (bool win : {false, true}) {
        SCOPED_TRACE(win ? "victory" : "game over");
        MemoryGameScene scene;
        scene.controller->rounds = 1;
        scene.Start();
        scene.RunUntilPadOpens();
        scene.Press(win ? scene.Sequence()[0] : (scene.Sequence()[0] + 1) % 4);
        ASSERT_TRUE(scene.IsGameOver());
        platform::GameObject* screen = win ? scene.victoryScreen : scene.gameOverScreen;

        // Past the game's end the pause key leaves for the menu; a pause from the scene's UI still holds.
        scene.controller->Pause(false);
        scene.Frames(50);
        EXPECT_FALSE(screen->ActiveSelf());
        scene.controller->Unpause();
        scene.Frames(4);
        EXPECT_FALSE(screen->ActiveSelf());
        scene.Frames(1);  // 0.5 s of play after the press
        EXPECT_TRUE(screen->ActiveSelf());
        EXPECT_EQ(scene.Sounds().back(), win ? "victory" : "gameOver");
    }
}

TEST(MRGGameControllerFlowTest, RestartRightAfterAWrongPressStartsAfreshWhileTheOldScreenStillComes) {
    MemoryGameScene scene;
    scene.Start();
    scene.RunUntilPadOpens();
    scene.PressSequence();
    // Round 1's bonus made `time` the full-bar value: 10 s less 1.6 s of round 1, plus 1.
    const float fullTime = scene.controller->time;
    EXPECT_NEAR(fullTime, 9.4f, 1e-4f);
    scene.RunUntilPadOpens();
    scene.Press((scene.Sequence()[0] + 1) % 4);
    scene.Frames(1);
    ASSERT_TRUE(scene.IsGameOver());

    scene.harness.device().TapKey(KeyCode::Return);  // the confirm button works as soon as the game is over
    scene.Frames(1);
    EXPECT_FALSE(scene.IsGameOver());
    EXPECT_EQ(scene.roundsText->Text(), "ROUND 1");
    EXPECT_EQ(scene.Read<int32_t>("roundsCount"), 1);
    EXPECT_EQ(scene.Sequence().size(), 1u);
    EXPECT_EQ(scene.TimeLeft(), fullTime);
    EXPECT_EQ(scene.timerText->Text(), "9");
    EXPECT_FALSE(scene.gameOverScreen->ActiveSelf());

    // Restart cancels nothing: 0.5 s after the wrong press the old routine shows its screen and sound.
    scene.Frames(2);
    EXPECT_FALSE(scene.gameOverScreen->ActiveSelf());
    scene.Frames(1);
    EXPECT_TRUE(scene.gameOverScreen->ActiveSelf());
    EXPECT_EQ(scene.Sounds().back(), "gameOver");
    EXPECT_FALSE(scene.IsGameOver());

    // The new game goes on underneath: its single note plays and can be pressed.
    scene.RunUntilPadOpens();
    scene.PressSequence();
    EXPECT_EQ(scene.Sequence().size(), 2u);
}

TEST(MRGGameControllerFlowTest, RestartFromThePauseScreenClearsThePauseButLeavesTheTimeScale) {
    MemoryGameScene scene;
    scene.Start();
    scene.RunUntilPadOpens();
    scene.harness.device().TapKey(KeyCode::Escape);
    scene.Frames(1);
    ASSERT_TRUE(scene.pauseScreen->ActiveSelf());
    const size_t before = scene.Sounds().size();

    scene.controller->Restart();  // the pause screen's button
    EXPECT_FALSE(scene.Read<bool>("isPaused"));
    EXPECT_FALSE(scene.pauseScreen->ActiveSelf());
    EXPECT_EQ(scene.TimeScale(), 0.0f);
    scene.Frames(20);  // the new playback waits on scaled time, which still stands
    EXPECT_EQ(scene.Sounds().size(), before);
    EXPECT_EQ(scene.TimeLeft(), 10.0f);

    // Not paused as far as the game knows: the pause button pauses again and shows the screen.
    scene.harness.device().TapKey(KeyCode::Escape);
    scene.Frames(1);
    EXPECT_TRUE(scene.Read<bool>("isPaused"));
    EXPECT_TRUE(scene.pauseScreen->ActiveSelf());
}

TEST(MRGGameControllerFlowTest, RestartDuringAPlaybackLeavesItRunningBesideTheNewOne) {
    MemoryGameScene scene;
    scene.Start();
    scene.Frames(4);  // round 1's playback is still in its start delay
    scene.controller->Restart();
    ASSERT_EQ(scene.Sequence().size(), 1u);
    const std::string note = "note" + std::to_string(scene.Sequence()[0]);

    // The first playback ends its delay on time and walks the sequence of that moment: the new game's.
    scene.Frames(6);
    EXPECT_EQ(scene.Sounds(), (Texts{note}));
    scene.Frames(3);
    EXPECT_EQ(scene.Sounds(), (Texts{note}));
    scene.Frames(1);  // 1 s after the restart the new playback plays the same note
    EXPECT_EQ(scene.Sounds(), (Texts{note, note}));
}

TEST(MRGGameControllerFlowTest, WithoutScreensTheEndingsPlayNoScreenSound) {
    MemoryGameScene::Pieces pieces;
    pieces.screens = false;
    for (bool win : {false, true}) {
        SCOPED_TRACE(win ? "victory" : "game over");
        MemoryGameScene scene(pieces);
        scene.controller->rounds = 1;
        scene.Start();
        scene.RunUntilPadOpens();
        scene.Press(win ? scene.Sequence()[0] : (scene.Sequence()[0] + 1) % 4);
        EXPECT_TRUE(scene.IsGameOver());
        scene.Frames(20);
        const Texts sounds = scene.Sounds();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), win ? "correct" : "wrong"), 1);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "gameOver"), 0);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "victory"), 0);
    }
}

}  // namespace
}  // namespace MemoryRepeatGame
