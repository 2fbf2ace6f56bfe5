#pragma once

#include "interactions/drag_and_snap/scene_wide_lock.h"
#include "interactions/pointer_drag.h"
#include "platform/scripts/script.h"

// What Drag1 and Drag2 share: a drag-and-snap piece with the fixed tolerance of 0.5 world units per axis and
// a lock shared by its whole class. The first piece of a class that snaps freezes every piece of that class
// (presses and drags ignored; releases still snap or return their unmoved piece) for the rest of that scene.
class ClassLockedPiece : public platform::Script {
public:
    static constexpr float kSnapTolerance = 0.5f;

protected:
    ClassLockedPiece() = default;

    bool ClassLocked() { return Lock().IsSet(GetRuntime()); }

    virtual const platform::GameObject* Place() const = 0;
    virtual interactions::SceneWideLock& Lock() = 0;

    void OnFirstFrame() override;
    void OnPointerPress() override;
    void OnPointerDrag() override;
    void OnPointerRelease() override;

private:
    interactions::PointerDrag drag_;
};
