/*
 * Checks a fade that rewrites the colour of a UI image, reading the image's alpha and the fading
 * flag after each frame. A running fade works its alpha out from the elapsed time and the current
 * fadeDuration, so changing the duration midway moves the alpha. The fixture links the image to
 * the fader before Start runs the first frame, which clears the image unless fadeInOnStart is set.
 * Other tests cut a fade off in three ways, destroy the image, leave it out, or start fades from a
 * button.
 */
#include "screen_effects/fade_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "tests/support/scene_harness.h"

namespace {

using platform::Color;

// An eighth of a second adds up exactly in floats, so every alpha below is exact.
constexpr float kFrame = 0.125f;

struct Sample {
    float alpha;
    bool fading;
};

class FadeScreenTest : public ::testing::Test {
protected:
    FadeScreenTest()
        : image(harness.Object("FadeImage").AddComponent<platform::UiImage>()),
          fade(harness.Object("fader").AddComponent<FadeScreen>()) {
        fade.fadeImage = &image;
    }

    // In play and past the first frame, so calls from here on see a frame time of kFrame.
    void Start() { harness.Frames(1); }
    void ExpectNow(Sample expected, const char* when) {
        EXPECT_FLOAT_EQ(image.GetColor().a, expected.alpha) << when;
        EXPECT_EQ(fade.IsFading(), expected.fading) << when;
    }
    void ExpectFrames(const std::vector<Sample>& samples) {
        for (size_t index = 0; index < samples.size(); ++index) {
            harness.Frames(1);
            EXPECT_FLOAT_EQ(image.GetColor().a, samples[index].alpha) << "frame " << index + 1;
            EXPECT_EQ(fade.IsFading(), samples[index].fading) << "frame " << index + 1;
        }
    }

    // Must stay the first member: image and fade refer to components created in this harness, and
    // members are initialised in declaration order.
    platform::testing::SceneHarness harness{kFrame};
    platform::UiImage& image;
    FadeScreen& fade;
};

TEST_F(FadeScreenTest, FirstFrameClearsTheImageAndFadeOutTurnsItOpaqueWhiteFrameByFrame) {
    // Starts opaque and tinted, so that the first frame's reset to white at alpha 0 can be seen.
    image.SetColor({0.2f, 0.3f, 0.4f, 1.0f});
    Start();
    EXPECT_EQ(image.GetColor(), (Color{1.0f, 1.0f, 1.0f, 0.0f}));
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
    EXPECT_EQ(image.GetColor(), Color::White());
}

TEST_F(FadeScreenTest, ADurationOverloadWhileFadingStartsNothingButStretchesTheRunningFade) {
    Start();
    fade.FadeOut();
    harness.Frames(3);  // half of one second
    // The new duration is stored although a fade is running. The elapsed time is kept, so the
    // alpha drops at the next step instead of the fade starting over.
    fade.FadeOut(2.0f);
    fade.FadeIn();
    fade.FadeOutAndIn();
    ExpectNow({0.5f, true}, "nothing new started");
    EXPECT_FLOAT_EQ(fade.fadeDuration, 2.0f);
    ExpectFrames({{0.3125f, true}});  // 0.625 s of 2: back to a little over a quarter
    harness.Frames(10);
    ExpectNow({0.9375f, true}, "1.875 s of 2");
    ExpectFrames({{1.0f, true}, {1.0f, false}});
}

TEST_F(FadeScreenTest, LoweringTheDurationBelowTheElapsedTimeEndsTheFadeAtItsNextStep) {
    Start();
    fade.FadeOut();
    harness.Frames(3);
    // Half a second has already passed, more than the new quarter. The next step therefore goes
    // straight to 1 and clears the flag in the same frame, without the usual extra frame at the
    // target.
    fade.SetFadeDuration(0.25f);
    ExpectFrames({{1.0f, false}});
}

TEST_F(FadeScreenTest, DurationsOfZeroOrBelowFinishAtOnceAndAreKept) {
    Start();
    fade.FadeOut(0.0f);
    ExpectNow({1.0f, false}, "FadeOut(0)");
    // A negative duration ends inside the call as 0 does, and it is stored as given, not clamped
    // to 0.
    fade.FadeIn(-1.0f);
    ExpectNow({0.0f, false}, "FadeIn(-1)");
    EXPECT_FLOAT_EQ(fade.fadeDuration, -1.0f);
}

TEST_F(FadeScreenTest, AColourSetDuringAFadeShowsUntilTheNextStepAndTheNextFadeUsesIt) {
    Start();
    fade.FadeOut();
    // Just the red, green and blue reach the image at once. The running fade holds the colour it
    // started with and writes that back at its next step.
    fade.SetFadeColor({1.0f, 0.0f, 0.0f, 0.3f});
    EXPECT_EQ(image.GetColor(), (Color{1.0f, 0.0f, 0.0f, 0.125f})) << "the image's alpha, not the colour's";
    harness.Frames(1);
    EXPECT_EQ(image.GetColor(), (Color{1.0f, 1.0f, 1.0f, 0.25f})) << "the fade's own colour again";
    harness.Frames(7);
    ASSERT_FALSE(fade.IsFading());

    // The red stored during the previous fade is first used here, and the step inside the call
    // takes the alpha from 1 to 0.875.
    fade.FadeIn();
    EXPECT_EQ(image.GetColor(), (Color{1.0f, 0.0f, 0.0f, 0.875f}));
    fade.SetFadeColor({0.0f, 1.0f, 0.0f, 0.3f});
    // Seven steps take 0.875 to 0 and the eighth frame clears the flag, without which the next
    // call would start nothing.
    harness.Frames(8);
    fade.FadeOut(0.0f);
    EXPECT_EQ(image.GetColor(), (Color{0.0f, 1.0f, 0.0f, 1.0f})) << "opaque, with the new colour";
}

TEST_F(FadeScreenTest, OutPauseInStartsFromClearPausesOnScaledTimeAndFallsBack) {
    Start();
    image.SetColor({1.0f, 1.0f, 1.0f, 0.6f});
    fade.FadeOutAndIn();
    ExpectNow({0.125f, true}, "from 0 whatever the image showed");
    harness.Frames(7);
    ExpectNow({1.0f, true}, "first half at its target");
    // The first half ends in the next frame, then the 0.2 s pause stands still at time scale 0.
    harness.runtime().GetTime().SetTimeScale(0.0f);
    ExpectFrames({{1.0f, false}, {1.0f, false}, {1.0f, false}});
    harness.runtime().GetTime().SetTimeScale(1.0f);
    // The 0.2 s pause needs two frames of 0.125 s: the first is still paused, and the second ends
    // the pause and takes the second half's first step.
    ExpectFrames({{1.0f, false}, {0.875f, true}});
    harness.Frames(7);
    ExpectNow({0.0f, true}, "second half at its target");
    ExpectFrames({{0.0f, false}});
}

TEST_F(FadeScreenTest, DuringThePauseStartersAcceptANewFadeAndTheSecondHalfStillFollows) {
    Start();
    fade.FadeOutAndIn();
    harness.Frames(8);  // first half over: paused
    ASSERT_FALSE(fade.IsFading());
    // At 0.125 s the whole fade is one step, taken inside the call, and the flag clears in the
    // next frame.
    fade.FadeIn(0.125f);
    ExpectNow({0.0f, true}, "a starter accepted during the pause");
    ExpectFrames({{0.0f, false}});  // over before the pause runs out
    // The overload above left fadeDuration at 0.125, and the second half uses the setting, so it
    // is put back to one second before the pause ends.
    fade.SetFadeDuration(1.0f);
    ExpectFrames({{0.875f, true}});  // the second half starts from 1 regardless
    harness.Frames(7);
    ExpectNow({0.0f, true}, "second half at its target");
    ExpectFrames({{0.0f, false}});
}

TEST_F(FadeScreenTest, AnImageDestroyedDuringAFadeEndsTheFadeOnTimeAndLeavesTheStartersIdle) {
    Start();
    fade.FadeOut();
    harness.Frames(1);
    harness.runtime().Destroy(image.Object());
    // From 0.25 these six frames bring the elapsed time to one second. The fade keeps counting
    // without its image, so the flag drops in the frame after, as it would with one.
    harness.Frames(6);
    EXPECT_TRUE(fade.IsFading());
    harness.Frames(1);
    EXPECT_FALSE(fade.IsFading()) << "the frame after the alpha would have reached 1, as with the image";
    // Idle here means that the starters neither raise the flag nor log a warning once the image is
    // gone.
    fade.FadeIn();
    fade.FadeOutAndIn();
    fade.SetFadeColor(Color::Black());
    EXPECT_FALSE(fade.IsFading());
    EXPECT_TRUE(harness.Warnings().empty());
}

TEST_F(FadeScreenTest, FadeInOnStartCoversTheScreenThenFadesInFromTheFirstFrame) {
    fade.fadeInOnStart = true;
    fade.fadeColor = {0.0f, 0.0f, 0.0f, 1.0f};
    // The cover at alpha 1 and the first step both happen in this one frame, so the earliest alpha
    // seen from outside is 0.875.
    Start();
    EXPECT_EQ(image.GetColor(), (Color{0.0f, 0.0f, 0.0f, 0.875f}));
    EXPECT_TRUE(fade.IsFading());
    harness.Frames(7);
    ExpectNow({0.0f, true}, "clear");
    ExpectFrames({{0.0f, false}});
}

// Ways to stop a running fade from outside and let the script run again later.
struct CutOff {
    const char* name;
    // Plain function pointers are enough because the lambdas capture nothing. Whatever cut
    // switches off, restore must switch on again, or the fade started afterwards could not run.
    void (*cut)(FadeScreen&);
    void (*restore)(FadeScreen&);
};

class FadeScreenCutOffTest : public FadeScreenTest, public ::testing::WithParamInterface<CutOff> {};

TEST_P(FadeScreenCutOffTest, AFadeCutOffByDeactivationLeavesTheStartersUsable) {
    Start();
    fade.FadeOut();
    harness.Frames(1);  // 0.25
    GetParam().cut(fade);
    // Had the fade gone on, these two frames would have taken the alpha from 0.25 to 0.5.
    harness.Frames(2);
    GetParam().restore(fade);
    ExpectNow({0.25f, false}, "stopped where it was");
    // Going from 0.25 to 0 in a quarter of a second takes two steps: 0.125 is reached inside the
    // call and 0 in the next frame.
    fade.FadeIn(0.25f);
    ExpectNow({0.125f, true}, "a new fade from where the old one stopped");
    ExpectFrames({{0.0f, true}, {0.0f, false}});
}

INSTANTIATE_TEST_SUITE_P(
    Orders, FadeScreenCutOffTest,
    ::testing::Values(
        CutOff{"ObjectOffAndOn", [](FadeScreen& f) { f.Object().SetActive(false); },
               [](FadeScreen& f) { f.Object().SetActive(true); }},
        // The script, already off, hears nothing of its object going inactive and its routines ending.
        CutOff{"ScriptOffFirstObjectOnFirst",
               [](FadeScreen& f) {
                   f.SetEnabled(false);
                   f.Object().SetActive(false);
               },
               [](FadeScreen& f) {
                   f.Object().SetActive(true);
                   f.SetEnabled(true);
               }},
        CutOff{"ScriptOffFirstScriptOnFirst",
               [](FadeScreen& f) {
                   f.SetEnabled(false);
                   f.Object().SetActive(false);
               },
               [](FadeScreen& f) {
                   // The script is enabled while its object is still inactive, so it cannot run
                   // again until the next call.
                   f.SetEnabled(true);
                   f.Object().SetActive(true);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FadeScreenTest, AButtonReachesTheDurationOverloadsByNameWithTheirParameterType) {
    auto& button = harness.Object("FadeButton").AddComponent<platform::UiButton>();
    // FadeOut exists with and without a duration, so the name includes the parameter type to pick
    // the overload.
    button.OnClick().AddCall({&fade, "FadeOut(float)", platform::Value(0.5f)});
    Start();
    button.Click();
    EXPECT_FLOAT_EQ(fade.fadeDuration, 0.5f);
    ExpectNow({0.25f, true}, "a half-second fade-out");
    button.OnClick().SetCalls({{&fade, "FadeIn(float)", platform::Value(0.25f)}});
    // The half-second fade stands at 0.25 after the click; three frames take it to 1 and the
    // fourth clears the flag, so the second click finds the fader idle.
    harness.Frames(4);
    button.Click();
    ExpectNow({0.5f, true}, "a quarter-second fade-in");
    EXPECT_TRUE(harness.Warnings().empty());
}

TEST(FadeScreenWithoutImageTest, StartersDoNothingAndTheColourIsOnlyStored) {
    platform::testing::SceneHarness harness{kFrame};
    FadeScreen& fade = harness.Object("fader").AddComponent<FadeScreen>();
    // Set as well so that the fade of the first frame also has to cope with having no image.
    fade.fadeInOnStart = true;
    harness.Frames(1);
    fade.FadeOut();
    // Nothing starts, but the duration is still stored, as the check for 0.5 below shows.
    fade.FadeIn(0.5f);
    fade.FadeOutAndIn();
    fade.SetFadeColor(Color::Black());
    EXPECT_FALSE(fade.IsFading());
    EXPECT_FLOAT_EQ(fade.fadeDuration, 0.5f);
    EXPECT_EQ(fade.fadeColor, Color::Black());
    EXPECT_TRUE(harness.Warnings().empty());
}

}  // namespace
