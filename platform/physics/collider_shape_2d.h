#pragma once

#include <vector>

#include "platform/objects/vector.h"

namespace platform {

// What a 2D collider asks the physics world to build, in its object's local frame. The world compares the
// description with the one it last built, so a setting changed between queries takes effect at the next.
struct ColliderShape2D {
    enum class Kind { Box, Circle, Polygon };

    Kind kind = Kind::Box;
    Vector2 offset;               // centre of the shape relative to the object
    Vector2 size;                 // box: full width and height
    float radius = 0.0f;          // circle
    std::vector<Vector2> points;  // polygon: corners relative to the offset

    friend bool operator==(const ColliderShape2D&, const ColliderShape2D&) = default;
};

}  // namespace platform
