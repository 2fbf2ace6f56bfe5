#pragma once

#include <array>
#include <cstddef>

#include "platform/physics/collider_shape_2d.h"
#include "platform/vector.h"

namespace platform {

// A collider's shape placed in the world, ready for point tests without a physics engine: the builds that
// have no Box2D (the browser's) answer point queries with it, and the desktop's tests hold it to Box2D's
// own answers.
struct PlacedShape2D {
    static constexpr size_t kMaxCorners = 8;  // Box2D's polygon limit, kept so both builds refuse alike

    bool hittable = false;  // false: an empty or unbuildable shape that nothing can hit
    bool circle = false;
    Vector2 centre;  // circle
    float radius = 0.0f;
    std::array<Vector2, kMaxCorners> corners{};  // convex hull, counter-clockwise, world space
    size_t cornerCount = 0;
};

// Where the shape of an object at `position` lies. Polygon corners are welded and hulled as Box2D does;
// a polygon it would refuse (fewer than 3 distinct corners, more than 8, no area) is not hittable.
PlacedShape2D PlaceShape(const ColliderShape2D& shape, Vector2 position);

// Whether the point lies in the shape, edges included.
bool ShapeContains(const PlacedShape2D& shape, Vector2 point);

}  // namespace platform
