#pragma once

#include <cstdint>

#include "platform/physics/collider_shape_2d.h"
#include "platform/script.h"

namespace platform {

class GameObject;
class Physics2D;

// Base of the 2D colliders (box, circle, polygon): a shape on a scene object that point queries and the
// pointer can hit. A collider is in the physics world while it is active and enabled; the world moves it
// with its object. It is a script only to receive its object's activation; it has no per-frame cost.
class Collider2D : public Script {
public:
    ~Collider2D() override;

    // The first 2D collider on the object, of any shape; null when it has none.
    static Collider2D* FirstOn(const GameObject& object);

    // Fills `shape` from the collider's settings; the world builds it when it differs from the last one.
    virtual void DescribeShape(ColliderShape2D& shape) const = 0;

protected:
    Collider2D() = default;
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class Physics2D;

    Physics2D* world_ = nullptr;
    uint64_t sequence_ = 0;  // creation order: the order in which point queries list their hits
    bool inWorld_ = false;
};

}  // namespace platform
