/*
 * Checks a full-screen colour fade frame by frame through its alpha, its fading flag and what it
 * draws. The fixture puts a CameraFade into a harness with a fixed frame time, and its tests call
 * Start before any fade, because the first step is taken inside the starting call and needs that
 * frame time. With the default of one second each step is an eighth of the way. The tests also
 * interrupt fades, change durations, stop time and follow FadeOutAndIn through its pause.
 */
#include "screen_effects/camera_fade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/scene_harness.h"

namespace {

using platform::Color;

// An eighth of a second adds up exactly in floats, so every alpha below is exact.
constexpr float kFrame = 0.125f;

// Both values are needed per frame: a fade with a positive duration still counts as running in the
// frame where its alpha reaches the target, and the flag drops one frame later.
struct Sample {
    float alpha;
    bool fading;
};

class CameraFadeTest : public ::testing::Test {
protected:
    CameraFadeTest() : fade(harness.Object("camera").AddComponent<CameraFade>()) {}

    // In play, one frame run, so calls from here on see a frame time of kFrame.
    void Start() { harness.Frames(1); }
    void ExpectNow(Sample expected, const char* when) {
        EXPECT_FLOAT_EQ(fade.GetCurrentAlpha(), expected.alpha) << when;
        EXPECT_EQ(fade.IsFading(), expected.fading) << when;
    }
    // One frame per sample, checked after the frame.
    void ExpectFrames(const std::vector<Sample>& samples) {
        for (size_t index = 0; index < samples.size(); ++index) {
            harness.Frames(1);
            EXPECT_FLOAT_EQ(fade.GetCurrentAlpha(), samples[index].alpha) << "frame " << index + 1;
            EXPECT_EQ(fade.IsFading(), samples[index].fading) << "frame " << index + 1;
        }
    }
    std::span<const platform::OverlayDraw> Draws() { return harness.runtime().GetOverlay().DrawsThisFrame(); }

    // Must stay declared before fade: members are initialised in declaration order, and fade
    // refers to a component created in this harness.
    platform::testing::SceneHarness harness{kFrame};
    CameraFade& fade;
};

TEST_F(CameraFadeTest, FadeOutStepsInsideTheCallReachesOneInItsLastFrameAndClearsTheFlagAFrameLater) {
    Start();
    // One step falls inside the call, so the eighth step, which reaches 1, comes in the seventh
    // frame and the flag clears in the eighth.
    fade.FadeOut();
    ExpectNow({0.125f, true}, "right after the call");
    ExpectFrames({{0.25f, true},
                  {0.375f, true},
                  {0.5f, true},
                  {0.625f, true},
                  {0.75f, true},
                  {0.875f, true},
                  {1.0f, true},
                  {1.0f, false}});
}

TEST_F(CameraFadeTest, StartersDoNothingWhileAFadeRuns) {
    Start();
    fade.FadeOut();
    harness.Frames(3);  // alpha 0.5
    fade.FadeIn();
    fade.FadeOutAndIn();
    // A duration of 0 would finish at once if it were accepted, so an unchanged alpha of 0.5 shows
    // that it was ignored.
    fade.FadeInCustom(0.0f);
    fade.FadeOutCustom(0.0f);
    fade.FadeOut();
    ExpectNow({0.5f, true}, "after the ignored starters");
    ExpectFrames({{0.625f, true}, {0.75f, true}, {0.875f, true}, {1.0f, true}, {1.0f, false}});
}

TEST_F(CameraFadeTest, DrawsTheColourOverTheWholeScreenAtTheCurrentAlphaAndLeavesTheTintWhite) {
    harness.device().SetScreenSize({800.0f, 600.0f});
    Start();
    EXPECT_TRUE(Draws().empty()) << "alpha 0 draws nothing at all";

    fade.FadeOut();
    harness.Frames(1);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].rect, (platform::ScreenRect{0.0f, 0.0f, 800.0f, 600.0f}));
    // Two steps have been taken, one in the call and one in the frame, and the draw comes after
    // the frame's step: 2 x 0.125 = 0.25.
    EXPECT_EQ(Draws()[0].Shown(), (Color{0.0f, 0.0f, 0.0f, 0.25f}));
    EXPECT_EQ(harness.runtime().GetOverlay().Tint(), Color::White());

    // Six steps take 0.25 to 1 and the seventh frame clears the flag. With one frame fewer the
    // next starter would be ignored.
    harness.Frames(7);  // the fade is over
    fade.FadeInCustom(0.0f);
    harness.Frames(1);
    EXPECT_TRUE(Draws().empty()) << "back at alpha 0: nothing drawn";
}

TEST_F(CameraFadeTest, TheColoursAlphaCapsTheOpacityAndANewColourShowsAtTheNextDraw) {
    fade.fadeColor = {1.0f, 0.0f, 0.0f, 0.5f};
    Start();
    fade.FadeOutCustom(0.0f);
    harness.Frames(1);
    ASSERT_EQ(Draws().size(), 1u);
    // The fade's own alpha is 1 here, yet the colour's 0.5 limits what is shown.
    EXPECT_EQ(Draws()[0].Shown(), (Color{1.0f, 0.0f, 0.0f, 0.5f}));

    fade.FadeInCustom(1.0f);  // alpha 0.875 after its first step
    fade.SetFadeColor({0.0f, 0.0f, 1.0f, 1.0f});
    harness.Frames(1);
    ASSERT_EQ(Draws().size(), 1u);
    // The frame steps the alpha from 0.875 to 0.75 before drawing, and the new colour's alpha of 1
    // does not reduce it.
    EXPECT_EQ(Draws()[0].Shown(), (Color{0.0f, 0.0f, 1.0f, 0.75f}));
    EXPECT_EQ(fade.fadeColor, (Color{0.0f, 0.0f, 1.0f, 1.0f}));
}

TEST_F(CameraFadeTest, AFadeCutOffWhileTheScriptWasAlreadyOffDoesNotLockTheStarters) {
    Start();
    fade.FadeOut();
    fade.SetEnabled(false);  // the fade goes on; the object going inactive then ends it unheard
    fade.Object().SetActive(false);
    EXPECT_FALSE(fade.IsFading()) << "its routine ended, though nothing told the script";
    fade.Object().SetActive(true);
    EXPECT_FALSE(fade.IsFading()) << "still switched off, so nothing has cleared its flag";
    fade.SetEnabled(true);
    ExpectNow({0.125f, false}, "stopped after its first step");
    fade.FadeIn();
    // The first step covers an eighth of the distance left: 0.125 - 0.125 x 0.125 = 0.109375.
    ExpectNow({0.109375f, true}, "a new fade from 0.125 towards 0 over the whole second");
}

TEST_F(CameraFadeTest, AFadeFromPartCoverRunsTheWholeDurationAndACutOffFadeDoesNotLockTheStarters) {
    Start();
    fade.FadeOut();
    harness.Frames(3);  // alpha 0.5
    fade.Object().SetActive(false);
    EXPECT_FALSE(fade.IsFading()) << "the routine was stopped with its object";
    harness.Frames(2);
    fade.Object().SetActive(true);
    harness.Frames(1);
    ExpectNow({0.5f, false}, "the alpha stays where the cut-off fade left it");

    // The remaining 0.5 is spread over the full second, so each step adds 0.0625: 0.5625 after the
    // call and 0.9375 after six more frames.
    fade.FadeOut();
    ExpectNow({0.5625f, true}, "from 0.5 towards 1 over the whole second");
    harness.Frames(6);
    ExpectNow({0.9375f, true}, "still on the way after seven eighths of a second");
    ExpectFrames({{1.0f, true}, {1.0f, false}});
}

TEST_F(CameraFadeTest, DurationsOfZeroBelowZeroOrNotANumberFinishWithinTheCall) {
    // NaN compares false with every number, so a test for duration <= 0 alone would not catch it.
    // It therefore has its own place beside zero and a negative value.
    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Start();
        fade.FadeOutCustom(duration);
        ExpectNow({1.0f, false}, "custom fade-out");
        fade.FadeInCustom(duration);
        ExpectNow({0.0f, false}, "custom fade-in");
        fade.SetFadeDuration(duration);
        fade.FadeOut();
        ExpectNow({1.0f, false}, "fade-out over the setting");
        fade.FadeIn();
        ExpectNow({0.0f, false}, "fade-in over the setting");
        // Each pass ends with alpha 0 and a duration of one second, so the next value starts from
        // the same state.
        fade.SetFadeDuration(1.0f);
    }
    EXPECT_FLOAT_EQ(fade.fadeDuration, 1.0f);
}

TEST_F(CameraFadeTest, CustomDurationLeavesTheSettingAndARunningFadeKeepsItsOwnDuration) {
    Start();
    // A step of 0.125 s is a quarter of this fade. The four seconds set next are for later fades,
    // as this one took its duration when it started.
    fade.FadeOutCustom(0.5f);
    fade.SetFadeDuration(4.0f);
    ExpectNow({0.25f, true}, "first step of a half-second fade");
    ExpectFrames({{0.5f, true}, {0.75f, true}, {1.0f, true}, {1.0f, false}});
    EXPECT_FLOAT_EQ(fade.fadeDuration, 4.0f);
}

TEST_F(CameraFadeTest, InstantFadeInDuringAFadeOutLastsUntilTheFadesNextStep) {
    Start();
    fade.FadeOut();
    harness.Frames(1);  // 0.25
    fade.InstantFadeIn();
    ExpectNow({0.0f, true}, "instant fade-in");
    // The alpha is worked out from the elapsed time and not from its last value: three steps give
    // 0.375, although it was just set to 0.
    ExpectFrames({{0.375f, true}});
    harness.Frames(5);
    ExpectNow({1.0f, true}, "the fade still ends at its target");
}

TEST_F(CameraFadeTest, OutPauseInIsOpaqueAndIdleForTheScaledPauseThenFadesBack) {
    Start();
    // The two instant calls leave the alpha at 0 and no fade running, so FadeOutAndIn is accepted
    // and starts from clear.
    fade.InstantFadeOut();
    fade.InstantFadeIn();
    fade.FadeOutAndIn();
    ExpectNow({0.125f, true}, "first half, first step");
    harness.Frames(7);
    ExpectNow({1.0f, true}, "first half at its target");
    // The first half ends in the next frame; the 0.2 s pause then runs out in the second frame after.
    ExpectFrames({{1.0f, false}, {1.0f, false}, {0.875f, true}, {0.75f, true}});
    harness.Frames(6);
    ExpectNow({0.0f, true}, "second half at its target");
    ExpectFrames({{0.0f, false}});
}

TEST_F(CameraFadeTest, OutPauseInStartsFromTheCurrentAlphaAndReadsTheDurationAgainForItsSecondHalf) {
    Start();
    fade.FadeInCustom(0.0f);
    fade.InstantFadeOut();  // from 1: the first half has nowhere to go
    fade.FadeOutAndIn();
    ExpectNow({1.0f, true}, "first half from alpha 1");
    // Set during the first half, this is read when the second half begins, whose steps are then
    // 0.125 / 0.5 = 0.25.
    fade.SetFadeDuration(0.5f);
    harness.Frames(7);
    ExpectNow({1.0f, true}, "the first half keeps its second");
    harness.Frames(3);  // ends, pause, pause runs out: second half starts
    ExpectNow({0.75f, true}, "second half over half a second");
    ExpectFrames({{0.5f, true}, {0.25f, true}, {0.0f, true}, {0.0f, false}});
}

TEST_F(CameraFadeTest, DuringThePauseStartersAcceptANewFadeAndTheSecondHalfStillFollows) {
    Start();
    fade.FadeOutAndIn();
    // The seventh frame reaches 1 and the eighth clears the flag, which is what lets a starter in
    // during the pause.
    harness.Frames(8);  // first half over: paused
    ASSERT_FALSE(fade.IsFading());
    fade.FadeInCustom(0.0f);
    ExpectNow({0.0f, false}, "a starter accepted during the pause");
    ExpectFrames({{0.0f, false}, {0.875f, true}});  // the second half starts from 1 regardless
}

TEST_F(CameraFadeTest, TimeScaleZeroHoldsTheFadeAndThePause) {
    Start();
    platform::Time& time = harness.runtime().GetTime();
    fade.FadeOutAndIn();
    harness.Frames(2);  // 0.375
    time.SetTimeScale(0.0f);
    harness.Frames(20);
    ExpectNow({0.375f, true}, "held mid-fade");
    time.SetTimeScale(1.0f);
    // Five steps take 0.375 to 1, and the sixth frame ends the first half.
    harness.Frames(6);  // first half ends: paused
    ExpectNow({1.0f, false}, "pausing");
    time.SetTimeScale(0.0f);
    harness.Frames(20);
    ExpectNow({1.0f, false}, "the pause does not run out at time scale 0");
    time.SetTimeScale(1.0f);
    // The 0.2 s pause needs two frames of 0.125 s. Both are still to come, so the twenty frames at
    // time scale 0 counted for nothing.
    ExpectFrames({{1.0f, false}, {0.875f, true}});
}

TEST(CameraFadeStartTest, FadeInOnStartCoversTheScreenAtCreationAndRevealsTheSceneOverTheDuration) {
    platform::testing::SceneHarness harness{kFrame};
    CameraFade& fade = harness.Object("camera").AddComponent<CameraFade>();
    fade.fadeInOnStart = true;
    // Running no frame yet separates the two stages: the cover is at alpha 1 with the fade already
    // marked as running, and the first step to 0.875 comes only with the next frame.
    harness.Awaken();  // as a scene load does, before the first frame
    EXPECT_FLOAT_EQ(fade.GetCurrentAlpha(), 1.0f);
    EXPECT_TRUE(fade.IsFading());
    harness.Frames(1);
    auto draws = harness.runtime().GetOverlay().DrawsThisFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Shown(), (Color{0.0f, 0.0f, 0.0f, 0.875f}));
    harness.Frames(7);
    EXPECT_FLOAT_EQ(fade.GetCurrentAlpha(), 0.0f);
    EXPECT_TRUE(harness.runtime().GetOverlay().DrawsThisFrame().empty());
    harness.Frames(1);
    EXPECT_FALSE(fade.IsFading());
}

}  // namespace
