#pragma once

#include <string>
#include <utility>

#include "platform/objects/camera.h"
#include "platform/physics/box_collider_2d.h"
#include "tests/support/scene_harness.h"

namespace interactions_test {

using platform::Vector2;
using platform::Vector3;

// A 1024 x 2048 screen under a main camera of size 8 at the origin: 128 pixels per world unit, so that the
// world points of these tests survive the trip through screen pixels exactly.
class PointerScene {
public:
    explicit PointerScene(float frameSeconds = 0.1f) : harness(frameSeconds) {
        harness.device().SetScreenSize({1024, 2048});
        platform::GameObject& camera = harness.Object("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<platform::Camera>().SetOrthographicSize(8);
    }

    static Vector2 Screen(Vector2 world) { return {512 + world.x * 128, 1024 + world.y * 128}; }

    // An object with a unit box collider, so the pointer can hit it.
    platform::GameObject& Piece(std::string name, Vector3 position) {
        platform::GameObject& object = harness.Object(std::move(name));
        object.SetPosition(position);
        object.AddComponent<platform::BoxCollider2D>();
        return object;
    }
    platform::GameObject& Place(std::string name, Vector2 position) {
        platform::GameObject& object = harness.Object(std::move(name));
        object.SetPosition({position.x, position.y, 0});
        return object;
    }

    // Presses at `from`, moves to `to` in the next frame and releases in the one after (world points).
    void Drag(Vector2 from, Vector2 to) {
        Press(from);
        MoveTo(to);
        Release();
    }
    void Press(Vector2 at) {
        harness.device().MovePointer(Screen(at));
        harness.device().PressPointer();
        harness.Frames(1);
    }
    void MoveTo(Vector2 to) {
        harness.device().MovePointer(Screen(to));
        harness.Frames(1);
    }
    void Release() {
        harness.device().ReleasePointer();
        harness.Frames(1);
    }

    void RemoveCamera() { harness.runtime().FindObject("Main Camera")->SetActive(false); }

    platform::testing::SceneHarness harness;
};

}  // namespace interactions_test
