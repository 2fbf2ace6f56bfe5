#pragma once

#include "platform/objects/color.h"
#include "platform/objects/vector.h"

namespace platform {

struct Sprite;

// What an animation does to how an object looks, on top of what the scene and its scripts set: drawn only,
// never read back by scripts, hit by no collider and stored nowhere, so a clip cannot change what a game
// does, only what a child sees. The renderer folds it into the object's transform and colours; children
// follow it as they follow their parent.
struct VisualPose {
    Vector2 offset;                  // added to the local position
    Vector2 scale{1.0f, 1.0f};       // multiplies the local scale
    float rotation = 0.0f;           // degrees, added to the local rotation
    Color tint = Color::White();     // multiplies the colour, alpha included
    float fill = 1.0f;               // multiplies a UI image's fill amount
    const Sprite* sprite = nullptr;  // shown in place of the set picture when not null

    bool IsRest() const {
        return offset == Vector2{} && scale == Vector2{1.0f, 1.0f} && rotation == 0.0f &&
               tint == Color::White() && fill == 1.0f && sprite == nullptr;
    }
};

}  // namespace platform
