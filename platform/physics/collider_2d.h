#pragma once

#include <cstdint>

#include "platform/physics/collider_shape_2d.h"
#include "platform/scripts/script.h"

namespace platform {

class GameObject;
class Physics2D;
class DrawRanked;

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

    // The first sprite renderer on the collider's object (the one component that draws in the world, seen
    // by its place in the drawing order), which ranks it among hits; null when it has none.
    // Remembered: components are never taken off an object, so a renderer once found stays the first, and
    // none is looked for again until another renderer has been made somewhere.
    const DrawRanked* Renderer() const;

    static constexpr size_t kNotReshaped = static_cast<size_t>(-1);

protected:
    Collider2D() = default;
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    // Every setter of a shape calls this, so the world compares only the shapes that may have changed.
    void ShapeChanged();

private:
    friend class Physics2D;

    Physics2D* world_ = nullptr;
    uint64_t sequence_ = 0;                // creation order: the order in which point queries list their hits
    size_t bodyIndex_ = 0;                 // its place among the world's bodies, while in the world
    size_t reshapedIndex_ = kNotReshaped;  // its place in the world's list of changed shapes
    mutable const DrawRanked* renderer_ = nullptr;
    mutable uint64_t rendererLookedUpAt_ = 0;  // the run's draw-order count + 1 at the last look; 0: never
    bool inWorld_ = false;
};

}  // namespace platform
