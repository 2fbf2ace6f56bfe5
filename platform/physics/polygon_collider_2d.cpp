#include "platform/physics/polygon_collider_2d.h"

namespace platform {

void PolygonCollider2D::DescribeShape(ColliderShape2D& shape) const {
    shape.kind = ColliderShape2D::Kind::Polygon;
    shape.offset = offset_;
    shape.size = {};
    shape.radius = 0.0f;
    // Reuses the description's storage, so a query's check of an unchanged polygon allocates nothing.
    shape.points.assign(points_.begin(), points_.end());
}

}  // namespace platform
