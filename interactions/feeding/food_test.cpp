/*
 * Runs a bite from press to release: a hit on the mouth takes the class-wide lock, lowers
 * currentState and passes to NewFood, while a miss restores the piece and the plate. NewFood
 * updates the picture or starts the completion event, plays the animation and schedules Unlock. In
 * both modes foodSprites is indexed by bites left.
 */
#include "interactions/feeding/food_test.h"

#include "interactions/feeding/food_sprites.h"
#include "platform/objects/game_object.h"

void FoodTest::OnFirstFrame() {
    drag_.TakeStart(Object());
    sr = GetComponent<platform::SpriteRenderer>();
    // The spoon stays invisible until it is picked up.
    if (PlateFoodActive) {
        ShowOnPiece(nullptr);
    }
}

void FoodTest::OnPointerPress() {
    if (IsLocked(GetRuntime()) || !drag_.Grab(Object())) {
        return;
    }
    if (PlateFoodActive) {
        // One portion is now on the spoon.
        ShowOnPiece(spoonSprite);
        // The plate loses its portion at the press: with 3 left it shows picture 2, and a missed
        // drop puts picture 3 back.
        ShowWaiting(currentState - 1);
    }
}

void FoodTest::OnPointerDrag() {
    if (!IsLocked(GetRuntime())) {
        drag_.Follow(Object());
    }
}

void FoodTest::OnPointerRelease() {
    if (PlateFoodActive) {
        ShowOnPiece(nullptr);
    }
    if (const platform::GameObject* mouth = A1Place.Get()) {
        const platform::Vector2 target = interactions::PlanarPosition(*mouth);
        if (interactions::WithinSquare(interactions::PlanarPosition(Object()), target, kMouthTolerance)) {
            Object().SetPosition({target.x, target.y, 0.0f});
            GetRuntime().PerRun<Lock>().Set(*this);
            // In plate mode the press already showed the plate at this lower count, so it is not
            // redrawn.
            --currentState;
            NewFood();
            return;
        }
    }
    drag_.ReturnToStart(Object());
    // The portion goes back onto the plate.
    ShowWaiting(currentState);
}

void FoodTest::NewFood() {
    if (!PlateFoodActive) {
        // The first bite shows picture 2, the third picture 0, and the fourth reaches -1 and
        // completes.
        if (currentState >= 0 && currentState <= 3) {
            ShowOnPiece(interactions::FoodSpriteAt(foodSprites, currentState));
        } else {
            ShowOnPiece(nullptr);
            GetLog().Info("Complete 1 send event");
            StartRoutine(SendGameEventDelayed(GameEventName, kCompletionEventSeconds));
        }
    } else {
        // 3 - currentState is the number of bites taken: with 3 pictures, completion comes at the
        // third bite, or at the second with triggerBeforeLastSprite.
        const auto needed = static_cast<int32_t>(foodSprites.size()) - (triggerBeforeLastSprite ? 1 : 0);
        if (3 - currentState >= needed) {
            GetLog().Info("Complete 2 send event");
            StartRoutine(SendGameEventDelayed(GameEventName, kCompletionEventSeconds));
        }
    }
    if (platform::AnimationController* controller = anim.Get()) {
        controller->Play("Eating");
    }
    Invoke("Unlock", kUnlockSeconds);
    drag_.ReturnToStart(Object());
}

void FoodTest::Unlock() {
    GetRuntime().PerRun<Lock>().Clear();
}

// The name is taken by value so the coroutine keeps its own copy across the wait.
platform::Routine FoodTest::SendGameEventDelayed(std::string eventName, float delay) {
    co_await platform::WaitSeconds{platform::Clock::Scaled, delay};
    GetRuntime().GetGameEvents().Send(eventName);
}

void FoodTest::TestingGameEvent() {
    GetRuntime().GetGameEvents().Send("NextScene");
}

void FoodTest::ShowWaiting(int32_t index) {
    const platform::GameObject* display = waitingSprite.Get();
    if (display == nullptr) {
        return;
    }
    if (auto* renderer = display->GetComponent<platform::SpriteRenderer>()) {
        renderer->SetSprite(interactions::FoodSpriteAt(foodSprites, index));
    }
}

void FoodTest::ShowOnPiece(const platform::Sprite* sprite) {
    if (platform::SpriteRenderer* renderer = sr.Get()) {
        renderer->SetSprite(sprite);
    }
}
