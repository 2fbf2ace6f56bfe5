/*
 * Plays a slider minigame on a test panel and checks what its hits, misses and result screen
 * produce. A typical test starts the minigame with a reward list, presses with the marker at 50
 * for a hit and at 5 for a miss, then runs one more frame, in which the result screen opens and
 * the rewards go to the subscribers. Settings are written and internal state is read by field
 * name, while the effects are seen through the panel's texts, rows, animators and the harness log.
 * Tables of cases cover amounts, row positions, limits, speeds and pieces left unset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text/text_format.h"
#include "tests/support/scene_harness.h"
#include "tests/timing_bar/minigame_panel.h"
#include "timing_bar/slider_minigame.h"

namespace {

using timing_bar_testing::MessageRecorder;
using timing_bar_testing::MinigamePanel;
using timing_bar_testing::ReadState;
using timing_bar_testing::RewardsReceiver;
using timing_bar_testing::SetField;
using Strings = std::vector<std::string>;
using Action = SliderMinigame::SuccessHitAction;

struct RewardGiven {
    const char* name;
    float itemsPerSuccessHit;
    int32_t requiredWins;
};

// The list is returned as a shared pointer, so a test can keep its own reference and alter the
// list before starting, as the empty-slot test does. List order matters: rewards and rows are
// expected in the same order.
SharedRewardList Rewards(std::initializer_list<RewardGiven> rewards) {
    auto list = std::make_shared<SliderMinigameRewardList>();
    for (const RewardGiven& reward : rewards) {
        list->push_back(SliderMinigameReward::Create(reward.name, nullptr, reward.itemsPerSuccessHit,
                                                     reward.requiredWins));
    }
    return list;
}

// Turns the won rewards into plain pairs that gtest can compare and print. Order is kept, so a
// comparison also checks the hand-out order. The pointer must not be null, but the list may be
// empty.
std::vector<std::pair<std::string, int32_t>> Contents(const SharedWonRewards& rewards) {
    std::vector<std::pair<std::string, int32_t>> contents;
    for (const WonReward& won : *rewards) {
        contents.emplace_back(won.ItemName, won.Amount);
    }
    return contents;
}

class ResultsTest : public ::testing::Test {
protected:
    // Hits must not end the game here, or Play could not make several of them; a test about ending
    // on a hit sets the action again. The result screen and score are switched on because most
    // checks read them.
    ResultsTest() {
        SetField(panel.minigame, "onSuccessHitAction", Action::IncreaseSpeedAndReset);
        SetField(panel.minigame, "ShowResultScreen", true);
        SetField(panel.minigame, "ShowScore", true);
        SetField(panel.minigame, "WinAmountAfterText", " pts");
    }
    // The frame with the marker at 0 lets the minigame take up the start before a test presses
    // anything. Zero lies outside the default zone.
    void Start(SharedRewardList rewards) {
        panel.minigame.Begin(std::move(rewards));
        panel.StillFrame(0.0f);
    }
    // Success hits in the middle of the zone, then a miss and the frame that opens the result screen.
    void Play(int hits) {
        // With zero hits only the miss is left, which gives the zero-wins result. Play suits only
        // set-ups where hits leave the game running; where the last hit ends it, tests press by
        // hand instead.
        for (int hit = 0; hit < hits; ++hit) {
            panel.PressAt(50.0f);
        }
        panel.PressAt(5.0f);
        panel.StillFrame(5.0f);
    }
    // Subscribing is left to each test, because a hand-out with nobody subscribed logs a warning
    // that some tests look for and others must not see.
    void Subscribe() { panel.minigame.OnMinigameItemsWin().Subscribe<&RewardsReceiver::Receive>(&receiver); }
    int32_t Hits() { return ReadState<int32_t>(panel.minigame, "successHits"); }
    bool Finished() { return ReadState<bool>(panel.minigame, "isMinigameFinished"); }

    // The harness has to stay declared before the panel, which is built from it. Its argument is
    // the frame length in seconds.
    platform::testing::SceneHarness harness{0.1f};
    MinigamePanel panel{harness};
    RewardsReceiver receiver;
};

// --- Amounts
// ------------------------------------------------------------------------------------------------

struct AmountCase {
    float itemsPerSuccessHit;
    int32_t requiredWins;
    int hits;
    // False when there are fewer hits than requiredWins. The subscribers are then still called,
    // but with an empty list.
    bool earned;
    int32_t amount;
};

// The amount is hits times items, less requiredWins - 1, and only then rounded. So {2, 3, 3} gives
// 2 x 3 - 2 = 4, not 2 for the one hit that counts. Ties go to the even number: 1.5 and 2.5 both
// become 2, and 0.5 becomes 0.
const AmountCase kAmountCases[] = {
    {1, 1, 3, true, 3},
    {1, 3, 5, true, 3},
    {1, 3, 3, true, 1},
    {1, 3, 2, false, 0},
    {2, 1, 3, true, 6},
    {2, 3, 3, true, 4},
    {1.5f, 1, 1, true, 2},
    {2.5f, 1, 1, true, 2},
    {0.5f, 1, 1, true, 0},
    {0.5f, 1, 3, true, 2},
    {0.5f, 1, 5, true, 2},
    // Formed in 32-bit float: 0.7f x 5 is exactly 3.5 there (just below it in double), and 3.5 rounds to 4.
    {0.7f, 1, 5, true, 4},
    {-1, 1, 2, true, -2},
    // Beyond the range of a whole amount: its nearest limit; no amount at all: none.
    {3e9f, 1, 1, true, std::numeric_limits<int32_t>::max()},
    {-3e9f, 1, 1, true, std::numeric_limits<int32_t>::min()},
    {std::numeric_limits<float>::quiet_NaN(), 1, 1, true, 0},
};

class AmountTest : public ResultsTest, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(AmountTest, AmountIsHitsTimesItemsLessTheHitsBeforeTheRequiredRoundedHalfToEven) {
    const AmountCase& given = GetParam();
    Subscribe();
    Start(Rewards({{"Gem", given.itemsPerSuccessHit, given.requiredWins}}));
    Play(given.hits);
    // Stops the test here if there was no single hand-out, since the lines below index the first
    // one.
    ASSERT_EQ(receiver.received.size(), 1u);
    if (!given.earned) {
        EXPECT_TRUE(receiver.received[0]->empty());
        EXPECT_TRUE(panel.RowTexts().empty());
        return;
    }
    EXPECT_EQ(Contents(receiver.received[0]),
              (std::vector<std::pair<std::string, int32_t>>{{"Gem", given.amount}}));
    // An earned reward gets its row whatever the amount, so 0.5 items for one hit is listed and
    // shown as "0x Gem".
    EXPECT_EQ(panel.RowTexts(), Strings{platform::ToText(given.amount) + "x Gem"});
}

INSTANTIATE_TEST_SUITE_P(Cases, AmountTest, ::testing::ValuesIn(kAmountCases));

TEST_F(ResultsTest, LogsTheRequirementOfEveryRecordAndHandsOutTheEarnedOnesInListOrder) {
    Subscribe();
    // After four hits the first reward gives 4, the second 4 - 2 = 2, and the third, which needs
    // five, is left out of the hand-out though its requirement is still logged.
    Start(Rewards({{"Iron ore", 1, 1}, {"Amethyst", 1, 3}, {"Pink Topaz", 1, 5}}));
    Play(4);
    const Strings infos = harness.Infos();
    for (const char* line :
         {"Req wins: 1 Current wins: 4 ", "Req wins: 3 Current wins: 4 ", "Req wins: 5 Current wins: 4 "}) {
        // The logged lines end in a space, and the search is for the whole line, so the space has
        // to stay in the expected text.
        EXPECT_NE(std::find(infos.begin(), infos.end(), line), infos.end()) << line;
    }
    ASSERT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(Contents(receiver.received[0]),
              (std::vector<std::pair<std::string, int32_t>>{{"Iron ore", 4}, {"Amethyst", 2}}));
    EXPECT_EQ(panel.resultText.Text(), "Well done");
    // The score is the hits over maxWins; 99 is the panel's value when a test sets none.
    EXPECT_EQ(panel.scoreText.Text(), "4 / 99");
}

TEST_F(ResultsTest, AnEmptySlotInTheListIsPassedOverWithoutItsLine) {
    Subscribe();
    SharedRewardList list = Rewards({{"Iron ore", 1, 1}, {"Amethyst", 1, 2}});
    // The empty slot sits between two real rewards, so the second one is reached only if the walk
    // through the list goes on past the null.
    list->insert(list->begin() + 1, nullptr);
    Start(list);
    Play(2);
    const Strings infos = harness.Infos();
    EXPECT_EQ(std::count_if(infos.begin(), infos.end(),
                            [](const std::string& line) { return line.starts_with("Req wins: "); }),
              2);
    ASSERT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(Contents(receiver.received[0]),
              (std::vector<std::pair<std::string, int32_t>>{{"Iron ore", 2}, {"Amethyst", 1}}));
    EXPECT_EQ(panel.RowTexts(), (Strings{"2x Iron ore", "1x Amethyst"}));
}

// --- Display offsets ---------------------------------------------------------------------------------------

struct OffsetCase {
    int rows;
    std::vector<float> positions;
};

// Up to five rows, a row stands at (index - (rows - 1) / 2) x 250, with 250 as the spacing in
// effect here. For four rows the first is at -1.5 x 250 = -375 and the last at 375. From six rows
// on, the centring is dropped and each is at 0.
const OffsetCase kOffsetCases[] = {
    {1, {0}},
    {2, {-125, 125}},
    {3, {-250, 0, 250}},
    {4, {-375, -125, 125, 375}},
    {5, {-500, -250, 0, 250, 500}},
    {6, std::vector<float>(6, 0.0f)},
    {10, std::vector<float>(10, 0.0f)},
    // Past the ten offsets: every row still laid out (at 0) and every reward still handed out.
    {12, std::vector<float>(12, 0.0f)},
};

class OffsetTest : public ResultsTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(OffsetTest, RowsAreCentredOnZeroUpToFiveAndStackedAtZeroBeyond) {
    const OffsetCase& given = GetParam();
    auto list = std::make_shared<SliderMinigameRewardList>();
    for (int index = 0; index < given.rows; ++index) {
        list->push_back(SliderMinigameReward::Create("Item " + platform::ToText(index), nullptr, 1.0f, 1));
    }
    Subscribe();
    Start(list);
    // One hit is enough to earn each reward, as all of them require one win, so the number of rows
    // equals the length of the list.
    Play(1);
    EXPECT_EQ(panel.RowPositions(), given.positions);
    ASSERT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(receiver.received[0]->size(), static_cast<size_t>(given.rows));
    // The display animation is played once for the whole set, not once per row.
    EXPECT_EQ(panel.itemDisplayAnimator.PlayedStates(), Strings{"Show"});
}

INSTANTIATE_TEST_SUITE_P(Cases, OffsetTest, ::testing::ValuesIn(kOffsetCases));

TEST_F(ResultsTest, ItemOffsetSetsTheSpacingAndRowsStayUntilTheNextStart) {
    SetField(panel.minigame, "ItemOffset", 100.0f);
    Subscribe();
    Start(Rewards({{"A", 1, 1}, {"B", 2, 1}}));
    Play(2);
    // Two rows at a spacing of 100 stand half a spacing either side of zero. The amounts below are
    // 2 x 1 and 2 x 2.
    EXPECT_EQ(panel.RowPositions(), (std::vector<float>{-50, 50}));
    EXPECT_EQ(panel.RowTexts(), (Strings{"2x A", "4x B"}));

    panel.minigame.CloseMiniGame();
    harness.Frames(1);
    EXPECT_EQ(panel.RowTexts().size(), 2u) << "the rows stay on the closed panel";
    Start(Rewards({{"C", 1, 1}}));
    // The old rows are looked for only after a further frame, so the test does not demand that
    // they are gone as soon as the start is requested.
    harness.Frames(1);
    EXPECT_TRUE(panel.RowTexts().empty()) << "destroyed at the next start";
    EXPECT_EQ(panel.rewardDisplay.ChildCount(), 0u);
}

// --- Success hits ------------------------------------------------------------------------------------------

TEST_F(ResultsTest, WithEndMinigameTheFirstHitEndsItAndSendsTheGameEvent) {
    // Overrides the fixture's action, so the first hit finishes the game and no miss is needed.
    SetField(panel.minigame, "onSuccessHitAction", Action::EndMinigame);
    SetField(panel.minigame, "HaveWinCounter", true);
    SetField(panel.minigame, "winCounterAnimation", SliderMinigame::WinCounterAnimations::Slide);
    SetField(panel.minigame, "GameEventName", "MinigameWon");
    Subscribe();
    Start(Rewards({{"Hot Strawberry", 1, 1}}));
    EXPECT_EQ(panel.winCounterText.Text(), "0 pts");
    panel.PressAt(50.0f);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(Hits(), 1);
    // The hit is counted, yet the counter text stays at its starting value even with the Slide
    // animation chosen: a hit that ends the game by this action skips the counter step.
    EXPECT_EQ(panel.winCounterText.Text(), "0 pts") << "the counter is not updated";
    EXPECT_EQ(harness.runtime().GetGameEvents().History(), Strings{"MinigameWon"});
    EXPECT_TRUE(
        harness.log().Contains(platform::LogLevel::Info, "Minigame sends game event \"MinigameWon\""));
    // The hit only finishes the game; this next frame opens the result screen and hands out the
    // reward.
    panel.StillFrame(50.0f);
    EXPECT_EQ(panel.resultText.Text(), "Well done");
    EXPECT_EQ(receiver.received.size(), 1u);
}

struct LimitCase {
    bool haveWinCounter;
    int32_t maxWins;
    int hits;
    bool finished;
};

TEST_F(ResultsTest, TheWinLimitEndsPlayOnlyWithTheCounterOn) {
    // The limit works only when the counter is on and maxWins is above zero. Four hits with a
    // limit of 0, or two with -1, leave the game running, and so do four hits past a limit of 3
    // with the counter off.
    const LimitCase cases[] = {{true, 3, 3, true},
                               {true, 3, 2, false},
                               {false, 3, 4, false},
                               {true, 0, 4, false},
                               {true, -1, 2, false}};
    for (const LimitCase& given : cases) {
        // Each case gets its own scene, so that hits and sent game events do not carry over from
        // the case before.
        platform::testing::SceneHarness local;
        MinigamePanel table(local);
        SetField(table.minigame, "onSuccessHitAction", Action::IncreaseSpeedAndReset);
        SetField(table.minigame, "HaveWinCounter", given.haveWinCounter);
        SetField(table.minigame, "maxWins", given.maxWins);
        SetField(table.minigame, "GameEventName", "Done");
        table.minigame.Begin(Rewards({{"A", 1, 1}}));
        table.StillFrame(0.0f);
        // The hits are pressed directly rather than through a helper that adds a miss, because a
        // miss would finish the game by itself and hide whether the limit did.
        for (int hit = 0; hit < given.hits; ++hit) {
            table.PressAt(50.0f);
        }
        SCOPED_TRACE(platform::FormatText("counter {0}, maxWins {1}, hits {2}", given.haveWinCounter,
                                          given.maxWins, given.hits));
        EXPECT_EQ(ReadState<bool>(table.minigame, "isMinigameFinished"), given.finished);
        EXPECT_EQ(ReadState<int32_t>(table.minigame, "successHits"), given.hits);
        // The game event goes out once when the limit ends play, and not on the hits before it.
        EXPECT_EQ(local.runtime().GetGameEvents().History().size(), given.finished ? 1u : 0u);
    }
}

TEST_F(ResultsTest, MoreHitsThanMaxWinsShowTheAnyWinsText) {
    // Without the counter the limit does not end play, so the hits can pass it.
    SetField(panel.minigame, "maxWins", 2);
    Subscribe();
    Start(Rewards({{"A", 1, 1}}));
    Play(3);
    EXPECT_EQ(panel.resultText.Text(), "Well done");
    // The "Perfect" text belongs to a total equal to maxWins. Three hits against two are past it,
    // so the ordinary win text is shown.
    EXPECT_EQ(panel.scoreText.Text(), "3 / 2");
}

TEST_F(ResultsTest, ReachingMaxWinsShowsTheMaxWinsText) {
    SetField(panel.minigame, "HaveWinCounter", true);
    SetField(panel.minigame, "maxWins", 4);
    Subscribe();
    Start(Rewards({{"A", 1, 1}}));
    // The fourth hit reaches the limit and finishes the game, so one more frame without a press is
    // all the result screen needs.
    for (int hit = 0; hit < 4; ++hit) {
        panel.PressAt(50.0f);
    }
    panel.StillFrame(50.0f);
    EXPECT_EQ(panel.resultText.Text(), "Perfect");
    EXPECT_EQ(panel.scoreText.Text(), "4 / 4");
}

struct SpeedCase {
    float speed;
    float factor;
    float maximumSpeed;
    std::vector<float> speeds;  // after each success re-arm
};

TEST_F(ResultsTest, EachReArmSpeedsTheMarkerUpToTheCap) {
    // Each hit multiplies the current speed by the factor and then applies the cap. 40 becomes 80,
    // then 160 cut to 120. In the second row the cap in force is 180, so 90 goes to 135 and then
    // 202.5 is cut to 180. The last row stays under its cap and shows that the factor compounds.
    const SpeedCase cases[] = {
        {90, 1.5f, 120, {120, 120, 120}},
        // A cap below the speed becomes twice the speed at the first frame.
        {90, 1.5f, 60, {135, 180, 180}},
        {40, 2, 120, {80, 120, 120}},
        {20, 1.25f, 120, {25, 31.25f, 39.0625f}},
    };
    for (const SpeedCase& given : cases) {
        platform::testing::SceneHarness local(0.1f);
        MinigamePanel table(local);
        SetField(table.minigame, "onSuccessHitAction", Action::IncreaseSpeedAndReset);
        SetField(table.minigame, "Speed", given.speed);
        SetField(table.minigame, "onSuccessHitSpeedIncrease", given.factor);
        SetField(table.minigame, "maximumSpeed", given.maximumSpeed);
        // A zone over the whole bar, so the marker may be anywhere when pressed.
        SetField(table.minigame, "Chance", 100.0f);
        table.minigame.Begin(Rewards({{"A", 1, 1}}));
        table.StillFrame(0.0f);
        std::vector<float> seen;
        for (size_t hit = 0; hit < given.speeds.size(); ++hit) {
            table.PressAt(1.0f);
            local.Frames(1);  // from 0, one frame of 0.1 s at the new speed
            // The marker starts from 0 after the hit and moves for 0.1 s, so ten times its
            // position is the speed: 13.5 on the bar means 135 per second. This relies on the
            // frame length given to the harness above.
            seen.push_back(table.bar.Value() * 10.0f);
        }
        SCOPED_TRACE(platform::FormatText("speed {0}, factor {1}, cap {2}", given.speed, given.factor,
                                          given.maximumSpeed));
        ASSERT_EQ(seen.size(), given.speeds.size());
        for (size_t index = 0; index < seen.size(); ++index) {
            EXPECT_FLOAT_EQ(seen[index], given.speeds[index]) << "after hit " << index + 1;
        }
    }
}

TEST_F(ResultsTest, ASecondStartSweepsAtSpeedAgain) {
    Subscribe();
    Start(Rewards({{"A", 1, 1}}));
    Play(2);  // sped up to the cap of 120
    panel.minigame.CloseMiniGame();
    // The close completes during this frame; until then the minigame still counts as running,
    // which the next line rules out before the second start.
    harness.Frames(1);
    ASSERT_FALSE(ReadState<bool>(panel.minigame, "isMinigameRunning"));
    Start(Rewards({{"A", 1, 1}}));
    // Puts the marker at 0 so that its position after one frame depends on the speed alone. A
    // speed left over from the first run would give 12 instead of 9.
    panel.bar.SetValue(0.0f);
    panel.Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(panel.bar.Value(), 9.0f) << "90 per second, the setting's speed";
}

TEST_F(ResultsTest, ReArmPutsTheMarkerBackOnlyWhenAskedAndPlaysOnWithoutANewDelay) {
    SetField(panel.minigame, "resetToStartOnSuccessHit", false);
    SetField(panel.minigame, "StartDelay", 0.5f);
    SetField(panel.minigame, "successHitBarAnim", "Hit");
    Start(Rewards({{"A", 1, 1}}));
    panel.Frames(2, 0.25f);  // the delay, then the first step at 90 per second
    EXPECT_FLOAT_EQ(panel.bar.Value(), 22.5f);
    panel.PressAt(50.0f);
    EXPECT_EQ(panel.bar.Value(), 50.0f);
    EXPECT_EQ(panel.barAnimator.PlayedStates(), Strings{"Hit"});
    panel.Frames(1, 0.1f);
    // 50 + 120 x 0.1 = 62. A marker put back to the start would be at 12, and one held by a fresh
    // start delay would still be at 50.
    EXPECT_FLOAT_EQ(panel.bar.Value(), 62.0f) << "120 per second, straight away";
}

// --- Win counter
// ---------------------------------------------------------------------------------------------

struct CounterCase {
    SliderMinigame::WinCounterAnimations animation;
    bool withAnimator;
    const char* counter;
    // The text expected in the old-counter label; "old" means the minigame did not touch it.
    const char* old;
    Strings states;
};

TEST_F(ResultsTest, TheCounterAnimationDecidesWhichTextsChange) {
    using Animations = SliderMinigame::WinCounterAnimations;
    // None plays its state but changes no text. ScaleDown updates only the counter. Slide also
    // copies the previous value into the old label, so both can be seen during the move. Without
    // an animator the whole step is left out, texts included.
    const CounterCase cases[] = {
        {Animations::None, true, "0 pts", "old", {"None"}},
        {Animations::ScaleDown, true, "1 pts", "old", {"ScaleDown"}},
        {Animations::Slide, true, "1 pts", "0 pts", {"Slide"}},
        {Animations::Slide, false, "0 pts", "old", {}},
    };
    for (const CounterCase& given : cases) {
        platform::testing::SceneHarness local;
        MinigamePanel table(local);
        SetField(table.minigame, "onSuccessHitAction", Action::IncreaseSpeedAndReset);
        SetField(table.minigame, "HaveWinCounter", true);
        SetField(table.minigame, "WinAmountAfterText", " pts");
        SetField(table.minigame, "winCounterAnimation", given.animation);
        if (!given.withAnimator) {
            SetField(table.minigame, "WinCounterAnim", static_cast<platform::AnimationController*>(nullptr));
        }
        // A recognisable text is put in first, so that a label left alone can be told from one
        // rewritten with the previous count.
        table.winCounterOldText.SetText("old");
        table.minigame.Begin(Rewards({{"A", 1, 1}}));
        table.StillFrame(0.0f);
        table.PressAt(50.0f);
        SCOPED_TRACE(platform::FormatText("animation {0}, animator {1}",
                                          static_cast<int32_t>(given.animation), given.withAnimator));
        EXPECT_EQ(table.winCounterText.Text(), given.counter);
        EXPECT_EQ(table.winCounterOldText.Text(), given.old);
        EXPECT_EQ(table.winCounterAnimator.PlayedStates(), given.states);
        // A missing counter animator is accepted silently, unlike the missing pieces in the table
        // further down, which are each named in a warning.
        EXPECT_TRUE(local.Warnings().empty());
    }
}

// --- Failed hits, zero wins and the end-of-bar list
// ------------------------------------------------------------

TEST_F(ResultsTest, AMissKeepsTheHitsTellsTheSiblingsAndPlaysTheFailureEffects) {
    // The recorder sits on the same object as the minigame, which is where the message about a
    // press outside is delivered.
    auto& recorder = panel.object.AddComponent<MessageRecorder>();
    SetField(panel.minigame, "PlaySounds", true);
    SetField(panel.minigame, "ShowParticles", true);
    Start(Rewards({{"A", 1, 1}}));
    panel.PressAt(50.0f);
    EXPECT_EQ(panel.successSound.Plays().size(), 1u);
    EXPECT_EQ(panel.successParticles.PlayCount(), 1);
    panel.PressAt(5.0f);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(Hits(), 1);
    EXPECT_EQ(recorder.messages, Strings{"OnFailPressOutside"});
    EXPECT_EQ(panel.failedSound.Plays().size(), 1u);
    EXPECT_EQ(panel.failedParticles.PlayCount(), 1);
    EXPECT_TRUE(harness.runtime().GetGameEvents().History().empty());
}

TEST_F(ResultsTest, HitEffectsNeedTheirSwitches) {
    Start(Rewards({{"A", 1, 1}}));
    panel.PressAt(50.0f);
    panel.PressAt(5.0f);
    EXPECT_TRUE(panel.successSound.Plays().empty());
    EXPECT_EQ(panel.successParticles.PlayCount(), 0);
    EXPECT_TRUE(panel.failedSound.Plays().empty());
    EXPECT_EQ(panel.failedParticles.PlayCount(), 0);
}

TEST_F(ResultsTest, ZeroWinsShowsTheZeroTextAndHandsOutNothing) {
    Subscribe();
    Start(Rewards({{"A", 1, 1}}));
    Play(0);
    EXPECT_EQ(panel.resultText.Text(), "Try again");
    EXPECT_EQ(panel.scoreText.Text(), "0 / 99");
    // With no hits the subscribers are not called at all. This differs from having some hits but
    // too few for a reward, where they get an empty list.
    EXPECT_TRUE(receiver.received.empty());
    EXPECT_TRUE(panel.RowTexts().empty());
    EXPECT_TRUE(harness.Warnings().empty()) << "no receivers warning without a hand-out";
}

TEST_F(ResultsTest, TheResultScreenOpensOnceAndWaitsForTheClose) {
    SetField(panel.minigame, "ShowScore", false);
    Subscribe();
    Start(Rewards({{"A", 1, 1}}));
    Play(2);
    // Further frames on the open screen must neither hand out the rewards again nor replay the
    // animation.
    panel.Frames(5, 0.1f);
    EXPECT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(panel.resultScreenAnimator.PlayedStates(), Strings{"Show"});
    EXPECT_TRUE(panel.mainItemAnimator.GetBool("Finished"));
    EXPECT_TRUE(panel.restartButton.ActiveSelf());
    EXPECT_FALSE(panel.idleParticles.IsPlaying());
    EXPECT_TRUE(panel.scoreText.Text().empty());
    // Finished and running are separate states: the game is finished, but it goes on running until
    // it is closed.
    EXPECT_TRUE(ReadState<bool>(panel.minigame, "isMinigameRunning"));
}

TEST_F(ResultsTest, WithFailAtTheEndEveryResultScreenRunsTheEndOfBarList) {
    int calls = 0;
    panel.minigame.OnBarEndReachFail.AddListener({this, 1}, [&] { ++calls; });
    // The setting alone decides whether the result screen runs the list, not the way the game
    // ended, which is why a miss is enough here.
    SetField(panel.minigame, "onBarEndReachAction", SliderMinigame::BarEndReachAction::Fail);
    Start(Rewards({{"A", 1, 1}}));
    Play(1);  // ended by a miss, not by the bar's end
    EXPECT_EQ(calls, 1);
    panel.Frames(3, 0.1f);
    EXPECT_EQ(calls, 1) << "once per result screen";
    EXPECT_TRUE(Finished());
}

TEST_F(ResultsTest, ReturnToStartNeverRunsTheEndOfBarList) {
    int calls = 0;
    panel.minigame.OnBarEndReachFail.AddListener({this, 1}, [&] { ++calls; });
    Start(Rewards({{"A", 1, 1}}));
    Play(1);
    EXPECT_EQ(calls, 0);
}

// --- Pieces left unset on the hit and reward steps
// ----------------------------------------------------------

struct UnsetPieceCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and must work
    // on the panel they are given.
    void (*unset)(MinigamePanel& panel);
    const char* warnedField;  // null: nothing is missing
    // Rows expected for two earned rewards: none without the template or the parent that holds
    // them, otherwise two.
    size_t rows;
};

// A null with the field's pointer type, which a bare nullptr would not carry into SetField. The
// casts in the table serve the same purpose for other types.
platform::GameObject* const kNoObject = nullptr;

const UnsetPieceCase kUnsetPieceCases[] = {
    {"CompletePanel", [](MinigamePanel&) {}, nullptr, 2},
    {"NoRowTemplate",
     [](MinigamePanel& panel) { SetField(panel.minigame, "RewardItemDisplayPrefab", kNoObject); },
     "RewardItemDisplayPrefab", 0},
    {"NoRewardDisplay", [](MinigamePanel& panel) { SetField(panel.minigame, "RewardDisplay", kNoObject); },
     "RewardDisplay", 0},
    {"RowTemplateWithoutItsDisplay",
     [](MinigamePanel& panel) {
         // This template exists but lacks the display component, so rows are still created and
         // placed; only filling them in is skipped, and the warning names the component.
         SetField(panel.minigame, "RewardItemDisplayPrefab", &panel.runtime.CreateTemplate("PlainRow"));
     },
     "SliderMinigameWonItemDisplay on RewardItemDisplayPrefab", 2},
    {"NoBarAnimator",
     [](MinigamePanel& panel) {
         SetField(panel.minigame, "BarAnimator", static_cast<platform::AnimationController*>(nullptr));
     },
     "BarAnimator", 2},
    {"NoOldCounterText",
     [](MinigamePanel& panel) {
         SetField(panel.minigame, "WinCounterOldTextComponent", static_cast<platform::TextLabel*>(nullptr));
     },
     "WinCounterOldTextComponent", 2},
};

// gtest finds this by argument type, so it must stay in the same namespace as the struct. Failures
// then show the case name instead of raw bytes.
void PrintTo(const UnsetPieceCase& given, std::ostream* out) {
    *out << given.name;
}

class UnsetPieceTest : public ResultsTest, public ::testing::WithParamInterface<UnsetPieceCase> {};

TEST_P(UnsetPieceTest, AMissingPieceIsNamedOnceAndTheRewardsAreStillHandedOut) {
    const UnsetPieceCase& given = GetParam();
    // Every hit step on: the bar animation and the sliding counter with its old text.
    SetField(panel.minigame, "successHitBarAnim", "Hit");
    SetField(panel.minigame, "HaveWinCounter", true);
    SetField(panel.minigame, "winCounterAnimation", SliderMinigame::WinCounterAnimations::Slide);
    // The piece is removed after the general settings and before the start, so it is missing for
    // the whole run.
    given.unset(panel);
    Subscribe();
    // Two hits and two earned rewards: each step that needs the piece runs twice.
    Start(Rewards({{"A", 1, 1}, {"B", 1, 2}}));
    Play(2);

    Strings warnings;
    if (given.warnedField != nullptr) {
        warnings.push_back(platform::FormatText(
            "SliderMinigame on \"Minigame\" has no {0} set; the steps that need it are skipped",
            given.warnedField));
    }
    // Comparing the full list checks two things at once: the missing piece is reported a single
    // time although it is needed twice, and nothing else is warned about.
    EXPECT_EQ(harness.Warnings(), warnings);
    EXPECT_EQ(Hits(), 2);
    EXPECT_EQ(panel.winCounterText.Text(), "2 pts");
    EXPECT_EQ(panel.winCounterAnimator.PlayedStates(), (Strings{"Slide", "Slide"}));
    EXPECT_EQ(panel.resultText.Text(), "Well done");
    ASSERT_EQ(receiver.received.size(), 1u);
    // The hand-out does not depend on the rows: A gives 2 and B gives 2 - 1 = 1 even where no row
    // can be shown.
    EXPECT_EQ(Contents(receiver.received[0]),
              (std::vector<std::pair<std::string, int32_t>>{{"A", 2}, {"B", 1}}));
    EXPECT_EQ(panel.RowPositions().size(), given.rows);
}

// The case name becomes part of the test name, so gtest requires it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UnsetPieceTest, ::testing::ValuesIn(kUnsetPieceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Win events and callbacks
// --------------------------------------------------------------------------------

TEST_F(ResultsTest, ClassWideSubscribersComeFirstAndEveryoneGetsTheSameList) {
    Strings order;
    std::vector<const WonRewardList*> lists;
    using Event = SliderMinigame::ItemsWinEvent;
    Event& any = SliderMinigame::OnAnyMinigameItemsWin(harness.runtime());
    // The instance subscriber is added first on purpose. The expected order, class before
    // instance, can then not come from the order of subscribing.
    panel.minigame.OnMinigameItemsWin().Subscribe({this, 1}, [&](const SharedWonRewards& won) {
        order.push_back("instance");
        // Only the address is kept, for comparing identity; it must not be dereferenced later, as
        // nothing here keeps the list alive.
        lists.push_back(won.get());
    });
    any.Subscribe({this, 2}, [&](const SharedWonRewards& won) {
        order.push_back("class");
        lists.push_back(won.get());
    });
    Start(Rewards({{"A", 1, 1}}));
    Play(1);
    EXPECT_EQ(order, (Strings{"class", "instance"}));
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0], lists[1]);
    EXPECT_TRUE(harness.Warnings().empty());
}

TEST_F(ResultsTest, AClassWideSubscriberAloneIsAReceiver) {
    int calls = 0;
    SliderMinigame::OnAnyMinigameItemsWin(harness.runtime())
        .Subscribe({this, 1}, [&](const SharedWonRewards&) { ++calls; });
    Start(Rewards({{"A", 1, 1}}));
    Play(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(harness.Warnings().empty());
}

TEST_F(ResultsTest, NoSubscriberAtAllIsWarnedAbout) {
    Start(Rewards({{"A", 1, 1}}));
    Play(1);
    EXPECT_EQ(harness.Warnings(), Strings{"No receivers for Slider minigame rewards! Consider registering to "
                                          "'SliderMinigame.OnItemsWin' event to receive and handle rewards"});
}

TEST_F(ResultsTest, ASubscriberThatUnsubscribesInsideItsCallDoesNotStopTheOthers) {
    struct SelfRemoving {
        SliderMinigame* minigame;
        int calls = 0;
        void Receive(const SharedWonRewards&) {
            ++calls;
            // Removes the subscription while the event is still calling its subscribers.
            minigame->OnMinigameItemsWin().Unsubscribe<&SelfRemoving::Receive>(this);
        }
    } selfRemoving{&panel.minigame};
    panel.minigame.OnMinigameItemsWin().Subscribe<&SelfRemoving::Receive>(&selfRemoving);
    // Added after the self-removing one, so it is next in turn and would be the one passed over if
    // the removal disturbed the round.
    Subscribe();
    Start(Rewards({{"A", 1, 1}}));
    Play(1);
    EXPECT_EQ(selfRemoving.calls, 1);
    EXPECT_EQ(receiver.received.size(), 1u);

    // A second game shows that the removal lasted: the first count stays at 1 while the other
    // subscriber receives again.
    panel.minigame.CloseMiniGame();
    harness.Frames(1);
    Start(Rewards({{"A", 1, 1}}));
    Play(1);
    EXPECT_EQ(selfRemoving.calls, 1);
    EXPECT_EQ(receiver.received.size(), 2u);
}

TEST(WinCallbackTest, StoredCallbacksRunOnEveryHitAndAMissingOneClearsTheStoredOne) {
    platform::testing::SceneHarness harness;
    MinigamePanel panel(harness);
    SetField(panel.minigame, "onSuccessHitAction", Action::IncreaseSpeedAndReset);
    int plainCalls = 0;
    std::vector<int32_t> counts;
    // The two starts store callbacks of different kinds, and the second does not displace the
    // first. Both then run on each hit, the second kind receiving the running total of hits.
    SliderMinigame::G_Begin(harness.runtime(), SliderMinigame::WinCallback([&] { ++plainCalls; }),
                            Rewards({{"A", 1, 1}}));
    SliderMinigame::G_Begin(
        harness.runtime(), SliderMinigame::_winCallbackResults([&](int32_t hits) { counts.push_back(hits); }),
        Rewards({{"A", 1, 1}}));
    panel.StillFrame(0.0f);
    panel.PressAt(50.0f);
    panel.PressAt(50.0f);
    panel.PressAt(50.0f);
    EXPECT_EQ(plainCalls, 3);
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 3}));

    // An empty callback of the plain kind clears only the stored plain one. The next hit therefore
    // adds a fourth count but no plain call.
    SliderMinigame::G_Begin(harness.runtime(), SliderMinigame::WinCallback(),
                            SliderMinigameReward::Create("B", nullptr, 1.0f, 1));
    panel.StillFrame(0.0f);
    panel.PressAt(50.0f);
    EXPECT_EQ(plainCalls, 3) << "cleared";
    EXPECT_EQ(counts.size(), 4u) << "the other one is kept";
}

TEST(WinCallbackTest, ACallbackMayReplaceItselfWhileItRuns) {
    platform::testing::SceneHarness harness;
    MinigamePanel panel(harness);
    SetField(panel.minigame, "onSuccessHitAction", Action::IncreaseSpeedAndReset);
    platform::Runtime& runtime = harness.runtime();
    std::string captured(64, 'x');  // a capture large enough to live outside the callback object
    int calls = 0;
    SliderMinigame::G_Begin(runtime, SliderMinigame::WinCallback([&runtime, &calls, captured] {
                                ++calls;
                                // This nested start replaces the stored callback while it is still
                                // executing. Reading the captured string afterwards works only if
                                // the running callback is kept alive until it returns.
                                SliderMinigame::G_Begin(runtime, SliderMinigame::WinCallback(),
                                                        SharedRewardList());
                                EXPECT_EQ(captured.size(), 64u);
                            }),
                            Rewards({{"A", 1, 1}}));
    panel.StillFrame(0.0f);
    panel.PressAt(50.0f);
    // The callback cleared itself during the first hit, so this second press must not call it
    // again.
    panel.PressAt(50.0f);
    EXPECT_EQ(calls, 1);
}

TEST(SliderMinigameMainPictureTest, ClassWidePictureIsTheLastStartedInstancesOwn) {
    platform::testing::SceneHarness harness;
    const platform::Sprite* trout = harness.runtime().GetAssets().AddSprite("trout");
    SliderMinigame::G_SetMainPicture(harness.runtime(), trout);
    EXPECT_EQ(harness.Warnings().size(), 1u) << "nothing to change before any minigame's first frame";
    MinigamePanel first(harness, "First");
    // The class-wide call acts on the instance whose first frame came last, so each panel gets a
    // frame before the next is made. Begin plays no part in it.
    harness.Frames(1);
    MinigamePanel second(harness, "Second");
    harness.Frames(1);
    SliderMinigame::G_SetMainPicture(harness.runtime(), trout);
    EXPECT_EQ(second.mainPicture.GetSprite(), trout);
    EXPECT_EQ(first.mainPicture.GetSprite(), nullptr);
    // The instance's own method reaches its picture regardless of which minigame the class-wide
    // call would choose.
    first.minigame.SetMainPicture(trout);
    EXPECT_EQ(first.mainPicture.GetSprite(), trout);
}

}  // namespace
