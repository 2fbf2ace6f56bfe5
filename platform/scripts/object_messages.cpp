/*
 * Takes the sends that the inline Send passes on, runs their receivers and, where it can, records
 * them so that the next such send is short. FillReceivers fills the cache place and Walk runs it;
 * SendUncached scans the components when the place cannot be used. depth_ counts the nested sends,
 * and the overflow flag lasts until it is back at zero.
 */
#include "platform/scripts/object_messages.h"

#include "platform/objects/component.h"
#include "platform/objects/game_object.h"
#include "platform/scripts/declaration.h"
#include "platform/scripts/operation_call.h"
#include "platform/text/log.h"
#include "platform/text/text_format.h"

namespace platform {

void ObjectMessages::SendOther(GameObject& target, const Name& message) {
    if (overflow_) {
        return;
    }
    // Tested before the increment, so depth_ - 1 is at most 31 and stays within walking_.
    if (depth_ >= kMaxMessageDepth) {
        Overflow(target, message);
        return;
    }
    ++depth_;
    Receivers& place = PlaceOf(target, message.Hash());
    if (place.object == &target && place.id == target.Id() && place.message == message.Hash() &&
        place.componentCount == target.ComponentCount()) {
        Walk(place, target);
    } else if (Receivers* receivers = FillReceivers(place, target, message)) {
        Walk(*receivers, target);
    } else {
        // Clears what an earlier send left at this level; a deeper FillReceivers would otherwise
        // take that entry as still being walked and refuse it.
        walking_[static_cast<size_t>(depth_ - 1)] = nullptr;
        SendUncached(target, message);
    }
    if (--depth_ == 0) {
        overflow_ = false;
    }
}

void ObjectMessages::Overflow(const GameObject& target, const Name& message) {
    // A message that sends itself may fan out over several receivers, so cutting off only the deepest
    // send could still leave exponentially many: the whole chain stops until the outermost send returns.
    overflow_ = true;
    log_.Warning(
        FormatText("Message \"{0}\" to \"{1}\" dropped: messages nested {2} deep, it keeps sending itself",
                   message.Text(), target.Name(), kMaxMessageDepth));
}

void ObjectMessages::SendUncached(GameObject& target, const Name& message) {
    Ref<GameObject> alive = &target;
    // Fixed before the first call, so components a receiver adds wait for the next message.
    const size_t count = target.ComponentCount();
    for (size_t index = 0; index < count && alive; ++index) {
        Component& component = target.GetComponentAt(index);
        if (const OperationInfo* operation = component.Type().FindOperation(message)) {
            RunOperation(component, *operation);
        }
    }
}

ObjectMessages::Receivers* ObjectMessages::FillReceivers(Receivers& place, GameObject& target,
                                                         const Name& message) {
    // Only sends further out count: at depth_ 3, levels 0 and 1 are checked, as level 2 is this
    // send's own.
    for (int level = 0; level + 1 < depth_; ++level) {
        if (walking_[static_cast<size_t>(level)] == &place) {
            return nullptr;  // a send further out is walking it
        }
    }
    Receivers found;
    found.object = &target;
    found.id = target.Id();
    found.message = message.Hash();
    found.componentCount = static_cast<uint32_t>(target.ComponentCount());
    for (uint32_t index = 0; index < found.componentCount; ++index) {
        Component& component = target.GetComponentAt(index);
        if (const OperationInfo* operation = component.Type().FindOperation(message)) {
            // A fifth receiver gives up before place is written, so the older entry survives.
            if (found.count == Receivers::kCapacity) {
                return nullptr;
            }
            found.components[found.count] = &component;
            found.calls[found.count] = operation->isRoutine ? nullptr : operation->call;
            found.operations[found.count] = operation;
            ++found.count;
        }
    }
    // Stored even with no receivers, so repeating an unanswered message searches no component.
    place = found;
    return &place;
}

}  // namespace platform
