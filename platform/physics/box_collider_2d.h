#pragma once

#include "platform/physics/collider_2d.h"

namespace platform {

// An axis-aligned rectangle of `size` (full width and height) centred at `offset` from its object.
// A size that is not positive on both axes is hit by nothing.
class BoxCollider2D final : public Collider2D {
    PIMO_COMPONENT(BoxCollider2D)
    static void Declare(Declaration<BoxCollider2D>& declaration) {
        declaration.Field("size", &BoxCollider2D::size_)
            .Means("width and height of the box that taps and point checks hit, in world units");
        declaration.Field("offset", &BoxCollider2D::offset_)
            .Means("the box's centre relative to the object's position, in world units");
        declaration.RunsWhileEditing();
    }

    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size) {
        size_ = size;
        ShapeChanged();
    }
    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset) {
        offset_ = offset;
        ShapeChanged();
    }

    void DescribeShape(ColliderShape2D& shape) const override;

private:
    Vector2 size_{1.0f, 1.0f};
    Vector2 offset_;
};

}  // namespace platform
