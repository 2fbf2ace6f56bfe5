#include <gtest/gtest.h>

#include "platform/media/animation_clip_player.h"
#include "platform/media/animation_controller.h"
#include "platform/media/animation_library.h"
#include "platform/objects/game_object.h"
#include "platform/ui/state_machine.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

Keyframe Key(float time, float x, float y = 0.0f, Easing easing = Easing::Linear) {
    Keyframe key;
    key.time = time;
    key.value[0] = x;
    key.value[1] = y;
    key.easing = easing;
    return key;
}

AnimationClip Clip(std::string name, AnimatedProperty property, std::vector<Keyframe> keys, bool loop = false,
                   std::string path = "") {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = keys.back().time;
    clip.loop = loop;
    clip.tracks.push_back({std::move(path), property, std::move(keys)});
    return clip;
}

TEST(AnimationClipTest, SamplesGiveTheKeyframedValuesWithTheirEasing) {
    const AnimationClip clip = Clip("move", AnimatedProperty::Position,
                                    {Key(0, 0, 10, Easing::Linear), Key(1, 10, 20, Easing::EaseIn),
                                     Key(2, 20, 20, Easing::Step), Key(3, 30, 0)});
    struct Case {
        double seconds;
        Vector2 offset;
    };
    const Case cases[] = {
        {0.0, {0, 10}},     {0.5, {5, 15}},    // linear halfway
        {1.5, {12.5f, 20}},                    // ease in: a quarter of the way at half the time
        {2.5, {20, 20}},    {2.99, {20, 20}},  // a step holds until the next key
        {3.0, {30, 0}},     {9.0, {30, 0}},    // held at the end: it does not loop
    };
    for (const Case& c : cases) {
        VisualPose pose;
        SampleTrack(clip.tracks[0], ClipTime(clip, c.seconds), pose);
        EXPECT_NEAR(pose.offset.x, c.offset.x, 1e-4f) << c.seconds;
        EXPECT_NEAR(pose.offset.y, c.offset.y, 1e-4f) << c.seconds;
    }
    AnimationClip looping = clip;
    looping.loop = true;
    EXPECT_NEAR(ClipTime(looping, 3.5), 0.5f, 1e-5f);
    EXPECT_NEAR(Ease(Easing::EaseOut, 0.5f), 0.75f, 1e-6f);
    EXPECT_NEAR(Ease(Easing::EaseInOut, 0.25f), 0.125f, 1e-6f);
    EXPECT_GT(Ease(Easing::Back, 0.8f), 1.0f);  // overshoots before it settles
    EXPECT_NEAR(Ease(Easing::Back, 1.0f), 1.0f, 1e-6f);
}

class AnimationPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnimationLibrary& library = AnimationLibrary::Of(harness.runtime());
        const AnimationClip& grow =
            library.AddClip(Clip("grow", AnimatedProperty::Scale, {Key(0, 1, 1), Key(1, 3, 3)}));
        const AnimationClip& spin =
            library.AddClip(Clip("spin", AnimatedProperty::Rotation, {Key(0, 0), Key(1, 90)}, true));
        const AnimationClip& fade =
            library.AddClip(Clip("fade", AnimatedProperty::Alpha, {Key(0, 1), Key(0.5f, 0)}, false, "Child"));
        ControllerDefinition controller;
        controller.name = "Thing";
        controller.entry = "Idle";
        controller.states = {{"Idle", nullptr}, {"Grow", &grow}, {"Spin", &spin}, {"Fade", &fade}};
        controller.transitions = {{"Grow", "Spin", "", "", true, true},     // when grown
                                  {"", "Fade", "Vanish", "", true, false},  // on a trigger
                                  {"", "Idle", "", "Rest", true, false}};   // on a bool
        controller.events = {{"Animator1", "Grow"}};
        library.AddController(std::move(controller));
    }

    testing::SceneHarness harness;
};

TEST_F(AnimationPlayTest, AStatePlayedByNameStartsItsClipAndMovesOnAtItsEnd) {
    GameObject& object = harness.Object("thing");
    auto& controller = object.AddComponent<AnimationController>();
    controller.SetControllerName("Thing");
    harness.Awaken();
    EXPECT_EQ(controller.AnimatedState(), "Idle");
    controller.Play("Grow");
    ASSERT_NE(controller.PlayingClip(), nullptr);
    EXPECT_EQ(controller.PlayingClip()->name, "grow");
    harness.Frames(1);
    EXPECT_GT(object.Pose().scale.x, 1.0f);
    EXPECT_EQ(object.LocalScale(), (Vector2{1, 1}));  // what scripts read stays as set
    harness.Frames(12);                               // frames of 0.1 s: the one-second clip has run
    EXPECT_EQ(controller.AnimatedState(), "Spin");    // grown: on to the next state
    EXPECT_EQ(controller.CurrentState(), "Grow");     // scripts still see what they played
    EXPECT_EQ(object.Pose().scale, (Vector2{1, 1}));  // the grow clip's scale went back to rest
    // A state the controller does not know leaves the animation where it is.
    controller.Play("Unknown");
    EXPECT_EQ(controller.AnimatedState(), "Spin");
}

TEST_F(AnimationPlayTest, TriggersBoolsAndStateMachineEventsMoveToTheirStates) {
    GameObject& object = harness.Object("thing");
    GameObject& child = harness.Object("Child", &object);
    auto& controller = object.AddComponent<AnimationController>();
    controller.SetControllerName("Thing");
    object.AddComponent<StateMachine>();
    harness.Awaken();
    controller.SetTrigger("Vanish");
    harness.Frames(1);
    EXPECT_EQ(controller.AnimatedState(), "Fade");
    EXPECT_TRUE(controller.IsTriggerSet("Vanish"));  // the animation's use of it is its own
    harness.Frames(40);
    EXPECT_EQ(child.Pose().tint.a, 0.0f);  // the track reached the child by its path
    controller.SetBool("Rest", true);
    harness.Frames(1);
    EXPECT_EQ(controller.AnimatedState(), "Idle");
    EXPECT_EQ(child.Pose().tint.a, 1.0f);
    controller.SetBool("Rest", false);
    SendStateMachineEvent(object, "Animator1");
    EXPECT_EQ(controller.AnimatedState(), "Grow");
}

// A trigger reset before the animation's step is gone for the animation too; set again after a reset, it
// moves as any trigger does.
TEST_F(AnimationPlayTest, ATriggerResetBeforeTheAnimationStepMovesNothing) {
    GameObject& object = harness.Object("thing");
    harness.Object("Child", &object);
    auto& controller = object.AddComponent<AnimationController>();
    controller.SetControllerName("Thing");
    harness.Awaken();
    controller.SetTrigger("Vanish");
    controller.ResetTrigger("Vanish");
    harness.Frames(3);
    EXPECT_EQ(controller.AnimatedState(), "Idle");
    EXPECT_FALSE(controller.IsTriggerSet("Vanish"));

    controller.ResetTrigger("Vanish");
    controller.SetTrigger("Vanish");
    harness.Frames(1);
    EXPECT_EQ(controller.AnimatedState(), "Fade");
}

TEST_F(AnimationPlayTest, AClipPlayerPlaysAndStopsItsClipOnScaledTime) {
    GameObject& object = harness.Object("thing");
    auto& player = object.AddComponent<AnimationClipPlayer>();
    player.SetClipName("spin");
    harness.Awaken();
    player.Play();
    harness.Frames(3);
    const float turned = object.Pose().rotation;
    EXPECT_GT(turned, 0.0f);
    harness.runtime().GetTime().SetTimeScale(0.0f);
    harness.Frames(3);
    EXPECT_EQ(object.Pose().rotation, turned);  // paused time holds a clip that is not real-time
    player.Stop();
    EXPECT_TRUE(object.Pose().IsRest());
}

// The spin turns 90 degrees a second, 9 a frame. A clip's time runs only while its player is live: what
// is switched off rests, and picks up where it was when switched on again; a Play while switched off
// starts the clip from its beginning once the player is on, unless it was stopped before.
TEST(AnimationClipPlayerTest, ASwitchedOffPlayerPlaysOnWhenItIsOnAgain) {
    struct Case {
        const char* what;
        bool objectOff;    // else the player alone is switched off
        int framesBefore;  // played before it is switched off; none: Play is called while off
        bool stopWhileOff;
        bool playing;
        float turned;  // one frame after it is on again
    };
    const Case cases[] = {
        {"object off and on while playing", true, 3, false, true, 36},
        {"player off and on while playing", false, 3, false, true, 36},
        {"played while its object is off", true, 0, false, true, 9},
        {"played while the player is off", false, 0, false, true, 9},
        {"played while off, stopped while off", true, 0, true, false, 0},
        {"stopped while off after playing", false, 3, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::SceneHarness scene;
        AnimationLibrary::Of(scene.runtime())
            .AddClip(Clip("spin", AnimatedProperty::Rotation, {Key(0, 0), Key(1, 90)}, true));
        GameObject& object = scene.Object("thing");
        auto& player = object.AddComponent<AnimationClipPlayer>();
        player.SetClipName("spin");
        scene.Awaken();
        const auto switchOn = [&](bool on) { c.objectOff ? object.SetActive(on) : player.SetEnabled(on); };
        if (c.framesBefore > 0) {
            player.Play();
            scene.Frames(c.framesBefore);
            switchOn(false);
        } else {
            switchOn(false);
            player.Play();
        }
        scene.Frames(2);
        EXPECT_TRUE(object.Pose().IsRest()) << "what is off shows nothing of the clip";
        if (c.stopWhileOff) {
            player.Stop();
        }
        switchOn(true);
        scene.Frames(1);
        EXPECT_EQ(player.IsPlaying(), c.playing);
        EXPECT_NEAR(object.Pose().rotation, c.turned, 1e-3f);
    }
}

}  // namespace
}  // namespace platform
