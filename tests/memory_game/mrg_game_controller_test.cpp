#include "memory_game/mrg_game_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/memory_game/memory_game_scene.h"

namespace MemoryRepeatGame {
namespace {

using Texts = std::vector<std::string>;
using testing::MemoryGameScene;

std::string Note(int32_t pad) {
    return "note" + std::to_string(pad);
}

TEST(MRGGameControllerTest, FirstFrameShowsRoundOneThenPlaysOneNoteAndOpensThePad) {
    MemoryGameScene scene;
    scene.Start();

    EXPECT_EQ(scene.roundsText->Text(), "ROUND 1");
    EXPECT_FALSE(scene.harness.runtime().GetInput().multiTouchEnabled);
    EXPECT_FALSE(scene.cursor->Object().ActiveSelf());
    EXPECT_FALSE(scene.bonusText->Object().ActiveSelf());
    EXPECT_FALSE(scene.pauseScreen->ActiveSelf());
    EXPECT_TRUE(scene.ShownHints().empty());
    EXPECT_EQ(scene.Selected(), nullptr);
    ASSERT_EQ(scene.Sequence().size(), 1u);
    const int32_t note = scene.Sequence()[0];
    for (const platform::UiButton* pad : scene.pads) {
        EXPECT_FALSE(pad->IsInteractable());
    }

    scene.Frames(9);  // 0.9 s after the first frame: still the start delay
    EXPECT_TRUE(scene.Sounds().empty());
    EXPECT_TRUE(scene.Events(note).empty());
    scene.Frames(1);  // 1 s: the note plays, sound and animation
    EXPECT_EQ(scene.Sounds(), (Texts{Note(note)}));
    EXPECT_EQ(scene.Events(note), (Texts{"Animator1"}));

    scene.Frames(4);
    EXPECT_FALSE(scene.pads[0]->IsInteractable());
    scene.Frames(1);  // 0.5 s after the note the player may press, with the focus on the first button
    for (const platform::UiButton* pad : scene.pads) {
        EXPECT_TRUE(pad->IsInteractable());
    }
    EXPECT_EQ(scene.Selected(), &scene.pads[0]->Object());
    EXPECT_EQ(scene.Sounds().size(), 1u);
}

TEST(MRGGameControllerTest, ThePauseScreenIsSwitchedOnAtCreationAndOffAgainAtTheFirstFrame) {
    MemoryGameScene scene;
    scene.pauseScreen->SetActive(false);  // built hidden, as a screen waiting for its moment is
    scene.harness.Awaken();
    EXPECT_TRUE(scene.pauseScreen->ActiveSelf()) << "its own set-up has run before the player can pause";
    scene.Start();
    EXPECT_FALSE(scene.pauseScreen->ActiveSelf());
}

TEST(MRGGameControllerTest, FiveRoundsWinWithABonusOfNSecondsForRoundN) {
    MemoryGameScene scene;
    scene.Start();
    for (int32_t round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        scene.RunUntilPadOpens();
        const std::vector<int32_t> notes = scene.Sequence();
        ASSERT_EQ(notes.size(), static_cast<size_t>(round));
        EXPECT_EQ(scene.Read<int32_t>("roundsCount"), round);
        EXPECT_EQ(scene.roundsText->Text(), "ROUND " + std::to_string(round));

        // Every press but the last sounds only its own button (once from PressButton, once from the button
        // sound's own click listener) and leaves the bonus label alone.
        for (size_t index = 0; index + 1 < notes.size(); ++index) {
            const size_t before = scene.Sounds().size();
            scene.Press(notes[index]);
            EXPECT_EQ(scene.SoundsSince(before), (Texts{Note(notes[index]), Note(notes[index])}));
            EXPECT_EQ(scene.Events(notes[index]).back(), "Animator2");
        }
        const float left = scene.TimeLeft();
        const size_t before = scene.Sounds().size();
        scene.Press(notes.back());

        EXPECT_EQ(scene.SoundsSince(before), (Texts{Note(notes.back()), "correct", Note(notes.back())}));
        EXPECT_TRUE(scene.bonusText->Object().ActiveSelf());
        EXPECT_EQ(scene.bonusText->Text(), "+" + std::to_string(round));
        EXPECT_EQ(scene.bonusClip->PlayCount(), round);
        EXPECT_FLOAT_EQ(scene.TimeLeft(), left + static_cast<float>(round));
        EXPECT_EQ(scene.controller->time, scene.TimeLeft());  // the bar's full value follows the bonus
        EXPECT_EQ(scene.IsGameOver(), round == 5);
    }

    // The fifth round wins: no new note, the round count stays, the victory screen comes 0.5 s later.
    EXPECT_EQ(scene.Sequence().size(), 5u);
    EXPECT_EQ(scene.Read<int32_t>("roundsCount"), 5);
    const size_t before = scene.Sounds().size();
    scene.Frames(4);
    EXPECT_FALSE(scene.victoryScreen->ActiveSelf());
    scene.Frames(1);
    EXPECT_TRUE(scene.victoryScreen->ActiveSelf());
    EXPECT_FALSE(scene.gameOverScreen->ActiveSelf());
    EXPECT_EQ(scene.SoundsSince(before), (Texts{"victory"}));

    // While the victory routine waited the pad was still open; a press then is heard but not judged.
    scene.Press(0);
    EXPECT_EQ(scene.SoundsSince(before), (Texts{"victory", "note0", "note0"}));
    EXPECT_FALSE(scene.gameOverScreen->ActiveSelf());
}

TEST(MRGGameControllerTest, AWrongPressClosesThePadAtOnceAndShowsGameOverHalfASecondLater) {
    MemoryGameScene scene;
    scene.speaker->SetPitch(1.7f);  // a leftover pitch from elsewhere; judgement sounds play at 1
    scene.Start();
    scene.RunUntilPadOpens();
    scene.PressSequence();
    scene.RunUntilPadOpens();  // round 2: the first note right, the second wrong
    const std::vector<int32_t> notes = scene.Sequence();
    scene.Press(notes[0]);
    const int32_t wrong = (notes[1] + 1) % 4;
    const size_t before = scene.Sounds().size();
    scene.timerClip->Play();
    scene.Press(wrong);
    EXPECT_FALSE(scene.timerClip->IsPlaying());  // the game-over routine's first step stops the timer icon

    EXPECT_EQ(scene.SoundsSince(before), (Texts{Note(wrong), "wrong", Note(wrong)}));
    EXPECT_EQ(scene.speaker->Plays()[before + 1].pitch, 1.0f);
    EXPECT_TRUE(scene.IsGameOver());
    EXPECT_EQ(scene.Read<int32_t>("sequenceIndex"), 0);
    for (const platform::UiButton* pad : scene.pads) {
        EXPECT_FALSE(pad->IsInteractable());
    }
    const float left = scene.TimeLeft();
    scene.Frames(4);
    EXPECT_FALSE(scene.gameOverScreen->ActiveSelf());
    EXPECT_EQ(scene.TimeLeft(), left);  // the timer stops with the game
    // The screen's sound plays at whatever pitch the source has by then; only the routine's start reset it.
    scene.speaker->SetPitch(1.3f);
    scene.Frames(1);
    EXPECT_TRUE(scene.gameOverScreen->ActiveSelf());
    EXPECT_EQ(scene.SoundsSince(before).back(), "gameOver");
    EXPECT_EQ(scene.speaker->Plays().back().pitch, 1.3f);
}

TEST(MRGGameControllerTest, AnEmptySoundSourceTagFindsNoSourceAndTheGamePlaysOnSilently) {
    MemoryGameScene scene;
    // Untagged, the shared source is the first object a lookup of the empty tag would match.
    scene.speaker->Object().SetTag("");
    scene.speaker->SetPitch(1.7f);
    scene.controller->soundSourceTag.clear();
    scene.Start();
    scene.RunUntilPadOpens();
    scene.PressSequence();
    scene.RunUntilPadOpens();
    scene.Press((scene.Sequence()[0] + 1) % 4);
    ASSERT_TRUE(scene.IsGameOver());
    scene.Frames(5);

    EXPECT_TRUE(scene.gameOverScreen->ActiveSelf());
    EXPECT_TRUE(scene.Sounds().empty());
    EXPECT_EQ(scene.speaker->Pitch(), 1.7f);
    EXPECT_TRUE(scene.harness.Warnings().empty());
}

TEST(MRGGameControllerTest, TheBonusLabelWritesTheBonusInItsShortestForm) {
    struct Case {
        float unit;
        const char* label;
    };
    for (const Case& c : {Case{1.0f, "+1"}, Case{1.5f, "+1.5"}, Case{0.25f, "+0.25"}, Case{0.1f, "+0.1"},
                          Case{2.0f, "+2"}, Case{0.0f, "+0"}}) {
        SCOPED_TRACE(c.label);
        MemoryGameScene scene;
        scene.controller->timeBonusPerLevel = c.unit;
        scene.Start();
        scene.RunUntilPadOpens();
        const float left = scene.TimeLeft();
        scene.PressSequence();
        EXPECT_EQ(scene.bonusText->Text(), c.label);
        EXPECT_EQ(scene.TimeLeft(), left + c.unit);
    }
}

TEST(MRGGameControllerTest, WithTheTimerOffThereIsNoDisplayNoCountdownAndNoBonus) {
    MemoryGameScene scene;
    scene.controller->enableTimer = false;
    scene.Start();
    EXPECT_FALSE(scene.timerText->Object().Parent()->ActiveSelf());
    EXPECT_FALSE(scene.bonusText->Object().ActiveSelf());
    scene.RunUntilPadOpens();
    scene.PressSequence();
    EXPECT_FALSE(scene.bonusText->Object().ActiveSelf());
    EXPECT_EQ(scene.bonusClip->PlayCount(), 0);
    EXPECT_EQ(scene.controller->time, 10.0f);
    EXPECT_EQ(scene.TimeLeft(), 10.0f);
    scene.Frames(150);  // far beyond the 10 s: never lost by time
    EXPECT_FALSE(scene.IsGameOver());
    EXPECT_EQ(scene.Sequence().size(), 2u);
}

TEST(MRGGameControllerTest, OneOrNoRoundsToPlayWinOnTheFirstRound) {
    for (int32_t rounds : {0, 1}) {
        SCOPED_TRACE(rounds);
        MemoryGameScene scene;
        scene.controller->rounds = rounds;
        scene.Start();
        scene.RunUntilPadOpens();
        scene.timerClip->Play();
        scene.PressSequence();
        EXPECT_TRUE(scene.IsGameOver());
        EXPECT_FALSE(scene.timerClip->IsPlaying());  // the victory routine's first step stops the timer icon
        EXPECT_EQ(scene.Sequence().size(), 1u);
        scene.Frames(5);
        EXPECT_TRUE(scene.victoryScreen->ActiveSelf());
    }
}

TEST(MRGGameControllerTest, APadOfOneButtonDrawsOnlyThatButton) {
    MemoryGameScene::Pieces pieces;
    pieces.buttons = 1;
    MemoryGameScene scene(pieces);
    scene.controller->rounds = 3;
    scene.Start();
    for (int round = 1; round <= 3; ++round) {
        scene.RunUntilPadOpens();
        EXPECT_EQ(scene.Sequence(), std::vector<int32_t>(static_cast<size_t>(round), 0));
        scene.PressSequence();
    }
    EXPECT_TRUE(scene.IsGameOver());
    const Texts sounds = scene.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "correct"), 3);
}

TEST(MRGGameControllerTest, FromRoundTwoOnThePadClosesWhenTheNotesBegin) {
    MemoryGameScene scene;
    scene.Start();
    scene.RunUntilPadOpens();
    scene.PressSequence();  // round 1 complete: round 2's start delay begins with the pad still open
    const size_t before = scene.Sounds().size();
    int frames = 0;
    while (scene.Sounds().size() == before && frames < 50) {
        ASSERT_TRUE(scene.pads[0]->IsInteractable()) << "open until the notes begin, frame " << frames;
        scene.Frames(1);
        ++frames;
    }
    ASSERT_GT(scene.Sounds().size(), before) << "round 2's first note";
    for (const platform::UiButton* pad : scene.pads) {
        EXPECT_FALSE(pad->IsInteractable());
    }
    scene.RunUntilPadOpens();
    EXPECT_TRUE(scene.pads[0]->IsInteractable());
}

// Each round draws one note from the whole pad: over enough rounds every button comes up, and no draw
// names a button past the last (checked before the playback would reach it).
TEST(MRGGameControllerTest, TheRandomDrawReachesEveryPadButtonAndNothingPastIt) {
    MemoryGameScene scene;
    scene.controller->rounds = 24;
    scene.controller->enableTimer = false;
    scene.Start();
    std::vector<int32_t> notes;
    for (int round = 1; round <= 24; ++round) {
        SCOPED_TRACE(round);
        notes = scene.Sequence();
        ASSERT_EQ(notes.size(), static_cast<size_t>(round));
        ASSERT_GE(notes.back(), 0);
        ASSERT_LT(notes.back(), static_cast<int32_t>(scene.pads.size()));
        scene.RunUntilPadOpens();
        scene.PressSequence();
    }
    EXPECT_TRUE(scene.IsGameOver()) << "won";
    for (int32_t pad = 0; pad < static_cast<int32_t>(scene.pads.size()); ++pad) {
        EXPECT_NE(std::find(notes.begin(), notes.end(), pad), notes.end()) << "pad " << pad << " never drawn";
    }
}

TEST(MRGGameControllerTest, WithoutStateMachinesTheButtonsPlayTheirButtonPressState) {
    MemoryGameScene scene;
    scene.controller->useStateMachineForAnimation = false;
    scene.Start();
    scene.RunUntilPadOpens();
    const int32_t note = scene.Sequence()[0];
    const auto* animation =
        scene.pads[static_cast<size_t>(note)]->GetComponent<platform::AnimationController>();
    EXPECT_EQ(animation->PlayedStates(), (Texts{"ButtonPress"}));
    scene.Press(note);
    EXPECT_EQ(animation->PlayedStates(), (Texts{"ButtonPress", "ButtonPress"}));
    EXPECT_TRUE(scene.Events(note).empty());
}

TEST(MRGGameControllerTest, APressDuringTheStartDelayIsJudgedAgainstTheNewSequence) {
    MemoryGameScene scene;
    scene.Start();
    scene.RunUntilPadOpens();
    scene.PressSequence();  // round 1 done: round 2's playback waits its start delay, the pad still open
    ASSERT_TRUE(scene.pads[0]->IsInteractable());
    const std::vector<int32_t> notes = scene.Sequence();
    scene.Press(notes[0]);
    EXPECT_EQ(scene.Read<int32_t>("sequenceIndex"), 1);
    EXPECT_FALSE(scene.IsGameOver());
    scene.RunUntilPadOpens();
    EXPECT_EQ(scene.Read<int32_t>("sequenceIndex"), 1);  // the playback does not start the round over
    scene.Press(notes[1]);
    EXPECT_EQ(scene.Sequence().size(), 3u);
}

TEST(MRGGameControllerTest, TheCursorShowsForDirectionsHidesForPointerAndFollowsTheSelection) {
    MemoryGameScene scene;
    scene.Start();
    scene.RunUntilPadOpens();
    platform::GameObject& marker = scene.cursor->Object();

    scene.harness.device().SetAxis("Horizontal", 1.0f);
    scene.Frames(1);
    EXPECT_TRUE(marker.ActiveSelf());
    EXPECT_EQ(marker.Position(), scene.pads[0]->Object().Position());

    scene.harness.runtime().GetEventSystem().SetSelectedObject(&scene.pads[2]->Object());
    scene.Frames(1);
    EXPECT_EQ(marker.Position(), scene.pads[2]->Object().Position());

    scene.harness.device().Tap({10.0f, 10.0f});
    scene.Frames(1);
    EXPECT_FALSE(marker.ActiveSelf());

    // Direction and pointer movement in one frame: hidden.
    scene.harness.device().SetAxis("Vertical", 1.0f);
    scene.harness.device().MovePointer({300.0f, 300.0f});
    scene.Frames(1);
    EXPECT_FALSE(marker.ActiveSelf());

    // Hidden, it still follows the selection, so it shows in the right place when directions come back.
    scene.harness.runtime().GetEventSystem().SetSelectedObject(&scene.pads[3]->Object());
    scene.harness.device().Tap({10.0f, 10.0f});
    scene.Frames(1);
    EXPECT_FALSE(marker.ActiveSelf());
    EXPECT_EQ(marker.Position(), scene.pads[3]->Object().Position());
}

TEST(MRGGameControllerTest, APadThatIsMissingOrIncompleteWarnsAndDoesNotCrash) {
    struct Case {
        const char* name;
        void (*spoil)(MemoryGameScene&);
        size_t notesDrawn;
    };
    const Case cases[] = {
        {"no holder", [](MemoryGameScene& s) { s.holder->SetName("Elsewhere"); }, 0},
        {"holder without children",
         [](MemoryGameScene& s) {
             platform::GameObject& empty = s.harness.Object("Empty");
             s.controller->buttonsHolder = &empty;
         },
         0},
        {"a child without a button", [](MemoryGameScene& s) { s.harness.Object("Label", s.holder); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryGameScene scene;
        c.spoil(scene);
        scene.Start();
        EXPECT_EQ(scene.harness.Warnings().size(), 1u);
        EXPECT_EQ(scene.Sequence().size(), c.notesDrawn);
        scene.Frames(30);
        scene.controller->PressButton(scene.pads[1]);
        scene.controller->PressButton(nullptr);
        EXPECT_EQ(scene.harness.Warnings().size(), 1u);
    }
}

}  // namespace
}  // namespace MemoryRepeatGame
