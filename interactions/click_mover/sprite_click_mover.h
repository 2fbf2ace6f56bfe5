#pragma once

#include "platform/objects/vector.h"
#include "platform/scripts/script.h"

// Clicking this script's object sends the target to moveToPosition, eased (each frame covers the share
// moveSpeed * dt of the remaining way) or at moveSpeed world units per second, on scaled time.
class SpriteClickMover final : public platform::Script {
    PIMO_COMPONENT(SpriteClickMover)
    static void Declare(platform::Declaration<SpriteClickMover>& declaration) {
        declaration.Field("targetObject", &SpriteClickMover::targetObject)
            .Means("the object that moves when this one is clicked");
        declaration.Field("moveToPosition", &SpriteClickMover::moveToPosition)
            .Means("where the target goes, in world units");
        declaration.Field("moveSpeed", &SpriteClickMover::moveSpeed)
            .Means(
                "with smoothing, the share of the remaining way covered per second of scaled time; without, "
                "world units per second");
        declaration.Field("useSmoothing", &SpriteClickMover::useSmoothing)
            .Means("ease into the destination; off, move at constant speed");
        declaration.State("shouldMove", &SpriteClickMover::shouldMove)
            .Means("true from a click until the target arrives");
    }

    // Target to Move.
    platform::Ref<platform::GameObject> targetObject;
    // Movement Settings.
    platform::Vector3 moveToPosition;
    float moveSpeed = 5.0f;
    bool useSmoothing = true;

    // The eased approach ends with a jump onto the destination once closer than this.
    static constexpr float kArrivalDistance = 0.01f;
    // The constant-speed move counts as arrived below this squared distance (the float nearest 1e-10).
    static constexpr float kArrivedSquaredDistance = 9.9999994e-11f;

protected:
    void OnPointerPress() override;
    void OnFrame() override;

private:
    bool shouldMove = false;
};
