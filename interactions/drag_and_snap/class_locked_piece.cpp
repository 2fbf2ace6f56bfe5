#include "interactions/drag_and_snap/class_locked_piece.h"

void ClassLockedPiece::OnFirstFrame() {
    drag_.TakeStart(Object());
}

void ClassLockedPiece::OnPointerPress() {
    if (!Lock().IsSet()) {
        drag_.Grab(Object());
    }
}

void ClassLockedPiece::OnPointerDrag() {
    if (!Lock().IsSet()) {
        drag_.Follow(Object());
    }
}

void ClassLockedPiece::OnPointerRelease() {
    if (const platform::GameObject* place = Place()) {
        const platform::Vector2 target = interactions::PlanarPosition(*place);
        if (interactions::WithinSquare(interactions::PlanarPosition(Object()), target, kSnapTolerance)) {
            Object().SetPosition({target.x, target.y, 0.0f});
            Lock().Set(*this);
            return;
        }
    }
    drag_.ReturnToStart(Object());
}
