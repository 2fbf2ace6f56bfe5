#pragma once

#include "interactions/pointer_drag.h"
#include "platform/scripts/script.h"

// A drag-and-snap piece with its own place, tolerance and lock: dropped within snapDistance of its place on
// each axis it snaps there and locks for good; dropped elsewhere it goes back to where it started.
class DraggableItem final : public platform::Script {
    PIMO_COMPONENT(DraggableItem)
    static void Declare(platform::Declaration<DraggableItem>& declaration) {
        declaration.Field("targetPlace", &DraggableItem::targetPlace)
            .Means("the object whose position is where this piece belongs");
        declaration.Field("snapDistance", &DraggableItem::snapDistance)
            .Means("how near the place a drop snaps and locks, per axis, in world units");
        declaration.State("locked", &DraggableItem::locked)
            .Means("true once the piece has snapped into its place; it then no longer drags");
    }

    platform::Ref<platform::GameObject> targetPlace;
    float snapDistance = 0.5f;

    bool IsLocked() const { return locked; }

protected:
    void OnFirstFrame() override;
    void OnPointerPress() override;
    void OnPointerDrag() override;
    void OnPointerRelease() override;

private:
    interactions::PointerDrag drag_;
    bool locked = false;
};
