#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/declaration.h"
#include "platform/name.h"
#include "platform/value.h"

namespace platform {

class GameObject;
class Log;

// Object messages and named reads of a component's declared fields.
class ObjectMessages {
public:
    explicit ObjectMessages(Log& log) : log_(log) {}

    // Every component of `target` that declares an operation `message` runs it, before this returns.
    // Components added by a receiver join after this message.
    void Send(GameObject& target, Name message);
    // The named value of a component's declared field; nothing when it has no field of that name.
    static std::optional<Value> ReadState(const Component& component, Name field);
    // The field's value as T: nothing when it has no field of that name or the field is not a T. No
    // Value is made and no type-erased function is called.
    template <typename T>
    static std::optional<T> ReadState(const Component& component, Name field);

private:
    static const FieldInfo* FieldOf(const Component& component, Name field) {
        return component.Type().FindField(field);
    }

    Log& log_;
    int depth_ = 0;
    bool overflow_ = false;  // a chain was cut off: every send is dropped until the outermost returns
};

template <typename T>
std::optional<T> ObjectMessages::ReadState(const Component& component, Name field) {
    const FieldInfo* info = FieldOf(component, field);
    if (info == nullptr || info->typeTag != &kTypeTag<T>) {
        return std::nullopt;
    }
    return *static_cast<const T*>(info->address(component, *info));
}

}  // namespace platform
