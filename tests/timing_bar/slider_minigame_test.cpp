/*
 * Runs a timing-bar minigame frame by frame: a marker sweeps a bar, a press is judged against a
 * success zone, and the panel opens, closes and logs warnings about what it lacks. The fixture
 * tests start a game, hold the marker at chosen values while frames run, then compare private
 * state, texts, animator states, sounds or messages. Private fields are reached by name as
 * strings, so the compiler does not check those names. The reward list belongs to the runtime
 * rather than to one minigame, so the class-wide tests build their own harness. Zone figures
 * assume a bar 1000 wide and a marker running from 0 to 100, so one marker unit covers 10 bar
 * units.
 */
#include "timing_bar/slider_minigame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/text_format.h"
#include "tests/support/scene_harness.h"
#include "tests/timing_bar/minigame_panel.h"
#include "timing_bar/item_pictures_library.h"

namespace {

using timing_bar_testing::MessageRecorder;
using timing_bar_testing::MinigamePanel;
using timing_bar_testing::ReadState;
using timing_bar_testing::SetField;
using Strings = std::vector<std::string>;

// Returns a new shared list on each call, so a test that keeps the pointer can later tell by
// identity whether the minigame holds that same list or another. The reward has no picture.
SharedRewardList OneRewardList(std::string name = "Item") {
    auto list = std::make_shared<SliderMinigameRewardList>();
    list->push_back(SliderMinigameReward::Create(std::move(name), nullptr, 1.0f, 1));
    return list;
}

// GoogleTest builds a new fixture object for each test, so each one gets its own runtime and
// panel, and no reward list, flag or log line carries over from another test.
class SliderMinigameTest : public ::testing::Test {
protected:
    // Begins with a list and runs the start frame without moving the marker.
    void Start(SharedRewardList rewards = OneRewardList()) {
        // Begin only requests the start; the frame after it performs it. A test that reads the
        // zone or the marker needs that frame to have run first. The default argument is evaluated
        // at each call, so two plain calls to Start use two different lists.
        panel.minigame.Begin(std::move(rewards));
        panel.StillFrame(0.0f);
    }
    // Running stays true from Begin until a close has completed. It therefore covers the start
    // delay, play, the finished state and the close delay, and Begin is refused for that whole
    // time.
    bool Running() { return ReadState<bool>(panel.minigame, "isMinigameRunning"); }
    // Finished means that play has been decided, by a press or by the marker reaching the end. The
    // panel can still be open at that point.
    bool Finished() { return ReadState<bool>(panel.minigame, "isMinigameFinished"); }
    // Closed reads a different flag from Finished despite the similar field name. It is true
    // before the start frame and again once a close has completed, so Running and Closed are both
    // true between Begin and the next frame.
    bool Closed() { return ReadState<bool>(panel.minigame, "isFinished"); }

    // The harness has to stay declared ahead of the panel: members are built in this order and
    // destroyed in reverse, and the panel is constructed from the harness. The 0.1 is the length
    // of a frame in seconds, unless a test sets another.
    platform::testing::SceneHarness harness{0.1f};
    MinigamePanel panel{harness};
};

// --- Zone placement and zone test -----------------------------------------------------------------------

struct Probe {
    float value;
    bool inside;
};
// Chance is the zone's width in percent of the bar and position is the zone's centre in percent,
// while width and left are in bar units. With chance 15 and position 50 the width is 150 and the
// left edge 500 - 75 = 425, which is 42.5 to 57.5 on the marker's scale.
struct ZoneCase {
    const char* label;
    float chance;
    float position;
    float width;
    float left;
    std::vector<Probe> probes;  // alternating sides, starting inside, so each one changes the text
};

// Gives the next representable float, so a probe lies as close to a bound as the type allows.
// Above(42.5f) must count as inside while 42.5 itself does not, which tells a strict comparison
// from one that includes the bound.
float Above(float value) {
    return std::nextafter(value, std::numeric_limits<float>::infinity());
}
float Below(float value) {
    return std::nextafter(value, -std::numeric_limits<float>::infinity());
}

// The start and end rows show the left edge being limited to the bar. Position 0 would give 0 - 75
// = -75 and is raised to 0; position 100 would give 1000 - 75 = 925 and is lowered to 1000 - 150 =
// 850. For the widest row the upper limit is 1000 - 1500 = -500, which replaces the centred -250.
const ZoneCase kZoneCases[] = {
    {"defaults",
     15,
     50,
     150,
     425,
     {{Above(42.5f), true}, {42.5f, false}, {Below(57.5f), true}, {57.5f, false}}},
    // In 32-bit float 150 / 1000 * 100 lands one step above 15, so a marker at exactly 15 is still inside.
    {"at the start",
     15,
     0,
     150,
     0,
     {{Above(0.0f), true}, {0.0f, false}, {15.0f, true}, {Above(15.0f), false}}},
    {"at the end",
     15,
     100,
     150,
     850,
     {{Above(85.0f), true}, {85.0f, false}, {Below(100.0f), true}, {100.0f, false}}},
    {"off centre",
     40,
     30,
     400,
     100,
     {{Above(10.0f), true}, {10.0f, false}, {Below(50.0f), true}, {50.0f, false}}},
    // Wider than the bar: the upper bound wins and the zone starts left of the bar.
    {"wider than the bar", 150, 50, 1500, -500, {{0.0f, true}, {100.0f, false}, {Below(100.0f), true}}},
};

// Combines the shared fixture with a table row, so each row runs as its own test on a new panel
// and a failure in one row does not hide the others.
class ZoneGeometryTest : public SliderMinigameTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneGeometryTest, PlacesTheZoneOverTheBarAndJudgesTheMarkerStrictlyInside) {
    const ZoneCase& zoneCase = GetParam();
    // The fields are set before Start because the zone is placed during the start frame; values
    // written afterwards would not move it until the next placement.
    SetField(panel.minigame, "Chance", zoneCase.chance);
    SetField(panel.minigame, "Position", zoneCase.position);
    SetField(panel.minigame, "DisplaySuccessAreaText", true);
    SetField(panel.minigame, "InSuccessAreaText", "In");
    SetField(panel.minigame, "OutsideSuccessAreaText", "Out");
    SetField(panel.minigame, "InSuccessAreaColor", platform::Color{0, 1, 0, 1});
    SetField(panel.minigame, "OutsideSuccessAreaColor", platform::Color{1, 0, 0, 1});
    Start();

    EXPECT_FLOAT_EQ(ReadState<float>(panel.minigame, "barWidth"), 1000.0f);
    EXPECT_FLOAT_EQ(ReadState<float>(panel.minigame, "succesRangeWidth"), zoneCase.width);
    EXPECT_FLOAT_EQ(ReadState<float>(panel.minigame, "successRangeXOnBar"), zoneCase.left);
    // Half as tall as the bar; only the horizontal position changes.
    EXPECT_EQ(panel.zoneRectangle.Size(), (platform::Vector2{zoneCase.width, 20.0f}));
    EXPECT_EQ(panel.zoneRectangle.LocalPosition(), (platform::Vector3{zoneCase.left, 7.0f, 3.0f}));

    // The order of the probes matters, since the text is rewritten only when the marker changes
    // side. Two neighbouring probes on the same side would let the second pass on text left by the
    // first.
    for (const Probe& probe : zoneCase.probes) {
        panel.StillFrame(probe.value);
        EXPECT_EQ(panel.successAreaText.Text(), probe.inside ? "In" : "Out") << "marker at " << probe.value;
        EXPECT_EQ(panel.successAreaText.GetColor(),
                  probe.inside ? (platform::Color{0, 1, 0, 1}) : (platform::Color{1, 0, 0, 1}));
    }
}

// GoogleTest allows only letters, digits and underscores in these names, so the spaces go: "off
// centre" becomes "offcentre". Labels must still differ from each other once their spaces are
// removed.
INSTANTIATE_TEST_SUITE_P(Cases, ZoneGeometryTest, ::testing::ValuesIn(kZoneCases), [](const auto& info) {
    std::string name = info.param.label;
    std::erase(name, ' ');
    return name;
});

// With position 20 and chance 10 the zone is 100 wide and starts at 200 - 50 = 150. The later
// values, 80 and 20, give a width of 200 and a start of 800 - 100 = 700, but they show up one
// re-arm late because a re-arm places the zone first and draws afterwards.
TEST_F(SliderMinigameTest, DrawnZoneIsPlacedAtTheStartButOnlyAtTheNextPlacementAfterAReArm) {
    // Bounds that are one value each, so every draw is known.
    SetField(panel.minigame, "RandomizePosition", true);
    SetField(panel.minigame, "minPosition", 20.0f);
    SetField(panel.minigame, "maxPosition", 20.0f);
    panel.minigame.RandomizeChance = true;
    panel.minigame.MinChance = 10.0f;
    panel.minigame.MaxChance = 10.0f;
    SetField(panel.minigame, "onSuccessHitAction", SliderMinigame::SuccessHitAction::IncreaseSpeedAndReset);
    Start();
    const auto zone = [&] {
        return std::pair{ReadState<float>(panel.minigame, "successRangeXOnBar"),
                         ReadState<float>(panel.minigame, "succesRangeWidth")};
    };
    EXPECT_EQ(zone(), (std::pair{150.0f, 100.0f})) << "the start places the zone with the values just drawn";
    EXPECT_EQ(panel.zoneRectangle.LocalPosition().x, 150.0f);

    SetField(panel.minigame, "minPosition", 80.0f);
    SetField(panel.minigame, "maxPosition", 80.0f);
    panel.minigame.MinChance = 20.0f;
    panel.minigame.MaxChance = 20.0f;
    // Both presses land at 20 because the zone still spans 15 to 25 on the marker's scale when
    // each is judged. The second one moves the zone only after it has counted as a hit.
    panel.PressAt(20.0f);
    EXPECT_EQ(zone(), (std::pair{150.0f, 100.0f})) << "the re-arm placed it before drawing";
    panel.PressAt(20.0f);
    EXPECT_EQ(zone(), (std::pair{700.0f, 200.0f})) << "the next re-arm uses the values drawn at the first";
    EXPECT_EQ(ReadState<int32_t>(panel.minigame, "successHits"), 2);
}

TEST_F(SliderMinigameTest, InZoneTextChangesOnlyOnAChangeOfSide) {
    SetField(panel.minigame, "DisplaySuccessAreaText", true);
    SetField(panel.minigame, "InSuccessAreaText", "In");
    SetField(panel.minigame, "OutsideSuccessAreaText", "Out");
    Start();
    panel.successAreaText.SetText("untouched");
    panel.StillFrame(10.0f);
    EXPECT_EQ(panel.successAreaText.Text(), "untouched") << "outside from the start is no change";
    panel.StillFrame(50.0f);
    EXPECT_EQ(panel.successAreaText.Text(), "In");
    panel.successAreaText.SetText("untouched");
    panel.StillFrame(51.0f);
    EXPECT_EQ(panel.successAreaText.Text(), "untouched") << "still inside";
}

struct PressTextCase {
    const char* label;
    SliderMinigame::SuccessHitAction action;
    float pressAt;
    const char* text;
};

TEST_F(SliderMinigameTest, AfterAPressTheTextFollowsWhereThePressLeftTheZoneTest) {
    const PressTextCase cases[] = {
        // The re-arm cleared the zone flag, so the outside text shows although the marker was inside.
        {"hit with re-arm", SliderMinigame::SuccessHitAction::IncreaseSpeedAndReset, 50.0f, "Out"},
        // The flag is still set after a hit that ends the minigame: the inside text shows again.
        {"hit that ends", SliderMinigame::SuccessHitAction::EndMinigame, 50.0f, "In"},
        {"miss", SliderMinigame::SuccessHitAction::EndMinigame, 10.0f, "Out"},
    };
    for (const PressTextCase& given : cases) {
        // Each case gets its own harness and panel, because a zone flag, text or running game left
        // by one case would change the outcome of the next. The fixture's own panel is not started
        // here.
        platform::testing::SceneHarness local;
        MinigamePanel table(local);
        SetField(table.minigame, "onSuccessHitAction", given.action);
        SetField(table.minigame, "DisplaySuccessAreaText", true);
        SetField(table.minigame, "InSuccessAreaText", "In");
        SetField(table.minigame, "OutsideSuccessAreaText", "Out");
        table.minigame.Begin(OneRewardList());
        table.StillFrame(0.0f);
        table.PressAt(given.pressAt);
        EXPECT_EQ(table.successAreaText.Text(), given.text) << given.label;
    }
}

// --- Marker motion ----------------------------------------------------------------------------------------

struct SweepCase {
    const char* label;
    float speed;
    std::vector<float> values;  // the marker after each frame of 0.25 s, the start frame first
};

// The steps are Speed times 0.25 s, 24.875 and 24.75, and the marker is held within 0 to 100. From
// 100, four steps down reach 0.5 in the first row, which is below 1 and turns. In the second they
// reach exactly 1, so another step follows, held at 0 instead of going to -23.75.
const SweepCase kSweepCases[] = {
    // Turns at the top in the frame that finds it there, and at the bottom below 1, neither frame moving.
    {"turns below one",
     99.5f,
     {24.875f, 49.75f, 74.625f, 99.5f, 100.0f, 100.0f, 75.125f, 50.25f, 25.375f, 0.5f, 0.5f, 25.375f}},
    // Exactly 1 is not below 1: one more move down (onto 0), then the turn.
    {"one is not below one",
     99.0f,
     {24.75f, 49.5f, 74.25f, 99.0f, 100.0f, 100.0f, 75.25f, 50.5f, 25.75f, 1.0f, 0.0f, 0.0f, 24.75f}},
};

class MarkerSweepTest : public SliderMinigameTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(MarkerSweepTest, SweepsUpAndBackWithReturnToStart) {
    SetField(panel.minigame, "Speed", GetParam().speed);
    harness.device().SetFrameSeconds(0.25f);
    // Begin is called directly instead of Start, because Start would use up the start frame with
    // the marker held still, and the first expected value is the marker after that very frame.
    panel.minigame.Begin(OneRewardList());
    std::vector<float> seen;
    for (size_t frame = 0; frame < GetParam().values.size(); ++frame) {
        harness.Frames(1);
        seen.push_back(panel.bar.Value());
    }
    // Exact comparison of floats works here because the steps and all the expected values are
    // multiples of 1/8, which a float holds without rounding. A new row with a speed such as 90.1
    // would need a tolerance instead.
    EXPECT_EQ(seen, GetParam().values);
    EXPECT_FALSE(Finished());
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkerSweepTest, ::testing::ValuesIn(kSweepCases), [](const auto& info) {
    std::string name = info.param.label;
    std::erase(name, ' ');
    return name;
});

// At speed 100 a frame moves the marker by 25, so the fourth frame puts it on 100. The end is
// noticed in the fifth, where the end message precedes the press message: the frame checks the end
// of the bar first and still goes on to judge the press.
TEST_F(SliderMinigameTest, FailAtTheEndFinishesInTheFrameThatFindsTheMarkerThereAndStillJudgesAPress) {
    auto& recorder = panel.object.AddComponent<MessageRecorder>();
    SetField(panel.minigame, "Speed", 100.0f);
    SetField(panel.minigame, "onBarEndReachAction", SliderMinigame::BarEndReachAction::Fail);
    harness.device().SetFrameSeconds(0.25f);
    panel.minigame.Begin(OneRewardList());
    harness.Frames(4);
    EXPECT_EQ(panel.bar.Value(), 100.0f);
    EXPECT_FALSE(Finished()) << "the move that reaches the end does not end it";
    EXPECT_TRUE(recorder.messages.empty());

    harness.device().TapKey(platform::KeyCode::Space);
    harness.Frames(1);
    EXPECT_TRUE(Finished());
    // At the bar's maximum the marker is never strictly inside the zone: the press is a miss.
    EXPECT_EQ(recorder.messages, (Strings{"OnBarEndReachFail", "OnFailPressOutside"}));
    EXPECT_EQ(ReadState<int32_t>(panel.minigame, "successHits"), 0);
}

// --- Starts -----------------------------------------------------------------------------------------------

TEST_F(SliderMinigameTest, BeginStartsAtTheNextFrameStepAndShowsThePanel) {
    panel.minigame.Begin(OneRewardList());
    EXPECT_TRUE(Running()) << "running from the call on";
    EXPECT_TRUE(Closed()) << "the start itself waits for the frame step";
    EXPECT_TRUE(panel.masterAnimator.PlayedStates().empty());

    // Moves the marker away from 0 before the start frame, so that the 9 expected below proves a
    // reset. Without the reset the marker would have gone on from 70.
    panel.bar.SetValue(70.0f);
    harness.Frames(1);  // 0.1 s at speed 90
    EXPECT_FALSE(Closed());
    EXPECT_FALSE(Finished());
    EXPECT_FLOAT_EQ(panel.bar.Value(), 9.0f) << "back to 0, then the first step of the sweep";
    EXPECT_TRUE(harness.log().Contains(platform::LogLevel::Info, "Minigame started minigame"));
    EXPECT_EQ(panel.masterAnimator.PlayedStates(), Strings{"Show"});
    EXPECT_EQ(panel.mainItemAnimator.PlayedStates(), Strings{"SlightUpDownMovement"});
    EXPECT_FALSE(panel.mainItemAnimator.GetBool("Finished"));
    EXPECT_TRUE(panel.idleParticles.IsPlaying());
}

// Tries the refusal twice, once before the start frame and once during play. The second call
// passes an empty reward pointer, and the list still has its one entry, so the refusal comes
// before the list is touched.
TEST_F(SliderMinigameTest, BeginIsRefusedWhileRunningAndLeavesTheRewardListAlone) {
    SharedRewardList first = OneRewardList("first");
    panel.minigame.Begin(first);
    panel.minigame.Begin(OneRewardList("second"));
    EXPECT_EQ(harness.Warnings(), Strings{"Tried to start alrady running minigame Minigame!"});
    // Comparing shared pointers compares addresses, so this holds only if the runtime keeps the
    // very list the caller passed in and not a copy with equal contents.
    EXPECT_EQ(SliderMinigame::PossibleRewards(harness.runtime()), first) << "the caller's list itself";
    harness.Frames(3);
    panel.minigame.Begin(std::shared_ptr<const SliderMinigameReward>());
    EXPECT_EQ(harness.Warnings().size(), 2u);
    EXPECT_EQ(first->size(), 1u);
}

// A start with a single reward reuses the list already held by the runtime: it is cleared and the
// reward is added to it. Whoever supplied that list earlier and still holds it sees its contents
// change, so a caller who needs the old entries has to keep a copy.
TEST_F(SliderMinigameTest, OneRewardBeginEmptiesTheStartersOwnListInPlace) {
    SharedRewardList startersList = OneRewardList("first");
    Start(startersList);
    panel.minigame.CloseMiniGame();
    harness.Frames(1);
    ASSERT_FALSE(Running());

    auto reward = SliderMinigameReward::Create("single", nullptr, 1.0f, 1);
    panel.minigame.Begin(reward);
    EXPECT_EQ(SliderMinigame::PossibleRewards(harness.runtime()), startersList);
    ASSERT_EQ(startersList->size(), 1u);
    EXPECT_EQ(startersList->front(), reward);
}

// A start with a null list is accepted and runs with no rewards. The list object stays the same
// and loses its entries, so the earlier owner sees it become empty.
TEST_F(SliderMinigameTest, BeginWithoutAListEmptiesTheCurrentOneInPlace) {
    SharedRewardList startersList = OneRewardList("first");
    Start(startersList);
    panel.minigame.CloseMiniGame();
    harness.Frames(1);
    ASSERT_FALSE(Running());

    panel.minigame.Begin(SharedRewardList());
    EXPECT_TRUE(Running());
    EXPECT_EQ(SliderMinigame::PossibleRewards(harness.runtime()), startersList);
    EXPECT_TRUE(startersList->empty());
}

TEST_F(SliderMinigameTest, StartDelayRunsOnRealTimeAndJudgesNoPressUntilItHasPassed) {
    SetField(panel.minigame, "StartDelay", 2.0f);
    // A time scale of 0 stops scaled time, so the delay can pass, and the marker can move
    // afterwards, only if both are measured in real time.
    harness.runtime().GetTime().SetTimeScale(0.0f);
    harness.device().SetFrameSeconds(0.5f);
    panel.minigame.Begin(OneRewardList());
    for (int frame = 0; frame < 3; ++frame) {  // 0.5, 1.0 and 1.5 real seconds
        harness.device().TapKey(platform::KeyCode::Space);
        harness.Frames(1);
        EXPECT_FALSE(Finished()) << "a press during the delay is not judged";
        EXPECT_EQ(panel.bar.Value(), 0.0f);
    }
    // The presses made during the delay are dropped, not saved up, so a new one is needed here. It
    // is judged after the marker has moved in the same frame: at 45 it lies inside 42.5 to 57.5,
    // whereas at 0 it would have been a miss.
    harness.device().TapKey(platform::KeyCode::Space);
    harness.Frames(1);  // 2 real seconds: the sweep moves 90 * 0.5 = 45, inside the zone
    EXPECT_FLOAT_EQ(panel.bar.Value(), 45.0f);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(ReadState<int32_t>(panel.minigame, "successHits"), 1);
}

// Both taps come with the marker at 50, inside the zone, so the permission flag is the one thing
// that differs between them.
TEST_F(SliderMinigameTest, TriggerIsTheKeyOrThePrimaryPointerButtonWhenAllowed) {
    Start();
    harness.device().Tap({10.0f, 10.0f});
    panel.StillFrame(50.0f);
    EXPECT_FALSE(Finished()) << "the pointer does not trigger unless allowed";
    panel.minigame.TriggerByLeftMouseButton = true;
    harness.device().Tap({10.0f, 10.0f});
    panel.StillFrame(50.0f);
    EXPECT_TRUE(Finished());
}

TEST_F(SliderMinigameTest, ForceStartBeginsWithTheThreeTestItems) {
    platform::Assets& assets = harness.runtime().GetAssets();
    auto& library = harness.Object("Library").AddComponent<ItemPicturesLibrary>();
    const platform::Sprite* pictures[] = {assets.AddSprite("a"), assets.AddSprite("b"),
                                          assets.AddSprite("c")};
    SetField(library, "sprites", platform::Value(platform::ValueList{pictures[0], pictures[1], pictures[2]}));
    panel.minigame.ForceStart = true;
    // A single frame has to be enough for the library to publish its pictures and for the minigame
    // to read them, although the panel was created before the library.
    harness.Frames(1);

    EXPECT_FALSE(panel.minigame.ForceStart);
    EXPECT_TRUE(Running());
    EXPECT_FALSE(Closed()) << "started in the same frame step";
    const SliderMinigameRewardList& rewards = *SliderMinigame::PossibleRewards(harness.runtime());
    ASSERT_EQ(rewards.size(), 3u);
    const struct {
        const char* name;
        float itemsPerHit;
        int32_t requiredWins;
    } expected[] = {{"Test item 1", 2, 1}, {"Test item 2", 1, 2}, {"Test item 3", 1, 5}};
    for (size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(rewards[index]->Name, expected[index].name);
        EXPECT_EQ(rewards[index]->Sprite, pictures[index]);
        EXPECT_EQ(rewards[index]->ItemsPerSuccessHit, expected[index].itemsPerHit);
        EXPECT_EQ(rewards[index]->RequiredWins, expected[index].requiredWins);
    }
    EXPECT_TRUE(harness.Warnings().empty());
}

// The start does not depend on the number of pictures. All three test items are created, pictures
// are handed out in order, the remaining items get null, and one warning gives the count.
TEST_F(SliderMinigameTest, ForceStartWithTooFewPicturesStartsWithTheMissingOnesEmpty) {
    auto& library = harness.Object("Library").AddComponent<ItemPicturesLibrary>();
    const platform::Sprite* only = harness.runtime().GetAssets().AddSprite("only");
    SetField(library, "sprites", platform::Value(platform::ValueList{only}));
    panel.minigame.ForceStart = true;
    harness.Frames(1);

    EXPECT_TRUE(Running());
    const SliderMinigameRewardList& rewards = *SliderMinigame::PossibleRewards(harness.runtime());
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[0]->Sprite, only);
    EXPECT_EQ(rewards[1]->Sprite, nullptr);
    EXPECT_EQ(rewards[2]->Sprite, nullptr);
    EXPECT_EQ(
        harness.Warnings(),
        Strings{"ForceStart on Minigame: ItemPicturesLibrary has published 1 of the 3 test item pictures; "
                "the others show no picture"});
}

// The request flag is cleared even when the start is refused. If it stayed set, the request would
// be made again in each following frame.
TEST_F(SliderMinigameTest, ForceStartWhileRunningIsRefusedAndClearedAllTheSame) {
    SharedRewardList list = OneRewardList();
    Start(list);
    harness.log().ClearLines();
    panel.minigame.ForceStart = true;
    harness.Frames(1);
    EXPECT_FALSE(panel.minigame.ForceStart);
    const Strings warnings = harness.Warnings();
    // Looks for the refusal among the warnings instead of comparing the whole list, so another
    // warning from the forced start does not fail the test.
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Tried to start alrady running minigame Minigame!"),
              warnings.end());
    EXPECT_EQ(SliderMinigame::PossibleRewards(harness.runtime()), list);
}

TEST(SliderMinigameClassWideTest, ClassWideStartStartsOnlyTheFirstInstanceAndMarksNoneRunning) {
    platform::testing::SceneHarness harness;
    MinigamePanel first(harness, "First");
    MinigamePanel second(harness, "Second");
    harness.Frames(1);
    SharedRewardList list = OneRewardList();
    SliderMinigame::G_Begin(harness.runtime(), list);
    EXPECT_EQ(SliderMinigame::PossibleRewards(harness.runtime()), list);
    harness.Frames(1);

    const Strings infos = harness.Infos();
    // Adds the counts of both panels because the test does not depend on which instance the
    // runtime treats as the first, just on exactly one being started. The panel that started is
    // found below by its closed flag, which is false for that one alone.
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "First started minigame") +
                  std::count(infos.begin(), infos.end(), "Second started minigame"),
              1);
    EXPECT_FALSE(ReadState<bool>(first.minigame, "isMinigameRunning"));
    EXPECT_FALSE(ReadState<bool>(second.minigame, "isMinigameRunning"));
    // Never running, so Begin restarts it at any time without refusing.
    MinigamePanel& started = ReadState<bool>(first.minigame, "isFinished") ? second : first;
    started.minigame.Begin(OneRewardList());
    EXPECT_TRUE(harness.Warnings().empty());
}

// No panel exists in this scene, so the list handling of a class-wide start is shown to work
// without an instance. A null list empties the current list, and a single reward then goes into
// that same list object.
TEST(SliderMinigameClassWideTest, ClassWideStartWithoutAListEmptiesTheCurrentOneInPlace) {
    platform::testing::SceneHarness harness;
    SharedRewardList list = OneRewardList();
    SliderMinigame::G_Begin(harness.runtime(), list);
    SliderMinigame::G_Begin(harness.runtime(), SharedRewardList());
    EXPECT_EQ(SliderMinigame::PossibleRewards(harness.runtime()), list);
    EXPECT_TRUE(list->empty());
    auto reward = SliderMinigameReward::Create("one", nullptr, 1.0f, 1);
    SliderMinigame::G_Begin(harness.runtime(), reward);
    EXPECT_EQ(*list, SliderMinigameRewardList{reward});
}

TEST(SliderMinigameClassWideTest, ClassWideStateIsFreshInEveryRunAndKeptAcrossSceneLoads) {
    platform::testing::SceneHarness harness;
    SharedRewardList list = OneRewardList();
    harness.runtime().AddScene("Next", nullptr);
    SliderMinigame::G_Begin(harness.runtime(), list);
    harness.LoadSceneNow("Next");
    EXPECT_EQ(SliderMinigame::PossibleRewards(harness.runtime()), list);
    harness.Restart();
    // The local pointer keeps the old list alive, so a new list cannot have the same address. The
    // inequality therefore proves that the restart created another list and did not just empty
    // this one.
    EXPECT_NE(SliderMinigame::PossibleRewards(harness.runtime()), list);
    EXPECT_TRUE(SliderMinigame::PossibleRewards(harness.runtime())->empty());
}

// --- Enter sound ------------------------------------------------------------------------------------------

TEST_F(SliderMinigameTest, EnterSoundPlaysOncePerPressAndCarriesItsFlagIntoTheNextStart) {
    SetField(panel.minigame, "PlaySuccessAreaEnterSfx", true);
    SetField(panel.minigame, "onSuccessHitAction", SliderMinigame::SuccessHitAction::IncreaseSpeedAndReset);
    Start();
    // The marker enters, leaves and enters again without a press. The sound's flag is not cleared
    // by leaving the zone, so the second entry is silent.
    panel.StillFrame(50.0f);
    panel.StillFrame(10.0f);
    panel.StillFrame(50.0f);
    EXPECT_EQ(panel.enterSound.Plays().size(), 1u) << "once between two presses";
    panel.PressAt(50.0f);  // a success re-arms and clears the flag
    panel.StillFrame(50.0f);
    EXPECT_EQ(panel.enterSound.Plays().size(), 2u);

    // Ends without a press after the sound fired: the next start stays silent until its first press.
    panel.minigame.CloseMiniGame();
    harness.Frames(1);
    Start();
    panel.StillFrame(50.0f);
    EXPECT_EQ(panel.enterSound.Plays().size(), 2u);
    panel.PressAt(50.0f);
    panel.StillFrame(50.0f);
    EXPECT_EQ(panel.enterSound.Plays().size(), 3u);
}

// The enter sound is judged before the press of the same frame, so the press clears the flag that the sound
// has just set and the next entry into the zone sounds again.
TEST_F(SliderMinigameTest, EnterSoundIsJudgedBeforeThePressOfTheSameFrame) {
    SetField(panel.minigame, "PlaySuccessAreaEnterSfx", true);
    SetField(panel.minigame, "onSuccessHitAction", SliderMinigame::SuccessHitAction::IncreaseSpeedAndReset);
    Start();
    panel.StillFrame(5.0f);
    panel.PressAt(50.0f);  // enters the zone in the frame of the press
    EXPECT_EQ(ReadState<int32_t>(panel.minigame, "successHits"), 1);
    EXPECT_EQ(panel.enterSound.Plays().size(), 1u);
    panel.StillFrame(5.0f);
    panel.StillFrame(50.0f);
    EXPECT_EQ(panel.enterSound.Plays().size(), 2u) << "the press cleared the flag after the sound";
}

// The flag is set even when there is no sound to play, which limits the warning to one between
// presses instead of one per frame inside the zone. The press clears it, so the next frame inside
// warns again.
TEST_F(SliderMinigameTest, MissingEnterSoundWarnsOnceBetweenPressesAndPlayGoesOn) {
    SetField(panel.minigame, "PlaySuccessAreaEnterSfx", true);
    SetField(panel.minigame, "SuccessAreaEnterSfx", static_cast<platform::SoundSource*>(nullptr));
    SetField(panel.minigame, "onSuccessHitAction", SliderMinigame::SuccessHitAction::IncreaseSpeedAndReset);
    Start();
    panel.StillFrame(50.0f);
    panel.StillFrame(51.0f);
    EXPECT_EQ(harness.Warnings(), Strings{"Missing SuccessAreaEnterSfx in Minigame!"});
    panel.PressAt(50.0f);
    EXPECT_EQ(ReadState<int32_t>(panel.minigame, "successHits"), 1);
    EXPECT_EQ(harness.Warnings().size(), 1u) << "the flag was still set when the press came";
    panel.StillFrame(50.0f);
    EXPECT_EQ(harness.Warnings().size(), 2u);
}

// --- Close ------------------------------------------------------------------------------------------------

TEST_F(SliderMinigameTest, CloseDuringPlayStopsTheMarkerAndHidesThePanelAfterTheCloseDelay) {
    auto& recorder = panel.object.AddComponent<MessageRecorder>();
    SetField(panel.minigame, "CloseDelay", 1.0f);
    SetField(panel.minigame, "ShowResultScreen", true);
    harness.runtime().GetTime().SetTimeScale(0.0f);
    harness.device().SetFrameSeconds(0.25f);
    Start();
    harness.Frames(1);
    const float marker = panel.bar.Value();
    panel.minigame.CloseMiniGame();
    EXPECT_EQ(recorder.messages, Strings{"ResetToIdle"});

    harness.Frames(3);  // 0.75 real seconds
    EXPECT_EQ(panel.bar.Value(), marker) << "nothing moves while closing";
    EXPECT_FALSE(Closed());
    panel.minigame.Begin(OneRewardList());
    EXPECT_EQ(harness.Warnings(), Strings{"Tried to start alrady running minigame Minigame!"});

    // Switched on by hand so that the check below shows the completed close switching it off;
    // otherwise it might simply have been off already.
    panel.restartButton.SetActive(true);
    harness.Frames(1);  // 1 real second
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(Running());
    EXPECT_FALSE(panel.restartButton.ActiveSelf());
    EXPECT_EQ(panel.resultScreenAnimator.PlayedStates(), Strings{"Hide"}) << "no result screen";
    EXPECT_EQ(panel.itemDisplayAnimator.PlayedStates(), Strings{"Hide"});
    EXPECT_EQ(panel.masterAnimator.PlayedStates(), (Strings{"Show", "Hide"}));

    panel.minigame.Begin(OneRewardList());
    EXPECT_EQ(harness.Warnings().size(), 1u) << "accepted once the close has completed";
}

// Here the close is requested inside a frame, so that frame does not count towards the delay. Two
// more frames of 0.1 s make up the 0.2 s, and the panel closes in the third frame after the press.
TEST_F(SliderMinigameTest, WithoutResultScreenAFinishedMinigameClosesByItself) {
    SetField(panel.minigame, "CloseDelay", 0.2f);
    Start();
    panel.PressAt(10.0f);  // a miss
    EXPECT_TRUE(Finished());
    harness.Frames(1);  // requests the close; the countdown starts next frame
    EXPECT_FALSE(panel.idleParticles.IsPlaying());
    EXPECT_TRUE(Running());
    harness.Frames(1);
    EXPECT_FALSE(Closed());
    harness.Frames(1);
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(Running());
    EXPECT_TRUE(panel.resultText.Text().empty());
}

// A close requested while nothing is open plays no hide animation and stays pending. The start has
// to discard it, or the new game would be closed in its first frames.
TEST_F(SliderMinigameTest, CloseWhileClosedOnlyWaitsForTheNextStartWhichClearsIt) {
    harness.Frames(1);
    panel.minigame.CloseMiniGame();
    harness.Frames(2);
    EXPECT_TRUE(panel.masterAnimator.PlayedStates().empty());
    Start();
    harness.Frames(2);
    EXPECT_FALSE(Closed());
    EXPECT_GT(panel.bar.Value(), 0.0f);
}

// --- References the scene left unset ---------------------------------------------------------------------

TEST(SliderMinigameMissingPiecesTest, ABarePanelPlaysWithoutCrashingAndNamesEachMissingPieceOnce) {
    platform::testing::SceneHarness harness;
    auto& minigame = harness.Object("Bare").AddComponent<SliderMinigame>();
    SetField(minigame, "ShowResultScreen", true);
    SetField(minigame, "HaveWinCounter", true);
    SetField(minigame, "DisplaySuccessAreaText", true);
    SetField(minigame, "successHitBarAnim", "Hit");
    SetField(minigame, "TriggerKey", platform::KeyCode::Space);
    minigame.Begin(OneRewardList());
    harness.Frames(3);
    harness.device().TapKey(platform::KeyCode::Space);
    harness.Frames(3);
    minigame.SetMainPicture(nullptr);
    minigame.CloseMiniGame();
    harness.Frames(2);
    minigame.Begin(OneRewardList());
    harness.Frames(2);

    const auto missing = [](const char* field) {
        return platform::FormatText(
            "SliderMinigame on \"Bare\" has no {0} set; the steps that need it are skipped", field);
    };
    // The miss ended it with no hit, so nothing was laid out and no reward piece was needed.
    EXPECT_EQ(
        harness.Warnings(),
        (Strings{missing("Bar"), missing("SuccessRangeDisplay"), missing("WinCounterTextComponent"),
                 missing("MasterAnimator"), missing("MainItemAnimator"), missing("SuccessAreaTextComponent"),
                 missing("ResultScreenTextComponent"), missing("ResultScreenAnimator"),
                 missing("RestartButtonActive"), missing("MainPicture"), missing("ItemDisplayAnimator")}));
    // The second Begin was accepted, which means that the close before it completed even though
    // the animators and the restart button it would use are missing.
    EXPECT_TRUE(ReadState<bool>(minigame, "isMinigameRunning"));
}

TEST(SliderMinigameMissingPiecesTest, ABarAndZoneWithoutRectanglesAreReportedAndNoZoneIsHit) {
    platform::testing::SceneHarness harness;
    MinigamePanel panel(harness);
    auto& bar = harness.Object("PlainBar").AddComponent<platform::UiSlider>();
    bar.SetMaxValue(100.0f);
    SetField(panel.minigame, "Bar", &bar);
    SetField(panel.minigame, "SuccessRangeDisplay",
             &harness.Object("PlainZone").AddComponent<platform::UiImage>());
    panel.minigame.Begin(OneRewardList());
    harness.Frames(1);
    // The marker is set on the replacement slider itself, because the minigame no longer reads the
    // one belonging to the panel. At 50 it would hit the default zone on a bar of normal width, so
    // the miss comes from the width of 0.
    bar.SetValue(50.0f);
    harness.device().TapKey(platform::KeyCode::Space);
    harness.Frames(1);
    EXPECT_EQ(
        harness.Warnings(),
        (Strings{"SliderMinigame on \"Minigame\" has no UiRectangle on its Bar set; the steps that need it "
                 "are skipped",
                 "SliderMinigame on \"Minigame\" has no UiRectangle on its SuccessRangeDisplay set; the "
                 "steps that need it are skipped"}));
    EXPECT_EQ(ReadState<float>(panel.minigame, "barWidth"), 0.0f);
    EXPECT_EQ(ReadState<int32_t>(panel.minigame, "successHits"), 0) << "a bar of no width has no zone";
    EXPECT_TRUE(ReadState<bool>(panel.minigame, "isMinigameFinished"));
}

TEST(SliderMinigameMissingPiecesTest, AZoneImageWithoutARectangleIsReportedAndItsZoneStillCounts) {
    platform::testing::SceneHarness harness;
    MinigamePanel panel(harness);
    SetField(panel.minigame, "onSuccessHitAction", SliderMinigame::SuccessHitAction::IncreaseSpeedAndReset);
    SetField(panel.minigame, "SuccessRangeDisplay",
             &harness.Object("PlainZone").AddComponent<platform::UiImage>());
    panel.minigame.Begin(OneRewardList());
    panel.StillFrame(0.0f);
    EXPECT_EQ(harness.Warnings(),
              Strings{"SliderMinigame on \"Minigame\" has no UiRectangle on its SuccessRangeDisplay set; the "
                      "steps that need it are skipped"});
    // The bar still has its width, so the default zone lies where it would be drawn: 425 to 575 of 1000.
    EXPECT_FLOAT_EQ(ReadState<float>(panel.minigame, "successRangeXOnBar"), 425.0f);
    panel.PressAt(50.0f);
    EXPECT_EQ(ReadState<int32_t>(panel.minigame, "successHits"), 1);
    panel.PressAt(40.0f);
    EXPECT_EQ(ReadState<int32_t>(panel.minigame, "successHits"), 1);
    EXPECT_TRUE(ReadState<bool>(panel.minigame, "isMinigameFinished"));
}

}  // namespace
