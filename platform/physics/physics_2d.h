#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/objects/vector.h"
#include "platform/runtime/pointer_dispatcher.h"

namespace platform {

class Collider2D;
class GameObject;
class Runtime;

// One collider found by a point query.
struct PointHit2D {
    Collider2D* collider = nullptr;
};

// The 2D physics world of one run: every active and enabled 2D collider, kept in step with its object's
// position, and the point query. One per Runtime (see Of), gone with the run. It is the scene's side of the
// pointer: a press lands on the object of the active and enabled collider on top (see TopmostAt).
class Physics2D final : public PointerScene {
public:
    Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;
    ~Physics2D() override;

    // The run's physics world, made on first use and then handed to the run's pointer dispatcher.
    static Physics2D& Of(Runtime& runtime);

    // Every collider in the world that contains `point` (edges included), in the order the colliders were
    // created. The list is valid until the next query.
    //
    // Queries at the same point within one frame share one search: many scripts asking about one tap cost
    // about one search. The shared answer at a point is dropped as soon as a collider joins the world, moves
    // with its object or changes its shape so that it covers that point or stops covering it; changes away
    // from the point keep it. A collider that leaves the world (switched off, its object deactivated) does
    // not drop it: for the rest of that frame it stays in the answers given at that point before it left,
    // so every script asking about one tap in one frame sees the same tap, whatever order they run in.
    // From the next frame on it is gone from every answer.
    std::span<const PointHit2D> OverlapPointAll(Vector2 point);

    // The collider drawn on top among OverlapPointAll(point) (see TopmostBySpriteOrder), worked out once
    // per shared answer: every script asking about one tap gets it without ranking the hits again.
    Collider2D* TopmostAt(Vector2 point);
    GameObject* PressedAt(Vector2 worldPoint) override;

    // Point queries that searched the world rather than reusing the frame's shared answer.
    uint64_t SearchCount() const;
    // Colliders now in the world.
    size_t ColliderCount() const;

private:
    friend class Collider2D;
    struct Impl;

    uint64_t NextSequence();
    void Join(Collider2D& collider);
    void Leave(Collider2D& collider);
    // The collider's settings changed: its shape is compared and rebuilt at the next query.
    void Reshaped(Collider2D& collider);
    // The collider is being freed: it leaves, and no shared answer may name it any longer.
    void Forget(Collider2D& collider);

    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
