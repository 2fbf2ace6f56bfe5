/*
 * Turns a press into motion over later frames: the press only sets shouldMove, and the frame hook
 * advances the target until it arrives and clears the flag. Each step starts from the target's
 * current position, so no path is stored. If the target disappears on the way, frames do nothing
 * and the flag stays set.
 */
#include "interactions/click_mover/sprite_click_mover.h"

#include <algorithm>
#include <cmath>

#include "platform/input/time.h"
#include "platform/objects/game_object.h"
#include "platform/text/log.h"

namespace {
float SquaredLength(platform::Vector3 v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
}  // namespace

void SpriteClickMover::OnPointerPress() {
    if (!targetObject) {
        GetLog().Warning("No target object assigned!");
        return;
    }
    shouldMove = true;
}

void SpriteClickMover::OnFrame() {
    platform::GameObject* target = targetObject.Get();
    if (!shouldMove || target == nullptr) {
        return;
    }
    const platform::Vector3 position = target->Position();
    const float deltaTime = GetTime().DeltaTime();
    if (useSmoothing) {
        // The clamp stops a long frame overshooting: at speed 5, 0.1 s covers half the remaining
        // way, 0.2 s or more all of it.
        const float share = std::clamp(moveSpeed * deltaTime, 0.0f, 1.0f);
        const platform::Vector3 next = position + (moveToPosition - position) * share;
        target->SetPosition(next);
        if (platform::Distance(next, moveToPosition) < kArrivalDistance) {
            target->SetPosition(moveToPosition);
            shouldMove = false;
        }
        return;
    }
    const float step = moveSpeed * deltaTime;
    const platform::Vector3 remaining = moveToPosition - position;
    const float squaredRemaining = SquaredLength(remaining);
    // Kept when the step reaches the destination or nothing remains, which also avoids dividing by
    // zero below.
    platform::Vector3 next = moveToPosition;
    // A negative speed moves away from the destination, as a step of negative length would.
    if (!(squaredRemaining == 0.0f || (step >= 0.0f && squaredRemaining <= step * step))) {
        next = position + remaining / std::sqrt(squaredRemaining) * step;
    }
    target->SetPosition(next);
    if (SquaredLength(moveToPosition - next) < kArrivedSquaredDistance) {
        shouldMove = false;
    }
}
