#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/objects/color.h"
#include "platform/objects/entity.h"
#include "platform/objects/vector.h"
#include "platform/runtime/assets.h"

namespace platform {

class GameObject;
class Component;
struct Value;

using ValueList = std::vector<Value>;

// One field's value, seen from outside the script that owns it: what a named state read returns, what a
// scene file sets, what a template copy carries over, and the one argument a named operation may take.
// References stay weak (Ref), assets are plain pointers because assets live for the whole run.
struct Value {
    using Data = std::variant<std::monostate, bool, int32_t, float, std::string, Color, Vector2, Vector3,
                              Ref<GameObject>, Ref<Component>, const Sprite*, const SoundClip*, ValueList>;

    Data data;

    Value() = default;
    template <typename T>
    requires(!std::is_same_v<std::decay_t<T>, Value>) Value(T&& value)
        : data(std::forward<T>(value)) {}                 // NOLINT: implicit by design
    Value(const char* text) : data(std::string(text)) {}  // NOLINT: implicit by design

    template <typename T>
    const T* Get() const {
        return std::get_if<T>(&data);
    }
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(data); }
};

}  // namespace platform
