/*
 * Turns each move request into a target position that MoveTo either applies at once or leaves for
 * OnFrame to approach. The glide's state is currentTarget_ and isMoving_: MoveTo sets both, and
 * OnFrame clears the flag on arrival. ResetCamera relies on the position recorded at the first
 * frame.
 */
#include "screen_effects/camera_movement.h"

#include <algorithm>

#include "platform/input/time.h"
#include "platform/objects/game_object.h"

namespace {
// Closer than this (strictly) the approach ends on the target itself, in world units.
constexpr float kSnapDistance = 0.01f;
}  // namespace

void CameraMovement::Declare(platform::Declaration<CameraMovement>& declaration) {
    declaration.Field("moveSpeed", &CameraMovement::moveSpeed)
        .Means(
            "how fast a smooth move closes in: each frame covers its scaled seconds times this of the way "
            "left")
        .Field("smoothMovement", &CameraMovement::smoothMovement)
        .Means("glide to each target; off, jump there at once")
        .State("startPosition", &CameraMovement::startPosition_)
        .Means("where the camera was at the first frame; ResetCamera goes back there")
        .State("currentTarget", &CameraMovement::currentTarget_)
        .Means("where the camera is heading, in world units")
        .State("isMoving", &CameraMovement::isMoving_)
        .Means("true while a smooth move is under way")
        .Operation<&CameraMovement::MoveHorizontal>("MoveHorizontal")
        .Means("move this many world units to the right (negative: left) of where the camera is now")
        .Operation<&CameraMovement::MoveVertical>("MoveVertical")
        .Means("move this many world units up (negative: down) from where the camera is now")
        .Operation<&CameraMovement::ResetCamera>("ResetCamera")
        .Means("move back to where the camera was at the first frame");
}

void CameraMovement::OnFirstFrame() {
    startPosition_ = Object().Position();
}

// A call during a glide drops the rest of it: at x = 4 on the way to 10, a distance of 5 leads to
// 9, not 15.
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
    // The clamp keeps a long frame from overshooting: at moveSpeed 2, a frame of 0.1 s covers 0.2
    // of the way left, and one of 0.6 s gives 1.2, cut to 1, which lands on the target.
    const float t = std::clamp(GetTime().DeltaTime() * moveSpeed, 0.0f, 1.0f);
    const platform::Vector3 position = Object().Position();
    const platform::Vector3 next = position + (currentTarget_ - position) * t;
    Object().SetPosition(next);
    // Each step covers only a share of what is left, so without this snap the glide would creep
    // closer and isMoving_ could stay true long after the camera seems still.
    if (platform::Distance(next, currentTarget_) < kSnapDistance) {
        Object().SetPosition(currentTarget_);
        isMoving_ = false;
    }
}
