/*
 * Polls the listed pieces rather than being told of a snap: the frame hook asks for their locks
 * through AreAllItemsLocked and sends the event when the answer is yes.
 */
#pragma once

#include <string>
#include <vector>

#include "interactions/drag_and_snap/draggable_item.h"
#include "platform/scripts/script.h"

// Watches DraggableItem pieces and sends its game event once, in the first frame in which all are locked.
class DragDropControl final : public platform::Script {
    PIMO_COMPONENT(DragDropControl)
    static void Declare(platform::Declaration<DragDropControl>& declaration) {
        declaration.Field("draggableItems", &DragDropControl::draggableItems)
            .Means("the pieces watched; once all are locked in place the game event is sent");
        declaration.Field("gameEventName", &DragDropControl::gameEventName)
            .Means("game event sent once all watched pieces are locked");
        declaration.State("eventSent", &DragDropControl::eventSent)
            .Means("true once the game event has been sent");
    }

    std::vector<platform::Ref<DraggableItem>> draggableItems;
    std::string gameEventName = "NextScene";

protected:
    void OnFrame() override;

private:
    // False for an empty list, so no pieces means no event; a list of only unset entries gives
    // true.
    bool AreAllItemsLocked() const;

    // Keeps later frames from sending again while the locks stay set.
    bool eventSent = false;
};
