/*
 * Describes a box, resetting radius and points because shapes are compared on every field.
 */
#include "platform/physics/box_collider_2d.h"

namespace platform {

void BoxCollider2D::DescribeShape(ColliderShape2D& shape) const {
    shape.kind = ColliderShape2D::Kind::Box;
    shape.offset = offset_;
    shape.size = size_;
    shape.radius = 0.0f;
    shape.points.clear();
}

}  // namespace platform
