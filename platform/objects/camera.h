#pragma once

#include "platform/objects/vector.h"
#include "platform/scripts/script.h"

namespace platform {

class Runtime;

// An orthographic 2D camera looking along +depth from its object. Its view is centred on its object's
// position, read at each conversion, so whoever moves the camera's object moves the view;
// `orthographicSize` is half the view's height in world units, and the width follows from the screen's
// aspect. The view turns with the object's world rotation; its scale does not zoom (the size does). Screen
// points are in pixels with the origin at the bottom left; a screen point's depth is the world distance along
// the view direction from the camera.
//
// It is a script only to know when it is active; it costs nothing per frame.
class Camera final : public Script {
    PIMO_COMPONENT(Camera)
    static void Declare(Declaration<Camera>& declaration) {
        declaration.Field("orthographicSize", &Camera::orthographicSize_)
            .Means("half the view's height, in world units; the width follows the screen's shape");
        declaration.RunsWhileEditing();
    }

    ~Camera() override;

    // The camera that pieces following the pointer use: the first active camera whose object is tagged
    // "MainCamera", or, when no active camera is tagged so, the first active camera; null when there is
    // none. "First" is the order in which the cameras became active.
    static Camera* Main(Runtime& runtime);

    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }

    // The screen's size in pixels, from the runtime's window.
    Vector2 GetScreenSize() const;
    // World units per pixel; 0 when the screen has no height or the size is not positive, in which case
    // every screen point maps to the camera's position (at the given depth) and every world point to the
    // screen's centre.
    float WorldUnitsPerPixel() const;

    Vector3 ScreenToWorld(Vector3 screen) const;
    Vector3 WorldToScreen(Vector3 world) const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    float orthographicSize_ = 5.0f;
    bool listed_ = false;
};

}  // namespace platform
