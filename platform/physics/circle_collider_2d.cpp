/*
 * Describes a circle, resetting size and points so leftovers in a reused shape cannot differ.
 */
#include "platform/physics/circle_collider_2d.h"

namespace platform {

void CircleCollider2D::DescribeShape(ColliderShape2D& shape) const {
    shape.kind = ColliderShape2D::Kind::Circle;
    shape.offset = offset_;
    shape.size = {};
    shape.radius = radius_;
    shape.points.clear();
}

}  // namespace platform
