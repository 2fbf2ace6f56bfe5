#pragma once

#include <atomic>
#include <optional>
#include <type_traits>

#include "platform/objects/component.h"
#include "platform/objects/entity.h"
#include "platform/scripts/declaration.h"
#include "platform/scripts/field_place.h"
#include "platform/scripts/name.h"
#include "platform/scripts/value.h"

namespace platform {

// A read of a component's declared field by name (a named state read): nothing when its kind has no
// field of that name. ReadFieldAs also gives nothing when the field is not a T, and makes no Value.
inline std::optional<Value> ReadField(const Component& component, const Name& field) {
    if (const FieldPlace* place = component.Type().FindFieldPlace(field)) {
        return place->ValueIn(component);
    }
    return std::nullopt;
}
template <typename T>
std::optional<T> ReadFieldAs(const Component& component, const Name& field) {
    if (const FieldPlace* place = component.Type().FindFieldPlace(field)) {
        if (const T* member = place->As<T>(component)) {
            return *member;
        }
    }
    return std::nullopt;
}

// A field of one kind found once by its name, for a reader that reads it again and again (every frame,
// say): a read through the handle checks the component's kind and loads the member, with no lookup.
// T is the member's type, or Value for a reader that takes whatever the field holds.
//
// It answers exactly as the read by name does, whatever it is handed: a component of another kind (one
// that extends the kind included) is read by name, and a name or type the kind does not have reads as
// nothing.
template <typename T>
class FieldHandle {
    static constexpr bool kAnyType = std::is_same_v<T, Value>;

public:
    FieldHandle() = default;  // of no kind: every read goes by the empty name, which no field has
    // The name's text is not kept: a handle never warns.
    FieldHandle(const TypeInfo& kind, const Name& field) : name_(field.Hash()) {
        if (const FieldPlace* place = kind.FindFieldPlace(field)) {
            if (kAnyType || place->typeTag == &kTypeTag<T>) {
                kind_ = &kind;
                place_ = *place;
            }
        }
    }
    template <typename Kind>
    static FieldHandle Of(const Name& field) {
        return FieldHandle(TypeOf<Kind>(), field);
    }

    // Whether components of the handle's own kind have the field, with this type.
    bool IsFound() const { return kind_ != &kNoKind; }

    std::optional<T> Read(const Component& component) const {
        if (&component.Type() == kind_) [[likely]] {
            return ReadOwnKind(component);
        }
        return ReadByName(component);
    }
    // A kind nothing extends is told by its static type, with no call.
    template <typename Kind>
    requires(std::is_final_v<Kind>&& std::is_base_of_v<Component, Kind>) std::optional<T> Read(
        const Kind& component)
    const {
        // Before the kind's first use the pointer is null and the read goes by name, which builds it.
        if (detail::builtTypeInfo<Kind>.load(std::memory_order_acquire) == kind_) [[likely]] {
            return ReadOwnKind(component);
        }
        return ReadByName(component);
    }
    // Nothing once the component is gone.
    template <typename Kind>
    std::optional<T> Read(const Ref<Kind>& component) const {
        if (const Kind* target = component.Get()) {
            return Read(*target);
        }
        return std::nullopt;
    }

private:
    std::optional<T> ReadOwnKind(const Component& component) const {
        if constexpr (kAnyType) {
            return place_.ValueIn(component);
        } else {
            return *static_cast<const T*>(place_.AddressIn(component));
        }
    }
    [[gnu::noinline]] std::optional<T> ReadByName(const Component& component) const {
        const Name field = Name::FromHash(name_);
        if constexpr (kAnyType) {
            return ReadField(component, field);
        } else {
            return ReadFieldAs<T>(component, field);
        }
    }

    // No component's kind: a handle whose kind lacks the field reads every component by name, and finds
    // nothing where a read by name finds nothing.
    static inline const TypeInfo kNoKind{};

    // The kind whose components are read at place_.
    const TypeInfo* kind_ = &kNoKind;
    FieldPlace place_;
    uint64_t name_ = Name().Hash();
};

}  // namespace platform
