#pragma once

#include "platform/objects/game_object.h"
#include "platform/objects/vector.h"

namespace interactions {

// What the pieces that follow the pointer (drag-and-snap pieces, the feeding spoon) keep between their
// pointer hooks: where the piece started, the pointer's last world point and the grab offset.
//
// The pointer's world point is its screen position at depth 0 through the main camera, looked up at each
// event; only x and y count. Without a main camera a press or drag does nothing.
struct PointerDrag {
    platform::Vector2 initialPosition;
    platform::Vector2 mousePosition;
    float deltaX = 0.0f;  // pointer minus piece at the press
    float deltaY = 0.0f;

    void TakeStart(const platform::GameObject& piece);
    // The grab offset at a press; false, taking nothing, without a main camera.
    bool Grab(const platform::GameObject& piece);
    // Moves the piece so that its grabbed point stays under the pointer, at depth 0.
    void Follow(platform::GameObject& piece);
    void ReturnToStart(platform::GameObject& piece) const;
};

// Whether `piece` lies within `tolerance` of `place` on each axis: a square zone, edges included.
bool WithinSquare(platform::Vector2 piece, platform::Vector2 place, float tolerance);

platform::Vector2 PlanarPosition(const platform::GameObject& object);

}  // namespace interactions
