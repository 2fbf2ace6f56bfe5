/*
 * Moves a piece with the pointer in the world's x-y plane. Grab stores the distance from piece to
 * pointer, and each Follow subtracts it from a fresh pointer point, so a successful Grab must come
 * before Follow or the piece jumps. TakeStart must likewise come before ReturnToStart, which goes
 * back to the position stored there.
 */
#include "interactions/pointer_drag.h"

#include <cmath>
#include <optional>

#include "platform/objects/camera.h"
#include "platform/runtime/runtime.h"

namespace interactions {

namespace {
std::optional<platform::Vector2> PointerWorldPoint(platform::Runtime& runtime) {
    const platform::Camera* camera = platform::Camera::Main(runtime);
    if (camera == nullptr) {
        return std::nullopt;
    }
    const platform::Vector2 screen = runtime.GetInput().PointerPosition();
    const platform::Vector3 world = camera->ScreenToWorld({screen.x, screen.y, 0.0f});
    return platform::Vector2{world.x, world.y};
}
}  // namespace

platform::Vector2 PlanarPosition(const platform::GameObject& object) {
    const platform::Vector3 position = object.Position();
    return {position.x, position.y};
}

void PointerDrag::TakeStart(const platform::GameObject& piece) {
    initialPosition = PlanarPosition(piece);
}

bool PointerDrag::Grab(const platform::GameObject& piece) {
    const std::optional<platform::Vector2> pointer = PointerWorldPoint(piece.GetRuntime());
    if (!pointer) {
        return false;
    }
    const platform::Vector2 position = PlanarPosition(piece);
    // A pointer at (5, 3) on a piece at (4, 1) gives the offset (1, 2); once the pointer is at (7,
    // 3), Follow puts the piece at (6, 1).
    deltaX = pointer->x - position.x;
    deltaY = pointer->y - position.y;
    return true;
}

void PointerDrag::Follow(platform::GameObject& piece) {
    const std::optional<platform::Vector2> pointer = PointerWorldPoint(piece.GetRuntime());
    if (!pointer) {
        return;
    }
    mousePosition = *pointer;
    piece.SetPosition({mousePosition.x - deltaX, mousePosition.y - deltaY, 0.0f});
}

void PointerDrag::ReturnToStart(platform::GameObject& piece) const {
    piece.SetPosition({initialPosition.x, initialPosition.y, 0.0f});
}

// With place (2, 2) and tolerance 0.5, (2.5, 1.5) is inside and (2.6, 2) is not.
bool WithinSquare(platform::Vector2 piece, platform::Vector2 place, float tolerance) {
    return std::abs(piece.x - place.x) <= tolerance && std::abs(piece.y - place.y) <= tolerance;
}

}  // namespace interactions
