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
        std::erase(GetRuntime().Service<ActiveCameras>().cameras, this);
    }
}

Camera* Camera::Main(Runtime& runtime) {
    const std::vector<Camera*>& cameras = runtime.Service<ActiveCameras>().cameras;
    for (Camera* camera : cameras) {
        if (camera->Object().CompareTag(kMainCameraTag)) {
            return camera;
        }
    }
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnActivate() {
    if (!listed_) {
        GetRuntime().Service<ActiveCameras>().cameras.push_back(this);
        listed_ = true;
    }
}

void Camera::OnDeactivate() {
    if (listed_) {
        std::erase(GetRuntime().Service<ActiveCameras>().cameras, this);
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
    return {centre.x + (world.x - eye.x) / unitsPerPixel, centre.y + (world.y - eye.y) / unitsPerPixel,
            world.z - eye.z};
}

}  // namespace platform
