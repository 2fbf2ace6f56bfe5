#pragma once

#include <type_traits>

#include "platform/game_object.h"

namespace platform {

// The object's component of kind T, found by comparing kind records: GetComponent's dynamic_cast compares
// type names as strings, class by class, which a walk over every object each frame (drawing, UI layout)
// pays for thousands of times. T must be a final kind that declares itself (PIMO_COMPONENT(T)), so its
// record is exactly the one its objects give.
template <typename T>
T* FindExactComponent(const GameObject& object) {
    static_assert(std::is_final_v<T>, "a kind with subclasses needs GetComponent");
    static_assert(std::is_same_v<decltype(&T::Type), const TypeInfo& (T::*)() const>,
                  "the kind must declare itself with PIMO_COMPONENT");
    static const TypeInfo& wanted = TypeOf<T>();
    for (size_t index = 0; index < object.ComponentCount(); ++index) {
        Component& component = object.GetComponentAt(index);
        if (&component.Type() == &wanted) {
            return static_cast<T*>(&component);
        }
    }
    return nullptr;
}

}  // namespace platform
