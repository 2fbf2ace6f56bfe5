#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/objects/component.h"
#include "platform/objects/entity.h"
#include "platform/objects/game_object.h"
#include "platform/scripts/declaration.h"
#include "platform/scripts/field_handle.h"
#include "platform/scripts/name.h"
#include "platform/scripts/operation_call.h"
#include "platform/scripts/value.h"

namespace platform {

class Log;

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
        std::array<Component*, kCapacity> components{};
        // Each receiver's plain call, read here rather than through its operation; null for a routine,
        // which goes the long way through `operations`.
        std::array<void (*)(Component&, const Value&), kCapacity> calls{};
        std::array<const OperationInfo*, kCapacity> operations{};
    };
    // Places by object and name; a clash replaces the older entry, so the cache never grows.
    static constexpr size_t kCachePlaces = 256;
    // Deep enough for any real chain of messages; past it a message that keeps sending itself is cut off.
    static constexpr int kMaxMessageDepth = 32;
    static inline const Value kNoArgument{};

    Receivers& PlaceOf(const GameObject& target, uint64_t message) {
        const uint64_t mixed =
            (message ^ (uint64_t{target.Id().index} * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
        return cache_[static_cast<size_t>(mixed >> 56) % kCachePlaces];
    }
    void Walk(Receivers& receivers, GameObject& target);
    // Every send but a cached one: a first send, a cut-off chain, an object with many receivers.
    void SendOther(GameObject& target, const Name& message);
    Receivers* FillReceivers(Receivers& place, GameObject& target, const Name& message);
    void SendUncached(GameObject& target, const Name& message);
    void Overflow(const GameObject& target, const Name& message);

    Log& log_;
    std::array<Receivers, kCachePlaces> cache_;
    int depth_ = 0;
    // The entry walked by the send at each level of a chain, the innermost at depth_ - 1: an entry a
    // send further out is walking is not replaced under it. Null for a send that walks no entry.
    std::array<const Receivers*, kMaxMessageDepth> walking_{};
    bool overflow_ = false;  // a chain was cut off: every send is dropped until the outermost returns
};

// The usual send, inline: this object and name were seen before, the object has not gained a component
// since, and no chain is being cut off.
inline void ObjectMessages::Send(GameObject& target, const Name& message) {
    Receivers& place = PlaceOf(target, message.Hash());
    if (!overflow_ && depth_ < kMaxMessageDepth && place.object == &target && place.id == target.Id() &&
        place.message == message.Hash() && place.componentCount == target.ComponentCount()) {
        ++depth_;
        Walk(place, target);
        if (--depth_ == 0) {
            overflow_ = false;
        }
        return;
    }
    SendOther(target, message);
}

inline void ObjectMessages::Walk(Receivers& receivers, GameObject& target) {
    // Noted by level rather than counted on the entry, so that the walk writes nothing the next send
    // reads back.
    walking_[static_cast<size_t>(depth_ - 1)] = &receivers;
    // The object is alive when the send starts; only a receiver can take it away, so it is looked up
    // again after each one.
    const Ref<GameObject> alive = &target;
    for (uint32_t index = 0; index < receivers.count; ++index) {
        if (index > 0 && !alive) {
            break;
        }
        if (auto* call = receivers.calls[index]) {
            call(*receivers.components[index], kNoArgument);
        } else {
            RunOperation(*receivers.components[index], *receivers.operations[index], kNoArgument);
        }
    }
}

inline std::optional<Value> ObjectMessages::ReadState(const Component& component, const Name& field) {
    return ReadField(component, field);
}

template <typename T>
std::optional<T> ObjectMessages::ReadState(const Component& component, const Name& field) {
    return ReadFieldAs<T>(component, field);
}

}  // namespace platform
