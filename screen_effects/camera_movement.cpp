#include "screen_effects/camera_movement.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/time.h"

namespace {
// Closer than this (strictly) the approach ends on the target itself, in world units.
constexpr float kSnapDistance = 0.01f;
}  // namespace

void CameraMovement::Declare(platform::Declaration<CameraMovement>& declaration) {
    declaration.Field("moveSpeed", &CameraMovement::moveSpeed)
        .Field("smoothMovement", &CameraMovement::smoothMovement)
        .State("startPosition", &CameraMovement::startPosition_)
        .State("currentTarget", &CameraMovement::currentTarget_)
        .State("isMoving", &CameraMovement::isMoving_)
        .Operation<&CameraMovement::MoveHorizontal>("MoveHorizontal")
        .Operation<&CameraMovement::MoveVertical>("MoveVertical")
        .Operation<&CameraMovement::ResetCamera>("ResetCamera");
}

void CameraMovement::OnFirstFrame() {
    startPosition_ = Object().Position();
}

void CameraMovement::MoveHorizontal(float distance) {
    platform::Vector3 target = Object().Position();
    target.x += distance;
    MoveTo(target);
}

void CameraMovement::MoveVertical(float distance) {
    platform::Vector3 target = Object().Position();
    target.y += distance;
    MoveTo(target);
}

void CameraMovement::ResetCamera() {
    MoveTo(startPosition_);
}

void CameraMovement::MoveTo(platform::Vector3 target) {
    currentTarget_ = target;
    if (smoothMovement) {
        isMoving_ = true;
    } else {
        Object().SetPosition(target);
    }
}

void CameraMovement::OnFrame() {
    if (!isMoving_ || !smoothMovement) {
        return;
    }
    const float t = std::clamp(GetTime().DeltaTime() * moveSpeed, 0.0f, 1.0f);
    const platform::Vector3 position = Object().Position();
    const platform::Vector3 next = position + (currentTarget_ - position) * t;
    Object().SetPosition(next);
    if (platform::Distance(next, currentTarget_) < kSnapDistance) {
        Object().SetPosition(currentTarget_);
        isMoving_ = false;
    }
}
