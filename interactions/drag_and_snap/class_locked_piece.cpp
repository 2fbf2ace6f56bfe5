/*
 * Drags and snaps a piece whose lock comes from the subclass through Lock(): presses and drags
 * check it, a drop on the place sets it, and any other drop sends the piece back.
 */
#include "interactions/drag_and_snap/class_locked_piece.h"

void ClassLockedPiece::OnFirstFrame() {
    drag_.TakeStart(Object());
}

void ClassLockedPiece::OnPointerPress() {
    if (!ClassLocked()) {
        drag_.Grab(Object());
    }
}

void ClassLockedPiece::OnPointerDrag() {
    if (!ClassLocked()) {
        drag_.Follow(Object());
    }
}

void ClassLockedPiece::OnPointerRelease() {
    if (const platform::GameObject* place = Place()) {
        const platform::Vector2 target = interactions::PlanarPosition(*place);
        if (interactions::WithinSquare(interactions::PlanarPosition(Object()), target, kSnapTolerance)) {
            Object().SetPosition({target.x, target.y, 0.0f});
            Lock().Set(GetRuntime());
            // Without this return the snapped piece would go back to its start.
            return;
        }
    }
    drag_.ReturnToStart(Object());
}
