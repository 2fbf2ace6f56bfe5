#pragma once

#include <string>
#include <vector>

#include "interactions/drag_and_snap/draggable_item.h"
#include "platform/script.h"

// Watches DraggableItem pieces and sends its game event once, in the first frame in which all are locked.
class DragDropControl final : public platform::Script {
    PIMO_COMPONENT(DragDropControl)
    static void Declare(platform::Declaration<DragDropControl>& declaration) {
        declaration.Field("draggableItems", &DragDropControl::draggableItems);
        declaration.Field("gameEventName", &DragDropControl::gameEventName);
        declaration.State("eventSent", &DragDropControl::eventSent);
    }

    // Add all draggable items here.
    std::vector<platform::Ref<DraggableItem>> draggableItems;
    // The game event name to send when all items are locked.
    std::string gameEventName = "NextScene";

protected:
    void OnFrame() override;

private:
    bool AreAllItemsLocked() const;

    bool eventSent = false;
};
