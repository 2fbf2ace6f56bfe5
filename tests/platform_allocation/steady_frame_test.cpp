// Its own test binary, linked with the allocation-counting library.

#include <gtest/gtest.h>

#include "platform/media/animation_clip_player.h"
#include "platform/media/animation_controller.h"
#include "platform/media/animation_library.h"
#include "platform/media/particle_effect.h"
#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/ui/idle_hint.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"
#include "tests/allocation_counting/allocation_count.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

// A script that does the usual per-frame work: reads time and input, waits in a routine, sends a message
// to its own object, reads a named value of a sibling and asks for a call a little later.
class Busy : public Script {
    PIMO_COMPONENT(Busy)
    static void Declare(Declaration<Busy>& declaration) {
        declaration.State("ticks", &Busy::ticks);
        declaration.Operation<&Busy::Tick>("Tick");
    }

    int32_t ticks = 0;
    float travelled = 0.0f;

protected:
    void OnFirstFrame() override { StartRoutine(Pulse()); }
    void OnFrame() override {
        travelled += GetTime().DeltaTime() * (GetInput().PointerButtonHeld() ? 2.0f : 1.0f);
        SendMessage("Tick");
        Invoke("Tick", 0.05f);
        if (std::optional<Value> read = GetRuntime().ReadState(*this, "ticks")) {
            travelled += static_cast<float>(*read->Get<int32_t>()) * 0.0f;
        }
    }
    void OnLateFrame() override { Object().SetLocalPosition({travelled, 0, 0}); }

private:
    Routine Pulse() {
        for (;;) {
            co_await WaitSeconds{Clock::Scaled, 0.05f};
            co_await NextFrame{};
        }
    }
    void Tick() { ++ticks; }
};

// Scripts without per-frame hooks: they must cost nothing once they have left the frame lists.
class Idle : public Script {
    PIMO_COMPONENT(Idle)
    static void Declare(Declaration<Idle>&) {}
};

TEST(SteadyFrameTest, AFrameInSteadyStateAllocatesNothing) {
    testing::SceneHarness harness(1.0f / 60.0f);
    for (int i = 0; i < 50; ++i) {
        GameObject& object = harness.Object("busy");
        object.AddComponent<Busy>();
        object.AddComponent<Idle>();
    }
    harness.Frames(10);  // first frames, lists settle, routines reach their loop

    const long before = testing::AllocationCount();
    harness.Frames(120);
    EXPECT_EQ(testing::AllocationCount() - before, 0);
}

TEST(SteadyFrameTest, SteadyParticleEmissionAllocatesNothing) {
    testing::SceneHarness harness(1.0f / 60.0f);
    ParticleSettings settings;
    settings.rate = 300.0f;
    settings.burst = 40;
    settings.lifetime = 0.5f;
    settings.gravity = 3.0f;
    std::vector<ParticleEffect*> effects;
    for (int i = 0; i < 8; ++i) {
        auto& effect = harness.Object("effect").AddComponent<ParticleEffect>();
        effect.SetSettings(settings);
        effects.push_back(&effect);
    }
    harness.Frames(1);
    for (ParticleEffect* effect : effects) {
        effect->Play();
    }
    harness.Frames(60);  // a whole lifetime: births and deaths both under way

    const long before = testing::AllocationCount();
    harness.Frames(120);
    for (ParticleEffect* effect : effects) {
        effect->Play();  // bursts again into the room made at the first Play
    }
    harness.Frames(30);
    EXPECT_EQ(testing::AllocationCount() - before, 0);
    EXPECT_GT(effects[0]->Pool().LiveCount(), 100u);
}

// Looping clips played by controllers and by clip players, on their objects and on a child by path.
TEST(SteadyFrameTest, SteadyAnimationAllocatesNothing) {
    testing::SceneHarness harness(1.0f / 60.0f);
    AnimationClip clip;
    clip.name = "wobble";
    clip.length = 0.5f;
    clip.loop = true;
    const auto key = [](float time, float a, float b, Easing easing) {
        Keyframe keyframe;
        keyframe.time = time;
        keyframe.value[0] = a;
        keyframe.value[1] = b;
        keyframe.value[2] = b;
        keyframe.value[3] = 1.0f;
        keyframe.easing = easing;
        return keyframe;
    };
    clip.tracks.push_back(
        {"", AnimatedProperty::Position, {key(0, 0, 0, Easing::EaseInOut), key(0.5f, 1, 1, Easing::Linear)}});
    clip.tracks.push_back(
        {"", AnimatedProperty::Scale, {key(0, 1, 1, Easing::Back), key(0.5f, 2, 2, Easing::Linear)}});
    clip.tracks.push_back(
        {"", AnimatedProperty::Rotation, {key(0, 0, 0, Easing::EaseIn), key(0.5f, 90, 0, Easing::Linear)}});
    clip.tracks.push_back(
        {"Child", AnimatedProperty::Color, {key(0, 1, 1, Easing::EaseOut), key(0.5f, 1, 0, Easing::Linear)}});
    AnimationLibrary& library = AnimationLibrary::Of(harness.runtime());
    const AnimationClip& added = library.AddClip(std::move(clip));
    ControllerDefinition controller;
    controller.name = "Wobbler";
    controller.entry = "Wobble";
    controller.states = {{"Wobble", &added}};
    library.AddController(std::move(controller));
    std::vector<AnimationClipPlayer*> players;
    for (int i = 0; i < 20; ++i) {
        GameObject& object = harness.Object("animated");
        harness.Object("Child", &object);
        if (i % 2 == 0) {
            object.AddComponent<AnimationController>().SetControllerName("Wobbler");
        } else {
            auto& player = object.AddComponent<AnimationClipPlayer>();
            player.SetClipName("wobble");
            players.push_back(&player);
        }
    }
    harness.Frames(1);
    for (AnimationClipPlayer* player : players) {
        player->Play();
    }
    harness.Frames(40);  // past the end of the clip: it has looped

    const long before = testing::AllocationCount();
    harness.Frames(120);
    EXPECT_EQ(testing::AllocationCount() - before, 0);
    EXPECT_TRUE(players.front()->IsPlaying());
    EXPECT_NE(players.front()->Object().Pose().scale.x, 1.0f) << "the clip poses its object";
}

// Hint hands in the UI and over the world, shown, looping, hidden by taps and shown again.
TEST(SteadyFrameTest, IdleHintsComingAndGoingAllocateNothing) {
    testing::SceneHarness harness(1.0f / 60.0f);
    GameObject& camera = harness.Object("Main Camera");
    camera.SetTag("MainCamera");
    camera.SetLocalPosition({0, 0, -10});
    camera.AddComponent<Camera>();
    GameObject& button = harness.Object("Button");
    button.AddComponent<UiRectangle>();
    button.AddComponent<UiImage>();
    GameObject& rock = harness.Object("Rock");
    rock.SetLocalPosition({1, -2, 0});
    GameObject& hole = harness.Object("Hole");
    hole.SetLocalPosition({-1, 3, 0});
    GameObject& tapHand = harness.Object("TapHand");
    tapHand.AddComponent<UiImage>();
    IdleHint& tap = tapHand.AddComponent<IdleHint>();
    tap.from = {Ref<GameObject>(&button)};
    tap.idleSeconds = 0.5f;
    GameObject& dragHand = harness.Object("DragHand");
    dragHand.AddComponent<SpriteRenderer>();
    IdleHint& drag = dragHand.AddComponent<IdleHint>();
    drag.motion = HintMotion::Drag;
    drag.from = {Ref<GameObject>(&rock)};
    drag.to = {Ref<GameObject>(&hole)};
    drag.idleSeconds = 0.5f;
    const auto playAWhile = [&] {
        for (int round = 0; round < 4; ++round) {
            harness.Frames(100);  // shown, two loops and more
            harness.device().Tap({100, 100});
            harness.Frames(1);
        }
    };
    playAWhile();

    const long before = testing::AllocationCount();
    playAWhile();
    EXPECT_EQ(testing::AllocationCount() - before, 0);
    harness.Frames(60);
    EXPECT_TRUE(tap.IsShown());
    EXPECT_TRUE(drag.IsShown());
}

}  // namespace
}  // namespace platform
