#include "platform/camera.h"

#include <algorithm>
#include <vector>

#include "platform/game_object.h"
#include "platform/runtime.h"

namespace platform {

namespace {
constexpr std::string_view kMainCameraTag = "MainCamera";

// The run's active cameras, in the order they became active.
struct ActiveCameras {
    std::vector<Camera*> cameras;
};
}  // namespace

Camera::~Camera() {
    if (listed_) {
        std::erase(GetRuntime().PerRun<ActiveCameras>().cameras, this);
    }
}

Camera* Camera::Main(Runtime& runtime) {
    const std::vector<Camera*>& cameras = runtime.PerRun<ActiveCameras>().cameras;
    for (Camera* camera : cameras) {
        if (camera->Object().CompareTag(kMainCameraTag)) {
            return camera;
        }
    }
    // A camera of a scene that is still joining has not had its OnActivate yet, though a script's OnCreate
    // may already look for it: the whole scene is in place by then. Such cameras come after the listed ones.
    if (GameObject* tagged = runtime.FindWithTag(kMainCameraTag)) {
        if (Camera* camera = tagged->GetComponent<Camera>(); camera != nullptr && camera->Enabled()) {
            return camera;
        }
    }
    if (!cameras.empty()) {
        return cameras.front();
    }
    Camera* joining = runtime.FindComponent<Camera>();
    return joining != nullptr && joining->Enabled() ? joining : nullptr;
}

void Camera::OnActivate() {
    if (!listed_) {
        GetRuntime().PerRun<ActiveCameras>().cameras.push_back(this);
        listed_ = true;
    }
}

void Camera::OnDeactivate() {
    if (listed_) {
        std::erase(GetRuntime().PerRun<ActiveCameras>().cameras, this);
        listed_ = false;
    }
}

Vector2 Camera::ScreenSize() const {
    return GetRuntime().ScreenSize();
}

float Camera::WorldUnitsPerPixel() const {
    const float height = ScreenSize().y;
    if (height <= 0.0f || orthographicSize_ <= 0.0f) {
        return 0.0f;
    }
    return 2.0f * orthographicSize_ / height;
}

Vector3 Camera::ScreenToWorld(Vector3 screen) const {
    const Vector3 eye = Object().Position();
    const Vector2 centre = ScreenSize() * 0.5f;
    const float unitsPerPixel = WorldUnitsPerPixel();
    const float degrees = Object().Rotation();
    if (degrees != 0.0f) {
        // The view turns with the camera: a screen offset is turned the same way into the world.
        const Affine2D turn = Affine2D::Local({eye.x, eye.y}, {1.0f, 1.0f}, degrees);
        const Vector2 world =
            turn.Apply({(screen.x - centre.x) * unitsPerPixel, (screen.y - centre.y) * unitsPerPixel});
        return {world.x, world.y, eye.z + screen.z};
    }
    return {eye.x + (screen.x - centre.x) * unitsPerPixel, eye.y + (screen.y - centre.y) * unitsPerPixel,
            eye.z + screen.z};
}

Vector3 Camera::WorldToScreen(Vector3 world) const {
    const Vector3 eye = Object().Position();
    const Vector2 centre = ScreenSize() * 0.5f;
    const float unitsPerPixel = WorldUnitsPerPixel();
    if (unitsPerPixel == 0.0f) {
        return {centre.x, centre.y, world.z - eye.z};
    }
    const float degrees = Object().Rotation();
    if (degrees != 0.0f) {
        const Affine2D turn = Affine2D::Local({eye.x, eye.y}, {1.0f, 1.0f}, degrees);
        Vector2 view;
        turn.Invert({world.x, world.y}, view);
        return {centre.x + view.x / unitsPerPixel, centre.y + view.y / unitsPerPixel, world.z - eye.z};
    }
    return {centre.x + (world.x - eye.x) / unitsPerPixel, centre.y + (world.y - eye.y) / unitsPerPixel,
            world.z - eye.z};
}

}  // namespace platform
