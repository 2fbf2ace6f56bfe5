#include "platform/object_messages.h"

#include "platform/component.h"
#include "platform/declaration.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/operation_call.h"
#include "platform/text_format.h"

namespace platform {

namespace {
// Deep enough for any real chain of messages; past it a message that keeps sending itself is cut off.
constexpr int kMaxMessageDepth = 32;

const Value kNoArgument;
}  // namespace

void ObjectMessages::Send(GameObject& target, const Name& message) {
    if (overflow_) {
        return;
    }
    if (depth_ >= kMaxMessageDepth) {
        Overflow(target, message);
        return;
    }
    ++depth_;
    Receivers& place = PlaceOf(target, message.Hash());
    // The usual case, checked inline: this object and name were seen before and the object has not
    // gained a component since.
    if (place.object == &target && place.id == target.Id() && place.message == message.Hash() &&
        place.componentCount == target.ComponentCount()) {
        Walk(place, target);
    } else if (Receivers* receivers = FillReceivers(place, target, message)) {
        Walk(*receivers, target);
    } else {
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

void ObjectMessages::Walk(Receivers& receivers, GameObject& target) {
    ++receivers.sending;
    // The object is alive when the send starts; only a receiver can take it away, so it is looked up
    // again after each one.
    Ref<GameObject> alive = &target;
    for (uint32_t index = 0; index < receivers.count; ++index) {
        if (index > 0 && !alive) {
            break;
        }
        if (auto* call = receivers.calls[index]) {
            call(*receivers.components[index], kNoArgument);
        } else {
            RunOperation(*receivers.components[index], *receivers.operations[index]);
        }
    }
    --receivers.sending;
}

void ObjectMessages::SendUncached(GameObject& target, const Name& message) {
    Ref<GameObject> alive = &target;
    // Taken once, so components that an operation appends do not get this message.
    const size_t count = target.ComponentCount();
    for (size_t index = 0; index < count && alive; ++index) {
        Component& component = target.GetComponentAt(index);
        if (const OperationInfo* operation = component.Type().FindOperation(message)) {
            RunOperation(component, *operation);
        }
    }
}

ObjectMessages::Receivers& ObjectMessages::PlaceOf(const GameObject& target, uint64_t message) {
    const uint64_t mixed =
        (message ^ (uint64_t{target.Id().index} * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    return cache_[static_cast<size_t>(mixed >> 56) % kCachePlaces];
}

ObjectMessages::Receivers* ObjectMessages::FillReceivers(Receivers& place, GameObject& target,
                                                         const Name& message) {
    if (place.sending > 0) {
        return nullptr;  // a send further out is walking it
    }
    Receivers found;
    found.object = &target;
    found.id = target.Id();
    found.message = message.Hash();
    found.componentCount = static_cast<uint32_t>(target.ComponentCount());
    for (uint32_t index = 0; index < found.componentCount; ++index) {
        Component& component = target.GetComponentAt(index);
        if (const OperationInfo* operation = component.Type().FindOperation(message)) {
            if (found.count == Receivers::kCapacity) {
                return nullptr;
            }
            found.components[found.count] = &component;
            found.calls[found.count] = operation->isRoutine ? nullptr : operation->call;
            found.operations[found.count] = operation;
            ++found.count;
        }
    }
    place = found;
    return &place;
}

std::optional<Value> ObjectMessages::ReadState(const Component& component, const Name& field) {
    const FieldInfo* info = component.Type().FindField(field);
    if (info == nullptr) {
        return std::nullopt;
    }
    return info->valueAt(info->AddressIn(component));
}

}  // namespace platform
