#pragma once

#include "platform/objects/component.h"
#include "platform/objects/game_object.h"
#include "platform/objects/vector.h"

namespace platform {

// The layout rectangle of a UI element. Its position is its object's; the rectangle adds the size.
class UiRectangle final : public Component {
    PIMO_COMPONENT(UiRectangle)
    static void Declare(Declaration<UiRectangle>& declaration) {
        declaration.Field("size", &UiRectangle::size_)
            .Means("width and height, in design pixels")
            .Field("pivot", &UiRectangle::pivot_)
            .Means(
                "the point that sits on the object's position, 0 to 1 from the bottom-left corner; [0.5, "
                "0.5] is the centre");
    }

    // Width and height in layout units, as set.
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size) { size_ = size; }
    // Width and height as laid out, in layout units. No anchor stretches a rectangle yet, so these are the
    // set size.
    float Width() const { return size_.x; }
    float Height() const { return size_.y; }

    // The point of the rectangle, 0 to 1 from its bottom-left corner, that sits on its object's position:
    // (0, 0.5) holds a rectangle by its left edge, as a zone measured from a bar's start is.
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }
    // Where the rectangle's centre lies, given its object's position.
    Vector2 CentreFor(Vector2 position) const {
        return {position.x + (0.5f - pivot_.x) * size_.x, position.y + (0.5f - pivot_.y) * size_.y};
    }

    // The object's position in world units, relative to its parent for the local one.
    Vector3 LocalPosition() const { return Object().LocalPosition(); }
    void SetLocalPosition(Vector3 position) { Object().SetLocalPosition(position); }
    Vector3 Position() const { return Object().Position(); }

private:
    Vector2 size_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace platform
