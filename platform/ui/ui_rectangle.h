#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/vector.h"

namespace platform {

// The layout rectangle of a UI element. Its position is its object's; the rectangle adds the size.
class UiRectangle final : public Component {
    PIMO_COMPONENT(UiRectangle)
    static void Declare(Declaration<UiRectangle>& declaration) {
        declaration.Field("size", &UiRectangle::size_);
    }

    // Width and height in layout units, as set.
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size) { size_ = size; }
    // Width and height as laid out, in layout units. No anchor stretches a rectangle yet, so these are the
    // set size.
    float Width() const { return size_.x; }
    float Height() const { return size_.y; }

    // The object's position in world units, relative to its parent for the local one.
    Vector3 LocalPosition() const { return Object().LocalPosition(); }
    void SetLocalPosition(Vector3 position) { Object().SetLocalPosition(position); }
    Vector3 Position() const { return Object().Position(); }

private:
    Vector2 size_{100.0f, 100.0f};
};

}  // namespace platform
