#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interactions/class_wide_lock.h"
#include "interactions/pointer_drag.h"
#include "platform/media/animation_controller.h"
#include "platform/media/sprite_renderer.h"
#include "platform/runtime/assets.h"
#include "platform/runtime/runtime.h"
#include "platform/scripts/routine.h"
#include "platform/scripts/script.h"

// A feeding piece whose bites count currentState down from 3. Either the piece is the food and shows fewer
// portions after each bite, or (PlateFoodActive) it is a spoon taking portions from a plate. A drop within
// 1 world unit of the mouth on each axis is a bite; a bite freezes every FoodTest for 1 second; completion
// sends GameEventName 3 seconds of scaled time later.
class FoodTest final : public platform::Script {
    PIMO_COMPONENT(FoodTest)
    static void Declare(platform::Declaration<FoodTest>& declaration) {
        declaration.Field("A1Place", &FoodTest::A1Place)
            .Means("the object whose position is the mouth, where a drop counts as a bite");
        declaration.Field("PlateFoodActive", &FoodTest::PlateFoodActive)
            .Means("spoon-and-plate mode: the piece is a spoon fed from the plate in waitingSprite");
        declaration.Field("foodSprites", &FoodTest::foodSprites)
            .Means("the food's pictures, by bites left (3 at the start, one less per bite)");
        declaration.Field("waitingSprite", &FoodTest::waitingSprite)
            .Means("the plate: an object whose sprite renderer shows the food still waiting");
        declaration.Field("anim", &FoodTest::anim).Means("plays the state \"Eating\" at each bite");
        declaration.Field("GameEventName", &FoodTest::GameEventName)
            .Means("game event sent 3 seconds after the food is eaten up");
        declaration.Field("spoonSprite", &FoodTest::spoonSprite)
            .Means("shown on the piece while it is held in the spoon-and-plate mode");
        declaration.Field("triggerBeforeLastSprite", &FoodTest::triggerBeforeLastSprite)
            .Means("in the spoon-and-plate mode, complete one bite earlier");
        declaration.State("currentState", &FoodTest::currentState)
            .Means("bites left: 3 at the start, one less at each bite");
        declaration.Operation<&FoodTest::Unlock>("Unlock").Means(
            "end the pause after a bite, for every FoodTest at once");
        declaration.Operation<&FoodTest::TestingGameEvent>("TestingGameEvent")
            .Means("send the game event \"NextScene\" at once, for a test button");
    }

    static constexpr float kMouthTolerance = 1.0f;
    static constexpr float kUnlockSeconds = 1.0f;
    static constexpr float kCompletionEventSeconds = 3.0f;

    platform::Ref<platform::GameObject> A1Place;
    bool PlateFoodActive = false;
    std::vector<const platform::Sprite*> foodSprites;
    platform::Ref<platform::GameObject> waitingSprite;
    platform::Ref<platform::AnimationController> anim;
    std::string GameEventName;
    const platform::Sprite* spoonSprite = nullptr;
    bool triggerBeforeLastSprite = false;

    // The class-wide `locked` shared by every FoodTest of the run (class-level, hence the runtime). It holds
    // while the piece whose bite set it exists.
    static bool IsLocked(platform::Runtime& runtime) { return runtime.PerRun<Lock>().IsSet(); }

    // For a test button: sends "NextScene" at once.
    void TestingGameEvent();

protected:
    void OnFirstFrame() override;
    void OnPointerPress() override;
    void OnPointerDrag() override;
    void OnPointerRelease() override;

private:
    struct Lock : interactions::ClassWideLock {};

    void NewFood();
    void Unlock();
    platform::Routine SendGameEventDelayed(std::string eventName, float delay);
    void ShowWaiting(int32_t index);
    void ShowOnPiece(const platform::Sprite* sprite);

    interactions::PointerDrag drag_;  // InitialPosition, mousePosition, deltaX, deltaY
    int32_t currentState = 3;
    platform::Ref<platform::SpriteRenderer> sr;
};
