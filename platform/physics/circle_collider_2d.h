#pragma once

#include "platform/physics/collider_2d.h"

namespace platform {

// A disc of `radius` centred at `offset` from its object. A radius that is not positive is hit by nothing.
class CircleCollider2D final : public Collider2D {
    PIMO_COMPONENT(CircleCollider2D)
    static void Declare(Declaration<CircleCollider2D>& declaration) {
        declaration.Field("radius", &CircleCollider2D::radius_)
            .Means("radius of the circle that taps and point checks hit, in world units");
        declaration.Field("offset", &CircleCollider2D::offset_)
            .Means("the circle's centre relative to the object's position, in world units");
        declaration.RunsWhileEditing();
    }

    float Radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }
    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset) {
        offset_ = offset;
        ShapeChanged();
    }

    void DescribeShape(ColliderShape2D& shape) const override;

private:
    float radius_ = 0.5f;
    Vector2 offset_;
};

}  // namespace platform
