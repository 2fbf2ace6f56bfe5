#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/scripts/value.h"
#include "platform/scripts/value_traits.h"

namespace platform {

class Component;

// One address per type, told apart without type_info: what a typed read of a field compares.
template <typename T>
inline constexpr char kTypeTag = 0;

// Where a declared field lies in a component of its kind, and how to read it with no type-erased call:
// what a read by name finds and what a field handle keeps.
struct FieldPlace {
    // From the component's own base: the same for every component of the kind and of kinds that extend
    // it, as bases are never virtual.
    std::ptrdiff_t offset = 0;
    const void* typeTag = nullptr;  // &kTypeTag<Member>
    // The member's Value: made inline for a type Value holds as it is (see kHeldAsIs), through the call
    // for the others.
    uint8_t heldAsIs = kNotHeldAsIs;
    Value (*valueAt)(const void* member) = nullptr;

    const void* AddressIn(const Component& component) const {
        return reinterpret_cast<const std::byte*>(&component) + offset;
    }
    // The member as a T; null when the field is not a T.
    template <typename T>
    const T* As(const Component& component) const {
        return typeTag == &kTypeTag<T> ? static_cast<const T*>(AddressIn(component)) : nullptr;
    }
    std::optional<Value> ValueIn(const Component& component) const;

private:
    template <typename T>
    static std::optional<Value> Held(const void* member) {
        T value;  // copied as bytes: an enumeration is read as the integer it is held as
        std::memcpy(&value, member, sizeof value);  // NOLINT(bugprone-sizeof-expression): T may be a pointer
        return std::optional<Value>(std::in_place, value);
    }
};

inline std::optional<Value> FieldPlace::ValueIn(const Component& component) const {
    const void* member = AddressIn(component);
    switch (heldAsIs) {
        case kHeldAsIs<bool>:
            return Held<bool>(member);
        case kHeldAsIs<int32_t>:
            return Held<int32_t>(member);
        case kHeldAsIs<float>:
            return Held<float>(member);
        case kHeldAsIs<Color>:
            return Held<Color>(member);
        case kHeldAsIs<Vector2>:
            return Held<Vector2>(member);
        case kHeldAsIs<Vector3>:
            return Held<Vector3>(member);
        case kHeldAsIs<const Sprite*>:
            return Held<const Sprite*>(member);
        case kHeldAsIs<const SoundClip*>:
            return Held<const SoundClip*>(member);
        default:
            return valueAt(member);
    }
}

// What FieldPlace::heldAsIs says of a member of type T: an enumeration whose integers are int32_t is
// held as that integer.
template <typename T>
constexpr uint8_t HeldAsIsOf() {
    if constexpr (std::is_enum_v<T>) {
        return std::is_same_v<std::underlying_type_t<T>, int32_t> ? kHeldAsIs<int32_t> : kNotHeldAsIs;
    } else {
        return kHeldAsIs<T>;
    }
}

}  // namespace platform
