/*
 * Holds the settings, progress and timings of a piece that is dragged to a mouth and fed in
 * stages. The pointer hooks produce a drop, FeedGirl turns a good drop into progress, and
 * ChangeToNextFood and UnlockFood finish the feed later from timers. currentFoodIndex moves at the
 * feed itself while the picture follows after a delay, so for a moment the two differ.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/animation_controller.h"
#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/objects/vector.h"
#include "platform/runtime/assets.h"
#include "platform/scripts/script.h"

// A feeding piece that walks through its food sprites, one per feed: a drop within dropDistance (3D) of
// the mouth feeds, triggers the character's "Eat", locks the piece for 3 seconds and shows the next picture
// 0.3 seconds later. Completion may send a state-machine event.
class DraggableFood final : public platform::Script {
    PIMO_COMPONENT(DraggableFood)
    static void Declare(platform::Declaration<DraggableFood>& declaration) {
        declaration.Field("foodSprites", &DraggableFood::foodSprites)
            .Means(
                "the food's pictures, one per stage, the first shown at the start; each feed moves on one");
        declaration.Field("triggerBeforeLastSprite", &DraggableFood::triggerBeforeLastSprite)
            .Means("complete when the last picture comes up rather than one feed after it");
        declaration.Field("girlDropZone", &DraggableFood::girlDropZone)
            .Means("the object whose position is the mouth");
        declaration.Field("girlAnimator", &DraggableFood::girlAnimator)
            .Means("the character's animation controller; gets the trigger \"Eat\" at each feed");
        declaration.Field("dropDistance", &DraggableFood::dropDistance)
            .Means("radius around the mouth, in world units, within which a drop feeds");
        declaration.Field("triggerStateMachine", &DraggableFood::triggerStateMachine)
            .Means("on completion, send fsmEventName to the state machine on stateMachineObject");
        declaration.Field("stateMachineObject", &DraggableFood::stateMachineObject)
            .Means("the object whose state machine receives the completion event");
        declaration.Field("fsmEventName", &DraggableFood::fsmEventName)
            .Means("state-machine event sent on completion");
        declaration.State("currentFoodIndex", &DraggableFood::currentFoodIndex)
            .Means("the current stage, from 0; one more at each feed");
        declaration.State("isLocked", &DraggableFood::isLocked)
            .Means("true while eating: from a feed until 3 seconds later");
        // FeedGirl passes this name and UnlockFood to Invoke as strings, so a rename must change
        // both places.
        declaration.Operation<&DraggableFood::ChangeToNextFood>("ChangeToNextFood")
            .Means("show the current stage's picture on the piece");
        declaration.Operation<&DraggableFood::UnlockFood>("UnlockFood")
            .Means("end the eating pause so the piece drags again");
        declaration.Operation<&DraggableFood::ResetGame>("ResetGame")
            .Means("back to the first stage and its picture, free to drag");
    }

    // Must stay below kUnlockSeconds, so that the new picture is up before the piece can be fed
    // again.
    static constexpr float kNextPictureSeconds = 0.3f;
    static constexpr float kUnlockSeconds = 3.0f;

    // Food Sprites.
    std::vector<const platform::Sprite*> foodSprites;
    // Lowers the completion mark by one: with 4 pictures, completion comes at index 3 instead of
    // 4.
    bool triggerBeforeLastSprite = true;
    // References.
    platform::Ref<platform::GameObject> girlDropZone;
    platform::Ref<platform::AnimationController> girlAnimator;
    // The limit is inclusive, and a difference in depth uses up part of it: a piece 0.9 nearer the
    // camera than the mouth has 1.2 left across the picture plane.
    float dropDistance = 1.5f;
    // State machine integration.
    bool triggerStateMachine = false;
    // When this is unset, or the object has no StateMachine component, completion is only logged.
    platform::Ref<platform::GameObject> stateMachineObject;
    std::string fsmEventName = "OnComplete";

protected:
    void OnFirstFrame() override;
    void OnPointerPress() override;
    void OnPointerDrag() override;
    void OnPointerRelease() override;
    void OnSelectedGuideDraw() override;

private:
    // Empty when there is no main camera, so callers must test it before use.
    std::optional<platform::Vector3> GetMouseWorldPosition() const;
    void FeedGirl();
    void ChangeToNextFood();
    void UnlockFood();
    void SendStateMachineEvent();
    // Reached only by an object message naming it.
    void ResetGame();
    void ShowStage(int32_t index);

    platform::Vector3 initialPosition;
    platform::Vector3 offset;  // piece minus pointer at the press
    // Set only by a press that could place the pointer in the world; without it drags are ignored.
    bool isDragging = false;
    bool isLocked = false;
    // Counts feeds since the start or the last reset, so after the last stage it lies beyond the
    // end of foodSprites.
    int32_t currentFoodIndex = 0;
    platform::Ref<platform::SpriteRenderer> sr;
    platform::Ref<platform::Camera> mainCam;
};
