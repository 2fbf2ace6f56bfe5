#include "timing_bar/mochi_pounding_minigame_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/built_in_components.h"
#include "tests/support/scene_harness.h"
#include "tests/timing_bar/minigame_panel.h"

namespace {

using timing_bar_testing::MinigamePanel;
using timing_bar_testing::SetField;
using Strings = std::vector<std::string>;

SharedRewardList OneReward() {
    auto list = std::make_shared<SliderMinigameRewardList>();
    list->push_back(SliderMinigameReward::Create("Mochi", nullptr, 1.0f, 1));
    return list;
}

// A minigame panel with the overlay beside it and the character picture at "Main image
// animator/MochiPounding1", where the overlay finds it by itself.
class MochiTest : public ::testing::Test {
protected:
    MochiTest() {
        platform::Assets& assets = harness.runtime().GetAssets();
        idle = assets.AddSprite("MochiPounding1");
        zone = assets.AddSprite("MochiPounding2");
        hit = assets.AddSprite("MochiPounding3");
        pressedOutside = assets.AddSprite("MochiPounding4");
        barEnd = assets.AddSprite("MochiPounding5");
        platform::GameObject& animator = harness.Object("Main image animator", &panel.object);
        renderer = &harness.Object("MochiPounding1", &animator).AddComponent<platform::SpriteRenderer>();
        SetField(mochi, "idleSprite", idle);
        SetField(mochi, "inSuccessAreaSprite", zone);
        SetField(mochi, "successHitSprite", hit);
        SetField(mochi, "failPressOutsideSprite", pressedOutside);
        SetField(mochi, "failBarEndSprite", barEnd);
        SetField(mochi, "enableDebugLogs", true);
        SetField(panel.minigame, "onSuccessHitAction",
                 SliderMinigame::SuccessHitAction::IncreaseSpeedAndReset);
        SetField(panel.minigame, "CloseDelay", 0.5f);
    }

    std::string Shown() const {
        const platform::Sprite* sprite = renderer->GetSprite();
        return sprite != nullptr ? sprite->name : "none";
    }
    bool Logged(const std::string& line) { return harness.log().Contains(platform::LogLevel::Info, line); }
    size_t CountLogged(const std::string& line) {
        const Strings infos = harness.Infos();
        return static_cast<size_t>(std::count(infos.begin(), infos.end(), line));
    }
    void Start() {
        panel.minigame.Begin(OneReward());
        panel.StillFrame(0.0f);
    }
    void CloseAndWait() {
        panel.minigame.CloseMiniGame();
        panel.Frames(6, 0.1f);
    }

    platform::testing::SceneHarness harness{0.1f};
    MinigamePanel panel{harness};
    MochiPoundingMinigameController& mochi = panel.object.AddComponent<MochiPoundingMinigameController>();
    platform::SpriteRenderer* renderer = nullptr;
    const platform::Sprite* idle = nullptr;
    const platform::Sprite* zone = nullptr;
    const platform::Sprite* hit = nullptr;
    const platform::Sprite* pressedOutside = nullptr;
    const platform::Sprite* barEnd = nullptr;
};

TEST_F(MochiTest, FollowsAMinigameThroughItsSevenStages) {
    harness.runtime().GetTime().SetTimeScale(0.0f);
    // Slow enough that the marker, put back at 0 by each hit, stays out of the zone during a hit display.
    SetField(panel.minigame, "Speed", 10.0f);
    harness.Frames(1);
    EXPECT_TRUE(Logged("MochiPoundingMinigameController enabled"));
    renderer->SetSprite(barEnd);

    // 1. A start: the overlay is active from the start delay on and shows idle.
    SetField(panel.minigame, "StartDelay", 1.0f);
    Start();
    EXPECT_EQ(Shown(), "MochiPounding1");
    for (const char* line :
         {"New game detected - resetting sprites", "OnMinigameStart called - isInFailState was: False",
          "Mochi minigame started! Sprite reset to idle"}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
    panel.StillFrame(50.0f);
    EXPECT_EQ(Shown(), "MochiPounding2") << "already active during the start delay";
    panel.StillFrame(10.0f);
    EXPECT_EQ(Shown(), "MochiPounding1");
    EXPECT_TRUE(Logged("Exited success area - back to idle"));

    // 2. The sweep: zone pictures on zone changes, the hit picture for one real second on each hit.
    panel.Frames(4, 0.25f);  // through the start delay
    panel.StillFrame(50.0f);
    EXPECT_EQ(Shown(), "MochiPounding2");
    EXPECT_TRUE(Logged("Entered success area - showing MochiPounding2"));
    panel.PressAt(50.0f);  // the re-arm also takes the marker out of the zone, before the hit is looked at
    EXPECT_EQ(Shown(), "MochiPounding3");
    EXPECT_TRUE(Logged("SUCCESS HIT detected!"));
    EXPECT_TRUE(Logged("Showing success hit sprite (MochiPounding3)"));
    panel.Frames(9, 0.1f);
    EXPECT_EQ(Shown(), "MochiPounding3");
    panel.Frames(1, 0.1f);
    EXPECT_EQ(Shown(), "MochiPounding1") << "one real second, while the time scale is 0";

    // 3. A press outside: the picture shows at once and stays.
    panel.PressAt(5.0f);
    EXPECT_EQ(Shown(), "MochiPounding4");
    for (const char* line : {"FAIL - Pressed outside (MochiPounding4)", "Renderer null? False",
                             "Fail sprite null? False", "Sprite changed to: MochiPounding4"}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
    panel.StillFrame(50.0f);
    EXPECT_EQ(Shown(), "MochiPounding4");
    EXPECT_TRUE(
        Logged("In fail state - sprite: MochiPounding4, object active: True, renderer enabled: True"));

    // 6. The close request: idle at once; the running minigame is taken for a new start, but it is
    // finished, so the overlay stays inactive.
    harness.log().ClearLines();
    panel.minigame.CloseMiniGame();
    EXPECT_EQ(Shown(), "MochiPounding1");
    EXPECT_TRUE(Logged("ResetToIdle called - forcing sprite back to idle"));
    panel.Frames(1, 0.1f);
    EXPECT_TRUE(Logged("New game detected - resetting sprites"));
    panel.StillFrame(50.0f);
    EXPECT_EQ(Shown(), "MochiPounding1");

    // 7. The close completes: logged once, then the overlay waits.
    panel.Frames(8, 0.1f);
    EXPECT_EQ(CountLogged("Game closed - ready for restart"), 1u);

    // 4. The bar's end with Fail, in a new run: the bar-end picture shows and stays.
    SetField(panel.minigame, "StartDelay", 0.0f);
    SetField(panel.minigame, "onBarEndReachAction", SliderMinigame::BarEndReachAction::Fail);
    renderer->SetSprite(pressedOutside);
    Start();
    EXPECT_EQ(Shown(), "MochiPounding1") << "a new start clears the fail state";
    EXPECT_TRUE(Logged("OnMinigameStart called - isInFailState was: False"));
    panel.StillFrame(100.0f);
    EXPECT_EQ(Shown(), "MochiPounding5");
    for (const char* line : {"FAIL - Bar end reached (MochiPounding5)", "Fail bar end sprite null? False",
                             "Sprite changed to: MochiPounding5"}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
    panel.Frames(3, 0.1f);
    EXPECT_EQ(Shown(), "MochiPounding5");
    CloseAndWait();

    // 5. A hit that ends the minigame: finished before the overlay looks, so no hit picture.
    SetField(panel.minigame, "onBarEndReachAction", SliderMinigame::BarEndReachAction::RetunToStart);
    SetField(panel.minigame, "onSuccessHitAction", SliderMinigame::SuccessHitAction::EndMinigame);
    Start();
    panel.StillFrame(50.0f);
    EXPECT_EQ(Shown(), "MochiPounding2");
    panel.PressAt(50.0f);
    panel.Frames(3, 0.1f);
    EXPECT_EQ(Shown(), "MochiPounding2") << "stays as it was";
}

TEST_F(MochiTest, AFailurePictureFreezesZoneAndHitChangesUntilResetToIdle) {
    harness.Frames(1);
    mochi.OnFailPressOutside();
    Start();
    EXPECT_TRUE(Logged("OnMinigameStart called - isInFailState was: True"));
    EXPECT_EQ(Shown(), "MochiPounding1") << "a new start clears the fail state";
    mochi.OnFailPressOutside();
    mochi.OnFailPressOutside();
    panel.StillFrame(50.0f);
    panel.PressAt(50.0f);
    panel.StillFrame(10.0f);
    EXPECT_EQ(Shown(), "MochiPounding4");

    mochi.ResetToIdle();
    EXPECT_EQ(Shown(), "MochiPounding1");
    // Still running, so the next look takes it for a new start. The count was forgotten at the reset, so the
    // hit made during the fail state now counts as new: the zone picture, then the hit picture over it.
    panel.StillFrame(50.0f);
    EXPECT_TRUE(Logged("Entered success area - showing MochiPounding2"));
    EXPECT_EQ(Shown(), "MochiPounding3");
}

TEST_F(MochiTest, TheBarEndIsIgnoredAfterAPressOutsideButNotTheOtherWayRound) {
    Start();
    mochi.OnFailPressOutside();
    mochi.OnBarEndReachFail();
    EXPECT_EQ(Shown(), "MochiPounding4");
    EXPECT_TRUE(Logged("OnBarEndReachFail called but already in fail state - ignoring"));

    mochi.ResetToIdle();
    mochi.OnBarEndReachFail();
    EXPECT_EQ(Shown(), "MochiPounding5");
    mochi.OnFailPressOutside();
    EXPECT_EQ(Shown(), "MochiPounding4");
}

TEST_F(MochiTest, AHitDisplayEndingInsideTheZoneShowsIdleUntilTheMarkerLeavesAndComesBack) {
    // The whole bar is the zone and the marker is not put back, so it stays inside through the display.
    SetField(panel.minigame, "Chance", 100.0f);
    SetField(panel.minigame, "Speed", 10.0f);
    SetField(panel.minigame, "resetToStartOnSuccessHit", false);
    Start();
    panel.StillFrame(50.0f);
    panel.PressAt(50.0f);
    EXPECT_EQ(Shown(), "MochiPounding3");
    panel.Frames(10, 0.1f);
    EXPECT_EQ(Shown(), "MochiPounding1");
    EXPECT_GT(panel.bar.Value(), 50.0f);
    EXPECT_LT(panel.bar.Value(), 100.0f);
    panel.Frames(3, 0.1f);
    EXPECT_EQ(Shown(), "MochiPounding1") << "no zone change, no zone picture";
    panel.StillFrame(100.0f);  // on the edge: outside
    panel.StillFrame(50.0f);
    EXPECT_EQ(Shown(), "MochiPounding2");
}

TEST_F(MochiTest, OverlappingHitDisplaysEachSetIdleAtTheirOwnEnd) {
    // Slow enough that the marker, put back at 0 by each hit, stays out of the zone throughout.
    SetField(panel.minigame, "Speed", 10.0f);
    Start();
    panel.PressAt(50.0f);
    panel.Frames(5, 0.1f);
    panel.PressAt(50.0f);
    EXPECT_EQ(Shown(), "MochiPounding3");
    panel.Frames(5, 0.1f);  // the first display ends, before the second
    EXPECT_EQ(Shown(), "MochiPounding1");
    renderer->SetSprite(hit);
    panel.Frames(4, 0.1f);
    EXPECT_EQ(Shown(), "MochiPounding3");
    panel.Frames(1, 0.1f);
    EXPECT_EQ(Shown(), "MochiPounding1");
}

TEST_F(MochiTest, SwitchingTheOverlayOffEndsTheHitDisplayWithoutIdle) {
    Start();
    panel.PressAt(50.0f);
    mochi.SetEnabled(false);
    panel.Frames(15, 0.1f);
    EXPECT_EQ(Shown(), "MochiPounding3");
    harness.log().ClearLines();
    mochi.SetEnabled(true);
    EXPECT_TRUE(Logged("MochiPoundingMinigameController enabled"));
    // Switching off forgot the hit count but not that the minigame was running: the hit made before counts
    // again at the next look, with no new start.
    renderer->SetSprite(idle);
    panel.StillFrame(10.0f);
    EXPECT_EQ(Shown(), "MochiPounding3");
    EXPECT_TRUE(Logged("SUCCESS HIT detected!"));
    EXPECT_FALSE(Logged("New game detected - resetting sprites"));
}

TEST_F(MochiTest, WithoutDebugLogsNothingIsLogged) {
    SetField(mochi, "enableDebugLogs", false);
    Start();
    panel.StillFrame(50.0f);
    panel.PressAt(50.0f);
    panel.PressAt(5.0f);
    mochi.OnBarEndReachFail();
    panel.Frames(3, 0.1f);
    CloseAndWait();
    EXPECT_EQ(Shown(), "MochiPounding1");
    EXPECT_EQ(harness.Infos(), Strings{"Minigame started minigame"}) << "only the minigame's own line";
}

TEST_F(MochiTest, AClassWideStartNeverMakesTheOverlayActiveButMessagesStillCount) {
    harness.Frames(1);
    renderer->SetSprite(idle);
    SliderMinigame::G_Begin(harness.runtime(), OneReward());
    panel.StillFrame(0.0f);
    panel.StillFrame(50.0f);
    panel.PressAt(50.0f);
    EXPECT_EQ(Shown(), "MochiPounding1");
    EXPECT_FALSE(Logged("New game detected - resetting sprites"));
    panel.PressAt(5.0f);
    EXPECT_EQ(Shown(), "MochiPounding4");
}

TEST(MochiAloneTest, WithoutAMinigameFramesDoNothingAndDirectCallsStillWork) {
    platform::testing::SceneHarness harness;
    platform::GameObject& object = harness.Object("Mochi");
    auto& mochi = object.AddComponent<MochiPoundingMinigameController>();
    auto& renderer = harness.Object("Elsewhere").AddComponent<platform::SpriteRenderer>();
    const platform::Sprite* pressed = harness.runtime().GetAssets().AddSprite("pressed");
    SetField(mochi, "mochiPoundingSpriteRenderer", &renderer);
    SetField(mochi, "failPressOutsideSprite", pressed);
    SetField(mochi, "enableDebugLogs", true);
    harness.Frames(3);
    EXPECT_EQ(harness.Infos(), Strings{"MochiPoundingMinigameController enabled"});
    mochi.OnFailPressOutside();
    EXPECT_EQ(renderer.GetSprite(), pressed);
    mochi.OnBarEndReachFail();
    EXPECT_EQ(renderer.GetSprite(), pressed);
}

TEST(MochiAloneTest, MissingRendererAndPicturesAreSkippedAndTheFailureLinesSaySo) {
    platform::testing::SceneHarness harness;
    auto& mochi = harness.Object("Mochi").AddComponent<MochiPoundingMinigameController>();
    SetField(mochi, "enableDebugLogs", true);
    harness.Frames(1);
    mochi.OnBarEndReachFail();
    mochi.ResetToIdle();
    mochi.OnFailPressOutside();
    harness.Frames(1);
    EXPECT_EQ(harness.Infos(),
              (Strings{"MochiPoundingMinigameController enabled", "FAIL - Bar end reached (MochiPounding5)",
                       "Renderer null? True", "Fail bar end sprite null? True",
                       "ResetToIdle called - forcing sprite back to idle",
                       "FAIL - Pressed outside (MochiPounding4)", "Renderer null? True",
                       "Fail sprite null? True"}));
    EXPECT_TRUE(harness.Warnings().empty());
}

}  // namespace
