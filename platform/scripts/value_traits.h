#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/scripts/value.h"

namespace platform {

// How a field or argument of C++ type T travels as a Value. Each specialisation says which kind of value
// it is (for scene files and error messages) and converts both ways; a mismatched Value gives nullopt.
enum class ValueKind {
    None,
    Bool,
    Int,
    Float,
    Text,
    Color,
    Vector2,
    Vector3,
    Enum,
    Object,
    Component,
    Sprite,
    SoundClip,
    List
};

template <typename T, typename = void>
struct ValueTraits;  // no conversion: a field of this type cannot be declared

// Where in Value::Data a T is held as it is, bit for bit, so that a Value of a field of that type can be
// made with no conversion and no call; kNotHeldAsIs for types that are converted or own memory (texts,
// lists, references, enumerations).
inline constexpr uint8_t kNotHeldAsIs = 0xFF;
namespace detail {
template <typename T, typename Variant>
struct AlternativeIndex;
template <typename T, typename... Alternatives>
struct AlternativeIndex<T, std::variant<Alternatives...>> {
    static constexpr uint8_t Find() {
        constexpr bool matches[] = {std::is_same_v<T, Alternatives>...};
        for (size_t index = 0; index < sizeof...(Alternatives); ++index) {
            if (matches[index]) {
                return static_cast<uint8_t>(index);
            }
        }
        return kNotHeldAsIs;
    }
};
}  // namespace detail
template <typename T>
inline constexpr uint8_t kHeldAsIs = std::is_trivially_copyable_v<T>
                                         ? detail::AlternativeIndex<T, Value::Data>::Find()
                                         : kNotHeldAsIs;

// Whether a component may be set where a reference (or a list of references) to one kind is declared.
using ComponentAcceptor = bool (*)(const Component&);
template <typename Traits>
constexpr ComponentAcceptor ComponentAcceptorOf() {
    if constexpr (requires { &Traits::Accepts; }) {
        return &Traits::Accepts;
    } else if constexpr (requires { Traits::ItemAccepts; }) {
        return Traits::ItemAccepts;
    } else {
        return nullptr;
    }
}

template <typename T, ValueKind TheKind>
struct DirectValueTraits {
    static constexpr ValueKind Kind = TheKind;
    static Value ToValue(const T& value) { return Value(value); }
    static std::optional<T> FromValue(const Value& value) {
        if (const T* held = value.Get<T>()) {
            return *held;
        }
        return std::nullopt;
    }
};

template <>
struct ValueTraits<bool> : DirectValueTraits<bool, ValueKind::Bool> {};
template <>
struct ValueTraits<std::string> : DirectValueTraits<std::string, ValueKind::Text> {};
template <>
struct ValueTraits<Color> : DirectValueTraits<Color, ValueKind::Color> {};
template <>
struct ValueTraits<Vector2> : DirectValueTraits<Vector2, ValueKind::Vector2> {};
template <>
struct ValueTraits<Vector3> : DirectValueTraits<Vector3, ValueKind::Vector3> {};
template <>
struct ValueTraits<Ref<GameObject>> : DirectValueTraits<Ref<GameObject>, ValueKind::Object> {};
template <>
struct ValueTraits<const Sprite*> : DirectValueTraits<const Sprite*, ValueKind::Sprite> {};
template <>
struct ValueTraits<const SoundClip*> : DirectValueTraits<const SoundClip*, ValueKind::SoundClip> {};

// Only for operation arguments: the view points into the Value, which outlives the call. A field of this
// type would dangle, so fields hold std::string.
template <>
struct ValueTraits<std::string_view> {
    static constexpr ValueKind Kind = ValueKind::Text;
    static Value ToValue(std::string_view value) { return Value(std::string(value)); }
    static std::optional<std::string_view> FromValue(const Value& value) {
        if (const std::string* held = value.Get<std::string>()) {
            return std::string_view(*held);
        }
        return std::nullopt;
    }
};

// Numbers convert between the two numeric kinds, so a scene may write 2 for a float setting.
template <>
struct ValueTraits<int32_t> {
    static constexpr ValueKind Kind = ValueKind::Int;
    static Value ToValue(int32_t value) { return Value(value); }
    static std::optional<int32_t> FromValue(const Value& value) {
        if (const int32_t* held = value.Get<int32_t>()) {
            return *held;
        }
        return std::nullopt;
    }
};
template <>
struct ValueTraits<float> {
    static constexpr ValueKind Kind = ValueKind::Float;
    static Value ToValue(float value) { return Value(value); }
    static std::optional<float> FromValue(const Value& value) {
        if (const float* held = value.Get<float>()) {
            return *held;
        }
        if (const int32_t* held = value.Get<int32_t>()) {
            return static_cast<float>(*held);
        }
        return std::nullopt;
    }
};

template <typename E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr ValueKind Kind = ValueKind::Enum;
    static Value ToValue(E value) { return Value(static_cast<int32_t>(value)); }
    static std::optional<E> FromValue(const Value& value) {
        if (const int32_t* held = value.Get<int32_t>()) {
            return static_cast<E>(*held);
        }
        return std::nullopt;
    }
};

// A reference to a component of one kind travels as a reference to "a component"; setting it checks the
// kind, so a scene cannot put a text label where a slider belongs.
template <typename T>
struct ValueTraits<Ref<T>,
                   std::enable_if_t<std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>>> {
    static constexpr ValueKind Kind = ValueKind::Component;
    static bool Accepts(const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; }
    static Value ToValue(const Ref<T>& value) { return Value(Ref<Component>(value)); }
    static std::optional<Ref<T>> FromValue(const Value& value) {
        if (value.IsEmpty()) {
            return Ref<T>();
        }
        if (const Ref<Component>* held = value.Get<Ref<Component>>()) {
            if (!held->Get()) {
                return Ref<T>();
            }
            Ref<T> typed = held->template As<T>();
            if (typed) {
                return typed;
            }
        }
        return std::nullopt;
    }
};
template <>
struct ValueTraits<Ref<Component>> : DirectValueTraits<Ref<Component>, ValueKind::Component> {
    static bool Accepts(const Component&) { return true; }
};

template <typename T>
struct ValueTraits<std::vector<T>> {
    static constexpr ValueKind Kind = ValueKind::List;
    static constexpr ValueKind ItemKind = ValueTraits<T>::Kind;
    static constexpr ComponentAcceptor ItemAccepts = ComponentAcceptorOf<ValueTraits<T>>();
    static Value ToValue(const std::vector<T>& items) {
        ValueList list;
        list.reserve(items.size());
        for (const T& item : items) {
            list.push_back(ValueTraits<T>::ToValue(item));
        }
        return Value(std::move(list));
    }
    static std::optional<std::vector<T>> FromValue(const Value& value) {
        const ValueList* list = value.Get<ValueList>();
        if (list == nullptr) {
            return std::nullopt;
        }
        std::vector<T> items;
        items.reserve(list->size());
        for (const Value& item : *list) {
            std::optional<T> converted = ValueTraits<T>::FromValue(item);
            if (!converted) {
                return std::nullopt;
            }
            items.push_back(std::move(*converted));
        }
        return items;
    }
};

}  // namespace platform
