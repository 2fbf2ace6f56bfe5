#include "platform/objects/camera.h"

#include <algorithm>
#include <vector>

#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"

namespace platform {

namespace {
constexpr std::string_view kMainCameraTag = "MainCamera";

// The run's active cameras, in the order they became active.
struct ActiveCameras {
    std::vector<Camera*> cameras;
};

// `offset` times `times` over `over`, worked in doubles and rounded once. Screen offsets become world
// offsets as pixels times the view's height in world units over its height in pixels, and back the other
// way: a pixel that shows a world point a float holds (a collider's edge) gives that very point, where a
// rounded size of one pixel can land a step beyond it.
float Scaled(float offset, float times, float over) {
    return static_cast<float>(static_cast<double>(offset) * static_cast<double>(times) /
                              static_cast<double>(over));
}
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

Vector2 Camera::GetScreenSize() const {
    return GetRuntime().GetScreenSize();
}

float Camera::WorldUnitsPerPixel() const {
    const float height = GetScreenSize().y;
    if (height <= 0.0f || orthographicSize_ <= 0.0f) {
        return 0.0f;
    }
    return 2.0f * orthographicSize_ / height;
}

Vector3 Camera::ScreenToWorld(Vector3 screen) const {
    const Vector3 eye = Object().Position();
    const Vector2 centre = GetScreenSize() * 0.5f;
    if (WorldUnitsPerPixel() == 0.0f) {
        return {eye.x, eye.y, eye.z + screen.z};
    }
    const float viewHeight = 2.0f * orthographicSize_;
    const float pixelHeight = GetScreenSize().y;
    const Vector2 offset{Scaled(screen.x - centre.x, viewHeight, pixelHeight),
                         Scaled(screen.y - centre.y, viewHeight, pixelHeight)};
    const float degrees = Object().Rotation();
    if (degrees != 0.0f) {
        // The view turns with the camera: a screen offset is turned the same way into the world.
        const Affine2D turn = Affine2D::Local({eye.x, eye.y}, {1.0f, 1.0f}, degrees);
        const Vector2 world = turn.Apply(offset);
        return {world.x, world.y, eye.z + screen.z};
    }
    return {eye.x + offset.x, eye.y + offset.y, eye.z + screen.z};
}

Vector3 Camera::WorldToScreen(Vector3 world) const {
    const Vector3 eye = Object().Position();
    const Vector2 centre = GetScreenSize() * 0.5f;
    if (WorldUnitsPerPixel() == 0.0f) {
        return {centre.x, centre.y, world.z - eye.z};
    }
    const float viewHeight = 2.0f * orthographicSize_;
    const float pixelHeight = GetScreenSize().y;
    Vector2 view{world.x - eye.x, world.y - eye.y};
    const float degrees = Object().Rotation();
    if (degrees != 0.0f) {
        const Affine2D turn = Affine2D::Local({eye.x, eye.y}, {1.0f, 1.0f}, degrees);
        turn.Invert({world.x, world.y}, view);
    }
    return {centre.x + Scaled(view.x, pixelHeight, viewHeight),
            centre.y + Scaled(view.y, pixelHeight, viewHeight), world.z - eye.z};
}

}  // namespace platform
