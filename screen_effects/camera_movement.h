#pragma once

#include "platform/objects/vector.h"
#include "platform/scripts/script.h"

// Pans its own object (the scene's camera) by set distances along x or y, and back to where it started:
// at once, or by a smooth approach that closes a share of the remaining distance each frame of scaled
// time and snaps onto the target when close enough.
class CameraMovement final : public platform::Script {
    PIMO_COMPONENT(CameraMovement)
    static void Declare(platform::Declaration<CameraMovement>& declaration);

    float moveSpeed = 2.0f;
    bool smoothMovement = true;

    // Targets are built from where the object is now, not from the previous target.
    void MoveHorizontal(float distance);
    void MoveVertical(float distance);
    void ResetCamera();
    bool IsMoving() const { return isMoving_; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void MoveTo(platform::Vector3 target);

    platform::Vector3 startPosition_;
    platform::Vector3 currentTarget_;
    bool isMoving_ = false;
};
