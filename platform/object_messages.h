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
    void Send(GameObject& target, const Name& message);
    // The named value of a component's declared field; nothing when it has no field of that name.
    static std::optional<Value> ReadState(const Component& component, const Name& field);
    // The field's value as T: nothing when it has no field of that name or the field is not a T. No
    // Value is made and no function is called through a pointer.
    template <typename T>
    static std::optional<T> ReadState(const Component& component, const Name& field);

private:
    // The receivers of one message name on one object, found once and kept until the object has more
    // components than when they were found (components are only ever added, and go with their object).
    // The object is told by its address and its slot id together: an object made later at the same
    // address has another id, so a stale entry never matches.
    struct Receivers {
        static constexpr size_t kCapacity = 4;  // more receivers than this are looked up at each send
        const GameObject* object = nullptr;     // null: an empty place
        SlotId id;
        uint64_t message = 0;
        uint32_t componentCount = 0;
        uint32_t count = 0;
        int sending = 0;  // sends walking this entry right now: it is not replaced under them
        std::array<Component*, kCapacity> components{};
        // Each receiver's plain call, read here rather than through its operation; null for a routine,
        // which goes the long way through `operations`.
        std::array<void (*)(Component&, const Value&), kCapacity> calls{};
        std::array<const OperationInfo*, kCapacity> operations{};
    };
    // Places by object and name; a clash replaces the older entry, so the cache never grows.
    static constexpr size_t kCachePlaces = 256;

    Receivers& PlaceOf(const GameObject& target, uint64_t message);
    Receivers* FillReceivers(Receivers& place, GameObject& target, const Name& message);
    void Walk(Receivers& receivers, GameObject& target);
    void SendUncached(GameObject& target, const Name& message);
    void Overflow(const GameObject& target, const Name& message);

    Log& log_;
    std::array<Receivers, kCachePlaces> cache_;
    int depth_ = 0;
    bool overflow_ = false;  // a chain was cut off: every send is dropped until the outermost returns
};

template <typename T>
std::optional<T> ObjectMessages::ReadState(const Component& component, const Name& field) {
    const FieldInfo* info = component.Type().FindField(field);
    if (info == nullptr || info->typeTag != &kTypeTag<T>) {
        return std::nullopt;
    }
    return *static_cast<const T*>(info->AddressIn(component));
}

}  // namespace platform
