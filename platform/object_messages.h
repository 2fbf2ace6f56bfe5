#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/component.h"
#include "platform/declaration.h"
#include "platform/entity.h"
#include "platform/name.h"
#include "platform/value.h"

namespace platform {

class GameObject;
class Log;
struct OperationInfo;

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
    // The receivers of one message name on one object, found once and kept until the object has more
    // components than when they were found (components are only ever added, and go with their object).
    struct Receivers {
        static constexpr size_t kCapacity = 4;  // more receivers than this are looked up at each send
        Ref<GameObject> object;                 // unset: an empty place
        uint64_t message = 0;
        uint32_t componentCount = 0;
        uint32_t count = 0;
        int sending = 0;  // sends walking this entry right now: it is not replaced under them
        std::array<Component*, kCapacity> components{};
        std::array<const OperationInfo*, kCapacity> operations{};
    };
    // Places by object and name; a clash replaces the older entry, so the cache never grows.
    static constexpr size_t kCachePlaces = 256;

    Receivers* CachedReceivers(GameObject& target, Name message);
    void SendUncached(GameObject& target, Name message);

    static const FieldInfo* FieldOf(const Component& component, Name field) {
        return component.Type().FindField(field);
    }

    Log& log_;
    std::array<Receivers, kCachePlaces> cache_;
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
