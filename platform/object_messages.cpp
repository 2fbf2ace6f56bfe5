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
}  // namespace

void ObjectMessages::Send(GameObject& target, Name message) {
    if (overflow_) {
        return;
    }
    if (depth_ >= kMaxMessageDepth) {
        // A message that sends itself may fan out over several receivers, so cutting off only the deepest
        // send could still leave exponentially many: the whole chain stops until the outermost send returns.
        overflow_ = true;
        log_.Warning(FormatText(
            "Message \"{0}\" to \"{1}\" dropped: messages nested {2} deep, it keeps sending itself",
            message.Text(), target.Name(), kMaxMessageDepth));
        return;
    }
    ++depth_;
    if (Receivers* receivers = CachedReceivers(target, message)) {
        ++receivers->sending;
        Ref<GameObject> alive = &target;
        for (uint32_t index = 0; index < receivers->count && alive; ++index) {
            RunOperation(*receivers->components[index], *receivers->operations[index]);
        }
        --receivers->sending;
    } else {
        SendUncached(target, message);
    }
    if (--depth_ == 0) {
        overflow_ = false;
    }
}

void ObjectMessages::SendUncached(GameObject& target, Name message) {
    Ref<GameObject> alive = &target;
    const size_t count = target.ComponentCount();
    for (size_t index = 0; index < count && alive; ++index) {
        Component& component = target.GetComponentAt(index);
        if (const OperationInfo* operation = component.Type().FindOperation(message)) {
            RunOperation(component, *operation);
        }
    }
}

ObjectMessages::Receivers* ObjectMessages::CachedReceivers(GameObject& target, Name message) {
    const SlotId id = target.Id();
    const uint64_t mixed =
        (message.Hash() ^ (uint64_t{id.index} * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    Receivers& place = cache_[static_cast<size_t>(mixed >> 56) % kCachePlaces];
    const Ref<GameObject> object = &target;
    const auto componentCount = static_cast<uint32_t>(target.ComponentCount());
    if (place.object.IsAssigned() && place.object == object && place.message == message.Hash() &&
        place.componentCount == componentCount) {
        return &place;
    }
    if (place.sending > 0) {
        return nullptr;  // a send further out is walking it
    }
    Receivers found;
    found.object = object;
    found.message = message.Hash();
    found.componentCount = componentCount;
    for (uint32_t index = 0; index < componentCount; ++index) {
        Component& component = target.GetComponentAt(index);
        if (const OperationInfo* operation = component.Type().FindOperation(message)) {
            if (found.count == Receivers::kCapacity) {
                return nullptr;
            }
            found.components[found.count] = &component;
            found.operations[found.count] = operation;
            ++found.count;
        }
    }
    place = found;
    return &place;
}

std::optional<Value> ObjectMessages::ReadState(const Component& component, Name field) {
    const FieldInfo* info = FieldOf(component, field);
    if (info == nullptr) {
        return std::nullopt;
    }
    return info->valueAt(info->address(component, *info));
}

}  // namespace platform
