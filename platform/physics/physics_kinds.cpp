/*
 * Enters the box, circle and polygon colliders in the caller's registry, one Add per type, and
 * keeps no state of its own.
 */
#include "platform/physics/physics_kinds.h"

#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/scripts/kind_registry.h"

namespace platform {

void RegisterPhysicsKinds(KindRegistry& kinds) {
    kinds.Add<BoxCollider2D>();
    kinds.Add<CircleCollider2D>();
    kinds.Add<PolygonCollider2D>();
}

}  // namespace platform
