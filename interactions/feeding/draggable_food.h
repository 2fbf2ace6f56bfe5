#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/camera.h"
#include "platform/media/animation_controller.h"
#include "platform/media/sprite_renderer.h"
#include "platform/script.h"
#include "platform/vector.h"

// A feeding piece that walks through its food sprites, one per feed: a drop within dropDistance (3D) of
// the mouth feeds, triggers the character's "Eat", locks the piece for 3 seconds and shows the next picture
// 0.3 seconds later. Completion may send a state-machine event.
class DraggableFood final : public platform::Script {
    PIMO_COMPONENT(DraggableFood)
    static void Declare(platform::Declaration<DraggableFood>& declaration) {
        declaration.Field("foodSprites", &DraggableFood::foodSprites);
        declaration.Field("triggerBeforeLastSprite", &DraggableFood::triggerBeforeLastSprite);
        declaration.Field("girlDropZone", &DraggableFood::girlDropZone);
        declaration.Field("girlAnimator", &DraggableFood::girlAnimator);
        declaration.Field("dropDistance", &DraggableFood::dropDistance);
        declaration.Field("triggerStateMachine", &DraggableFood::triggerStateMachine);
        declaration.Field("stateMachineObject", &DraggableFood::stateMachineObject);
        declaration.Field("fsmEventName", &DraggableFood::fsmEventName);
        declaration.State("currentFoodIndex", &DraggableFood::currentFoodIndex);
        declaration.State("isLocked", &DraggableFood::isLocked);
        declaration.Operation<&DraggableFood::ChangeToNextFood>("ChangeToNextFood");
        declaration.Operation<&DraggableFood::UnlockFood>("UnlockFood");
        declaration.Operation<&DraggableFood::ResetGame>("ResetGame");
    }

    static constexpr float kNextPictureSeconds = 0.3f;
    static constexpr float kUnlockSeconds = 3.0f;

    // Food Sprites: one per stage; stage 0 is shown first.
    std::vector<const platform::Sprite*> foodSprites;
    bool triggerBeforeLastSprite = true;
    // References: its position is the mouth.
    platform::Ref<platform::GameObject> girlDropZone;
    platform::Ref<platform::AnimationController> girlAnimator;
    float dropDistance = 1.5f;
    // State machine integration.
    bool triggerStateMachine = false;
    platform::Ref<platform::GameObject> stateMachineObject;
    std::string fsmEventName = "OnComplete";

protected:
    void OnFirstFrame() override;
    void OnPointerPress() override;
    void OnPointerDrag() override;
    void OnPointerRelease() override;
    void OnSelectedGuideDraw() override;

private:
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
    bool isDragging = false;
    bool isLocked = false;
    int32_t currentFoodIndex = 0;
    platform::Ref<platform::SpriteRenderer> sr;
    platform::Ref<platform::Camera> mainCam;
};
