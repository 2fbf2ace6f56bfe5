#include "interactions/drag_and_snap/drag_drop_control.h"

#include "platform/runtime/runtime.h"

void DragDropControl::OnFrame() {
    if (AreAllItemsLocked() && !eventSent) {
        GetLog().Info("send game event");
        GetRuntime().GetGameEvents().Send(gameEventName);
        eventSent = true;
    }
}

bool DragDropControl::AreAllItemsLocked() const {
    if (draggableItems.empty()) {
        return false;
    }
    // Unset entries and pieces that no longer exist do not hold the watch back.
    for (const platform::Ref<DraggableItem>& entry : draggableItems) {
        const DraggableItem* item = entry.Get();
        if (item != nullptr && !item->IsLocked()) {
            return false;
        }
    }
    return true;
}
