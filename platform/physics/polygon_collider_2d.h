#pragma once

#include <vector>

#include "platform/physics/collider_2d.h"

namespace platform {

// A convex polygon through `points` (relative to `offset` from its object), in either winding. Points that
// do not bound a convex shape take their convex hull. At most kMaxPoints points; a list with more, or one
// that encloses no area, is hit by nothing and the world warns once per change.
class PolygonCollider2D final : public Collider2D {
    PIMO_COMPONENT(PolygonCollider2D)
    static void Declare(Declaration<PolygonCollider2D>& declaration) {
        declaration.Field("points", &PolygonCollider2D::points_)
            .Means(
                "corners of the shape that taps and point checks hit, at most 8, in world units from the "
                "object's position");
        declaration.Field("offset", &PolygonCollider2D::offset_)
            .Means("shift of the whole shape from the object's position, in world units");
        declaration.RunsWhileEditing();
    }

    static constexpr size_t kMaxPoints = 8;

    const std::vector<Vector2>& Points() const { return points_; }
    void SetPoints(std::vector<Vector2> points) {
        points_ = std::move(points);
        ShapeChanged();
    }
    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset) {
        offset_ = offset;
        ShapeChanged();
    }

    void DescribeShape(ColliderShape2D& shape) const override;

private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    Vector2 offset_;
};

}  // namespace platform
