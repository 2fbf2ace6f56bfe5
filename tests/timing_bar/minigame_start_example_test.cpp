/*
 * Plays the timing-bar minigame through MinigameStartExample, from the start call to the rewards
 * handed back. The fixture connects a picture library, a panel, a starter and two buttons, and
 * runs one frame before the test body begins. A test then starts a minigame, plays it with HitOnce
 * and MissOnce, which watch the marker and tap the key, runs one more frame and reads the rows,
 * log lines and subscription counts. Hits must come before the miss, because the miss ends the
 * round. The last test builds its own scene without a library.
 */
#include "timing_bar/minigame_start_example.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/built_in_components.h"
#include "tests/support/scene_harness.h"
#include "tests/timing_bar/minigame_panel.h"
#include "timing_bar/item_pictures_library.h"

namespace {

using timing_bar_testing::MinigamePanel;
using timing_bar_testing::ReadState;
using timing_bar_testing::SetField;
using Strings = std::vector<std::string>;

// Compares whole lines, so "You won: 1 items" does not match a longer line that contains it.
size_t CountOf(const Strings& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

// The scene of the mining road: a library of six item pictures, the minigame panel, the starter, and the
// UI buttons that start mining and close the result screen.
class MiningRoadTest : public ::testing::Test {
protected:
    // The members below are already built when this body runs, so it has only to fill in fields
    // and connect them.
    MiningRoadTest() {
        platform::Assets& assets = harness.runtime().GetAssets();
        platform::ValueList pictures;
        // The order matters: the tests expect the ore picture at index 0, amethyst at 1,
        // strawberry at 4 and trout at 5.
        for (const char* name : {"ore", "amethyst", "topaz", "unused", "strawberry", "trout"}) {
            sprites.push_back(assets.AddSprite(name));
            pictures.emplace_back(sprites.back());
        }
        SetField(harness.Object("Library").AddComponent<ItemPicturesLibrary>(), "sprites",
                 platform::Value(pictures));

        // With this action the round goes on after a hit, which is what lets a test call HitOnce
        // several times before the miss.
        SetField(panel.minigame, "onSuccessHitAction",
                 SliderMinigame::SuccessHitAction::IncreaseSpeedAndReset);
        SetField(panel.minigame, "ShowResultScreen", true);
        SetField(panel.minigame, "ShowScore", true);
        // Both delays last 30 frames at the harness's 1/60 s a frame; the frame counts in the
        // tests depend on this.
        SetField(panel.minigame, "StartDelay", 0.5f);
        SetField(panel.minigame, "CloseDelay", 0.5f);

        // One panel serves all three starts, so a test can read the same panel whichever start it
        // uses. The test that counts subscriptions per minigame replaces two of these.
        SetField(starter, "MiningMinigame", &panel.minigame);
        SetField(starter, "CookingMinigame", &panel.minigame);
        SetField(starter, "FishingMinigame", &panel.minigame);
        // The buttons call operations by name, so a click takes the same way as one set up in a
        // scene file.
        startButton.OnClick().AddCall({&starter, "StartMiningMinigame", {}});
        closeButton.OnClick().AddCall({&panel.minigame, "CloseMiniGame", {}});
        // Brings everything into the game before a test clicks or reads state.
        harness.Frames(1);
    }

    // Frame by frame until `done`, at most `limit` frames.
    template <typename Done>
    bool RunUntil(Done done, int limit = 2000) {
        // The condition is asked before each frame and once more after the last, so a change made
        // by the final frame still counts. The default limit is about 33 seconds of game frames.
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) {
                return true;
            }
            harness.Frames(1);
        }
        return done();
    }
    // Plays like a child would: watches the marker and presses when it is well inside the zone, so that
    // the press, which counts in the next frame after one more step, still lands inside.
    void HitOnce() {
        // Compared against the count at entry, so the helper works for the first hit and for later
        // ones alike.
        const int32_t before = Hits();
        bool pressed = false;
        // A failure here ends the helper but not the test that called it.
        ASSERT_TRUE(RunUntil([&] {
            if (Hits() > before) {
                return true;
            }
            // One tap for each call: once `pressed` is set, the marker may stay in or return to
            // this range without a second tap, which could otherwise add a hit the test did not
            // ask for.
            if (!pressed && panel.bar.Value() > 45.0f && panel.bar.Value() < 54.0f) {
                harness.device().TapKey(platform::KeyCode::Space);
                pressed = true;
            }
            return false;
        }));
    }
    void MissOnce() {
        ASSERT_TRUE(RunUntil([&] {
            // Asked before the tap, so no key is pressed once the round is over. The wait ends
            // when the minigame reports itself finished, whatever brought that about.
            if (ReadState<bool>(panel.minigame, "isMinigameFinished")) {
                return true;
            }
            // Unlike HitOnce, this taps on every frame the marker spends in the range, since one
            // accepted miss is enough to finish the round.
            if (panel.bar.Value() > 5.0f && panel.bar.Value() < 20.0f) {
                harness.device().TapKey(platform::KeyCode::Space);
            }
            return false;
        }));
    }
    int32_t Hits() { return ReadState<int32_t>(panel.minigame, "successHits"); }

    // Declared first because the members below are created inside its runtime. Members are
    // destroyed in reverse order, so it also outlives them.
    platform::testing::SceneHarness harness{1.0f / 60.0f};
    MinigamePanel panel{harness};
    MinigameStartExample& starter = harness.Object("Starter").AddComponent<MinigameStartExample>();
    platform::UiButton& startButton = harness.Object("MiningButton").AddComponent<platform::UiButton>();
    platform::UiButton& closeButton = harness.Object("CloseButton").AddComponent<platform::UiButton>();
    std::vector<const platform::Sprite*> sprites;
};

TEST_F(MiningRoadTest, PlaysTheMiningRoadFromTheButtonToASecondStart) {
    // The game is paused: the minigame runs on real time regardless.
    harness.runtime().GetTime().SetTimeScale(0.0f);

    startButton.Click();
    // The click has acted at once: the starter is subscribed before any frame has run.
    EXPECT_EQ(panel.minigame.OnMinigameItemsWin().Count(), 1u);
    harness.Frames(1);
    EXPECT_TRUE(harness.log().Contains(platform::LogLevel::Info, "Minigame started minigame"));
    EXPECT_EQ(panel.masterAnimator.CurrentState(), "Show");

    // The start delay: half a second of real time without a move.
    harness.Frames(28);
    // 29 frames have run since the click, 29/60 = 0.483 s, just short of the 0.5 s delay. Three
    // more make 32/60 = 0.533 s, so the marker must have moved.
    EXPECT_EQ(panel.bar.Value(), 0.0f);
    harness.Frames(3);
    EXPECT_GT(panel.bar.Value(), 0.0f);

    // Checking the count after each hit shows that a tap is never counted twice and that the round
    // survives it.
    for (int hit = 1; hit <= 4; ++hit) {
        HitOnce();
        EXPECT_EQ(Hits(), hit);
    }
    MissOnce();
    EXPECT_EQ(Hits(), 4);
    // The result screen is read one frame after the round has finished.
    harness.Frames(1);

    // The result screen: two of the three items are earned, laid out around the centre.
    EXPECT_EQ(panel.resultText.Text(), "Well done");
    EXPECT_EQ(panel.scoreText.Text(), "4 / 99");
    EXPECT_EQ(panel.resultScreenAnimator.CurrentState(), "Show");
    EXPECT_TRUE(panel.restartButton.ActiveSelf());
    EXPECT_EQ(panel.RowTexts(), (Strings{"4x Iron ore", "2x Amethyst"}));
    // The two rows stand 250 units apart around zero; a single row, as in the second round below,
    // stands at zero itself.
    EXPECT_EQ(panel.RowPositions(), (std::vector<float>{-125.0f, 125.0f}));
    const platform::GameObject* firstRow = panel.rewardDisplay.Child(0);
    EXPECT_EQ(firstRow->GetComponent<SliderMinigameWonItemDisplay>()->image->GetSprite(), sprites[0]);
    EXPECT_EQ(panel.rewardDisplay.Child(1)->GetComponent<SliderMinigameWonItemDisplay>()->image->GetSprite(),
              sprites[1]);
    EXPECT_EQ(CountOf(harness.Infos(), "You won: 2 items"), 1u);
    EXPECT_EQ(panel.minigame.OnMinigameItemsWin().Count(), 0u) << "the receiver unsubscribed itself";
    EXPECT_TRUE(harness.Warnings().empty());

    // It waits on the result screen until the close button.
    harness.Frames(120);
    // Those 120 frames are two seconds, four times the close delay, so the panel is not closing by
    // itself.
    EXPECT_TRUE(ReadState<bool>(panel.minigame, "isMinigameRunning"));
    closeButton.Click();
    // 29 frames are 0.483 s, still within the close delay; the two after them reach 31/60 = 0.517
    // s.
    harness.Frames(29);
    EXPECT_FALSE(ReadState<bool>(panel.minigame, "isFinished")) << "the close delay is half a real second";
    harness.Frames(2);
    EXPECT_TRUE(ReadState<bool>(panel.minigame, "isFinished"));
    EXPECT_FALSE(ReadState<bool>(panel.minigame, "isMinigameRunning"));
    EXPECT_EQ(panel.masterAnimator.CurrentState(), "Hide");
    EXPECT_FALSE(panel.restartButton.ActiveSelf());
    EXPECT_EQ(panel.RowTexts().size(), 2u) << "the rows stay on the hidden panel";

    // A second start from the same button clears the old rows and plays again.
    startButton.Click();
    harness.Frames(1);
    // The log keeps the line from the first round, so two in all means one new start.
    EXPECT_EQ(CountOf(harness.Infos(), "Minigame started minigame"), 2u);
    EXPECT_EQ(Hits(), 0);
    EXPECT_TRUE(panel.RowTexts().empty());
    // With the frame above this makes 28 frames, 0.467 s, so the marker must still be at rest.
    harness.Frames(27);
    EXPECT_EQ(panel.bar.Value(), 0.0f) << "a fresh start delay";
    HitOnce();
    MissOnce();
    harness.Frames(1);
    // One hit earns a single ore and no amethyst, and nothing is left over from the first round's
    // four hits.
    EXPECT_EQ(panel.RowTexts(), Strings{"1x Iron ore"});
    EXPECT_EQ(panel.RowPositions(), std::vector<float>{0.0f});
    EXPECT_EQ(CountOf(harness.Infos(), "You won: 1 items"), 1u);
    EXPECT_TRUE(harness.Warnings().empty());
}

TEST_F(MiningRoadTest, PressingStartTwiceWhileRunningRefusesButCallsTheReceiverTwice) {
    startButton.Click();
    startButton.Click();
    // The second click is refused by the minigame, yet the starter has subscribed again, hence a
    // count of two below.
    EXPECT_EQ(harness.Warnings(), Strings{"Tried to start alrady running minigame Minigame!"});
    EXPECT_EQ(panel.minigame.OnMinigameItemsWin().Count(), 2u);
    harness.Frames(1);
    HitOnce();
    MissOnce();
    harness.Frames(1);
    // Both subscriptions are called for the one win, and each call takes one back, which leaves
    // none.
    EXPECT_EQ(CountOf(harness.Infos(), "You won: 1 items"), 2u);
    EXPECT_EQ(panel.minigame.OnMinigameItemsWin().Count(), 0u);
}

TEST_F(MiningRoadTest, EachReceiverCallTakesBackOneOfTheTwoStartsOfItsMinigame) {
    // The three minigames apart, so that undoing a start on one cannot reach another.
    MinigamePanel fishing(harness, "Fishing");
    MinigamePanel cooking(harness, "Cooking");
    SetField(starter, "FishingMinigame", &fishing.minigame);
    SetField(starter, "CookingMinigame", &cooking.minigame);
    // The two new panels join the game here, before the first start.
    harness.Frames(1);

    // A listener between the two starts sees how many subscriptions the first receiver call left.
    std::vector<size_t> seen;
    startButton.Click();
    // Subscribed between the two clicks, so it is called after the first start's receiver and
    // before the second's. It records the count at that moment.
    panel.minigame.OnMinigameItemsWin().Subscribe({&seen, 1}, [&](const SharedWonRewards&) {
        seen.push_back(panel.minigame.OnMinigameItemsWin().Count());
    });
    startButton.Click();
    // Start, listener, start: three subscriptions. The first receiver call leaves two, which the
    // listener sees, and the second leaves the listener alone.
    EXPECT_EQ(panel.minigame.OnMinigameItemsWin().Count(), 3u);
    harness.Frames(1);
    HitOnce();
    MissOnce();
    harness.Frames(1);

    EXPECT_EQ(CountOf(harness.Infos(), "You won: 1 items"), 2u);
    EXPECT_EQ(seen, std::vector<size_t>{2u}) << "after the first call: the listener and one start";
    EXPECT_EQ(panel.minigame.OnMinigameItemsWin().Count(), 1u) << "the second call took back the other";
    // Playing the mining minigame leaves no subscription behind on the other two.
    EXPECT_EQ(fishing.minigame.OnMinigameItemsWin().Count(), 0u);
    EXPECT_EQ(cooking.minigame.OnMinigameItemsWin().Count(), 0u);
}

TEST_F(MiningRoadTest, FishingWithTooFewHitsHandsOverAnEmptyList) {
    starter.StartFishingMinigame();
    harness.Frames(1);
    // Two hits fall one short of the three that the trout requires, so the receiver still runs but
    // gets nothing.
    HitOnce();
    HitOnce();
    MissOnce();
    harness.Frames(1);
    EXPECT_EQ(CountOf(harness.Infos(), "You won: 0 items"), 1u);
    EXPECT_TRUE(panel.RowTexts().empty());
    // The list of possible rewards is separate from what was won: the trout is in it although no
    // row was shown.
    ASSERT_EQ(SliderMinigame::PossibleRewards(harness.runtime())->size(), 1u);
    const SliderMinigameReward& trout = *SliderMinigame::PossibleRewards(harness.runtime())->front();
    EXPECT_EQ(trout.Name, "Trout");
    EXPECT_EQ(trout.Sprite, sprites[5]);
    EXPECT_EQ(trout.RequiredWins, 3);
}

TEST_F(MiningRoadTest, CookingStartsWithTheSingleStrawberry) {
    starter.StartCookingMinigame();
    harness.Frames(1);
    // A single hit is enough for the strawberry, in contrast to the trout.
    HitOnce();
    MissOnce();
    harness.Frames(1);
    EXPECT_EQ(panel.RowTexts(), Strings{"1x Hot Strawberry"});
    EXPECT_EQ(panel.rewardDisplay.Child(0)->GetComponent<SliderMinigameWonItemDisplay>()->image->GetSprite(),
              sprites[4]);
    EXPECT_EQ(CountOf(harness.Infos(), "You won: 1 items"), 1u);
}

TEST_F(MiningRoadTest, AReceiverDestroyedBeforeTheWinIsSkipped) {
    startButton.Click();
    // Destroyed after it has started and subscribed, so the round runs on without it and the row
    // still appears.
    harness.runtime().Destroy(starter.Object());
    harness.Frames(1);
    HitOnce();
    MissOnce();
    harness.Frames(1);
    EXPECT_EQ(panel.RowTexts(), Strings{"1x Iron ore"});
    // The receiver writes this line, so its absence shows that the call was skipped.
    EXPECT_EQ(CountOf(harness.Infos(), "You won: 1 items"), 0u);
    // Its subscription is still there, only dead: the minigame had a receiver, so nothing is missing.
    EXPECT_EQ(panel.minigame.OnMinigameItemsWin().Count(), 1u);
    EXPECT_TRUE(harness.Warnings().empty());
}

// Uses its own harness without a picture library, and sets just the cooking minigame. The fishing
// one is unset too, but no warning names it because it is not started.
TEST(MinigameStartExampleTest, AMissingMinigameOrPictureIsReportedAndNothingCrashes) {
    platform::testing::SceneHarness harness;
    MinigamePanel panel(harness);
    auto& starter = harness.Object("Starter").AddComponent<MinigameStartExample>();
    SetField(starter, "CookingMinigame", &panel.minigame);
    harness.Frames(1);
    // Started twice on purpose: the expected warnings hold the missing minigame once, so a
    // repeated call does not report it again.
    starter.StartMiningMinigame();
    starter.StartMiningMinigame();
    starter.StartCookingMinigame();  // no library has published any picture
    EXPECT_EQ(
        harness.Warnings(),
        (Strings{"MinigameStartExample on \"Starter\" has no MiningMinigame set; the steps that need it are "
                 "skipped",
                 "MinigameStartExample on \"Starter\": ItemPicturesLibrary has published no picture at "
                 "index 4; \"Hot Strawberry\" shows none"}));
    // The missing picture does not stop the start: the minigame runs, and its reward is listed
    // with a null sprite.
    EXPECT_TRUE(ReadState<bool>(panel.minigame, "isMinigameRunning"));
    ASSERT_EQ(SliderMinigame::PossibleRewards(harness.runtime())->size(), 1u);
    EXPECT_EQ(SliderMinigame::PossibleRewards(harness.runtime())->front()->Sprite, nullptr);
}

}  // namespace
