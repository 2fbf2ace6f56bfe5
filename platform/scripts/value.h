#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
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

    // In a union so that dropping a Value that holds no text or list costs one test: the variant's own
    // destructor visits its alternatives through a table of calls, even the ones with nothing to free.
    union {
        Data data;
    };

    Value() : data() {}
    template <typename T>
    requires(!std::is_same_v<std::decay_t<T>, Value>) Value(T&& value)
        : data(std::forward<T>(value)) {}                 // NOLINT: implicit by design
    Value(const char* text) : data(std::string(text)) {}  // NOLINT: implicit by design
    Value(const Value& other) : data(other.data) {}
    Value(Value&& other) noexcept : data(std::move(other.data)) {}
    Value& operator=(const Value& other) {
        data = other.data;
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        data = std::move(other.data);
        return *this;
    }
    ~Value() {
        if (OwnsMemory()) {
            std::destroy_at(&data);
        }
    }

    template <typename T>
    const T* Get() const {
        return std::get_if<T>(&data);
    }
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(data); }

private:
    // The alternatives whose destructor does anything; every other one is left to end with the storage.
    bool OwnsMemory() const {
        return std::holds_alternative<std::string>(data) || std::holds_alternative<ValueList>(data);
    }
};

namespace detail {
template <typename Variant>
struct FreesOnlyTextsAndLists;
template <typename... Alternatives>
struct FreesOnlyTextsAndLists<std::variant<Alternatives...>> {
    static constexpr bool value =
        ((std::is_same_v<Alternatives, std::string> || std::is_same_v<Alternatives, ValueList> ||
          std::is_trivially_destructible_v<Alternatives>)&&...);
};
}  // namespace detail
static_assert(detail::FreesOnlyTextsAndLists<Value::Data>::value,
              "an alternative that frees something on destruction must be named in Value::OwnsMemory");

}  // namespace platform
