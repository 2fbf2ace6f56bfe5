#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/objects/slot_table.h"

namespace platform {

class Runtime;

// Base of everything a script can hold on to across frames: scene objects and components. The runtime
// gives each one a slot; a Ref to it reads as null once the runtime has freed it.
class Entity {
public:
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity() = default;

    SlotId Id() const { return id_; }

protected:
    Entity() = default;

private:
    friend class SceneGraph;
    template <typename T>
    friend class Ref;

    const SlotTable* table_ = nullptr;
    SlotId id_;
};

// A weak reference to a scene object or component. Cheap to copy; Get() is null once the target is gone.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit by design
    Ref(T* target) {        // NOLINT: implicit by design
        if (target != nullptr) {
            const Entity* entity = target;  // friendship is with Entity, so read through it
            table_ = entity->table_;
            id_ = entity->id_;
        }
    }
    template <typename U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other)
        : Ref(other.Get()) {}  // NOLINT: implicit upcast

    T* Get() const {
        if (table_ == nullptr) {
            return nullptr;
        }
        return static_cast<T*>(static_cast<Entity*>(table_->Resolve(id_)));
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Set, whether or not the target still lives; what a scene set, as opposed to what exists now.
    bool IsAssigned() const { return table_ != nullptr; }

    // A checked downcast, for references stored as a base kind (a scene file's reference to "a component").
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& left, const Ref& right) {
        return left.table_ == right.table_ && left.id_ == right.id_;
    }

private:
    template <typename U>
    friend class Ref;

    const SlotTable* table_ = nullptr;
    SlotId id_;
};

}  // namespace platform
