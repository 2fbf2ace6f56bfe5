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
    Ref<GameObject> alive = &target;
    const size_t count = target.ComponentCount();
    for (size_t index = 0; index < count && alive; ++index) {
        Component& component = target.GetComponentAt(index);
        if (const OperationInfo* operation = component.Type().FindOperation(message)) {
            RunOperation(component, *operation);
        }
    }
    if (--depth_ == 0) {
        overflow_ = false;
    }
}

std::optional<Value> ObjectMessages::ReadState(const Component& component, Name field) {
    const FieldInfo* info = FieldOf(component, field);
    if (info == nullptr) {
        return std::nullopt;
    }
    return info->valueAt(info->address(component, *info));
}

}  // namespace platform
