/*
 * Moves one piece with the pointer through PointerDrag until a drop close enough to its place sets
 * its own flag, which then turns away presses and drags.
 */
#include "interactions/drag_and_snap/draggable_item.h"

void DraggableItem::OnFirstFrame() {
    drag_.TakeStart(Object());
}

void DraggableItem::OnPointerPress() {
    if (!locked) {
        drag_.Grab(Object());
    }
}

void DraggableItem::OnPointerDrag() {
    if (!locked) {
        drag_.Follow(Object());
    }
}

void DraggableItem::OnPointerRelease() {
    // Handled locked or not: a locked piece, unmoved on its place, snaps there again.
    if (const platform::GameObject* place = targetPlace.Get()) {
        const platform::Vector2 target = interactions::PlanarPosition(*place);
        // Tested per axis: at snapDistance 0.5, a drop 0.4 off on both x and y still snaps.
        if (interactions::WithinSquare(interactions::PlanarPosition(Object()), target, snapDistance)) {
            Object().SetPosition({target.x, target.y, 0.0f});
            locked = true;
            return;
        }
    }
    drag_.ReturnToStart(Object());
}
