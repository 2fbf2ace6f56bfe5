/*
 * Carries one feed from press to release: the press records the offset to the pointer, drags apply
 * it, and the release measures the distance to the mouth. A hit goes to FeedGirl, which locks the
 * piece, advances currentFoodIndex and schedules the picture change and the unlock by name; a miss
 * returns the piece to its start. isLocked gates all three pointer hooks, so no further feed
 * counts until UnlockFood or ResetGame clears it.
 */
#include "interactions/feeding/draggable_food.h"

#include "interactions/feeding/food_sprites.h"
#include "platform/objects/editor_guides.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/state_machine.h"

void DraggableFood::OnFirstFrame() {
    sr = GetComponent<platform::SpriteRenderer>();
    mainCam = platform::Camera::Main(GetRuntime());
    // Taken once here; both a miss and a feed return the piece to this point.
    initialPosition = Object().Position();
    // An empty list leaves the renderer's own sprite, which ShowStage would replace with none.
    if (!foodSprites.empty()) {
        ShowStage(currentFoodIndex);
    }
}

// Without a camera a press starts no drag, and a drag already under way leaves the piece where it
// is.
std::optional<platform::Vector3> DraggableFood::GetMouseWorldPosition() const {
    const platform::Camera* camera = mainCam.Get();
    if (camera == nullptr) {
        return std::nullopt;
    }
    // At the piece's own distance from the camera, so the piece keeps its depth while dragged.
    const float depth = camera->WorldToScreen(Object().Position()).z;
    const platform::Vector2 pointer = GetInput().PointerPosition();
    return camera->ScreenToWorld({pointer.x, pointer.y, depth});
}

void DraggableFood::OnPointerPress() {
    if (isLocked) {
        return;
    }
    const std::optional<platform::Vector3> pointer = GetMouseWorldPosition();
    if (!pointer) {
        return;
    }
    // Keeps the grabbed spot under the pointer instead of making the piece jump to it.
    offset = Object().Position() - *pointer;
    isDragging = true;
}

void DraggableFood::OnPointerDrag() {
    if (isLocked || !isDragging) {
        return;
    }
    if (const std::optional<platform::Vector3> pointer = GetMouseWorldPosition()) {
        Object().SetPosition(*pointer + offset);
    }
}

void DraggableFood::OnPointerRelease() {
    if (isLocked) {
        return;
    }
    isDragging = false;
    const platform::GameObject* mouth = girlDropZone.Get();
    if (mouth != nullptr && platform::Distance(Object().Position(), mouth->Position()) <= dropDistance) {
        FeedGirl();
        return;
    }
    Object().SetPosition(initialPosition);
}

void DraggableFood::FeedGirl() {
    isLocked = true;
    Object().SetPosition(initialPosition);
    if (platform::AnimationController* animator = girlAnimator.Get()) {
        animator->SetTrigger("Eat");
    }
    ++currentFoodIndex;
    const auto stages = static_cast<int32_t>(foodSprites.size());
    // Tests the count after this feed: with 3 pictures and triggerBeforeLastSprite on, the second
    // feed completes (2 >= 2); with it off, the third does (3 >= 3).
    if (currentFoodIndex >= stages - (triggerBeforeLastSprite ? 1 : 0)) {
        GetLog().Info("Complete");
        if (triggerStateMachine && stateMachineObject) {
            SendStateMachineEvent();
        }
    }
    // After the last stage no change is scheduled, so the last picture stays on the piece.
    if (currentFoodIndex < stages) {
        Invoke("ChangeToNextFood", kNextPictureSeconds);
    }
    Invoke("UnlockFood", kUnlockSeconds);
}

void DraggableFood::ChangeToNextFood() {
    ShowStage(currentFoodIndex);
}

void DraggableFood::UnlockFood() {
    isLocked = false;
}

void DraggableFood::SendStateMachineEvent() {
    const platform::GameObject* target = stateMachineObject.Get();
    if (target == nullptr) {
        return;
    }
    if (auto* machine = target->GetComponent<platform::StateMachine>()) {
        machine->SendEvent(fsmEventName);
    }
}

void DraggableFood::ResetGame() {
    currentFoodIndex = 0;
    if (!foodSprites.empty()) {
        ShowStage(0);
    }
    isLocked = false;
}

void DraggableFood::ShowStage(int32_t index) {
    if (platform::SpriteRenderer* renderer = sr.Get()) {
        renderer->SetSprite(interactions::FoodSpriteAt(foodSprites, index));
    }
}

void DraggableFood::OnSelectedGuideDraw() {
    // Shows the author how far from the mouth a drop still feeds.
    if (const platform::GameObject* mouth = girlDropZone.Get()) {
        GetRuntime().PerRun<platform::EditorGuides>().DrawWireSphere(mouth->Position(), dropDistance,
                                                                     {0.0f, 1.0f, 0.0f, 1.0f});
    }
}
