#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"
#include "platform/ui/ui_slider.h"

namespace platform {

Vector2 ScreenToDesign(Vector2 screenPosition, Vector2 screenSize) {
    return screenPosition - screenSize * 0.5f;
}

Vector2 DesignToScreen(Vector2 designPosition, Vector2 screenSize) {
    return designPosition + screenSize * 0.5f;
}

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// The rectangle of an element whose object maps to the world by `world`. Without scale or rotation this
// is the very sum the layout always made, so unturned scenes land on the same pixels.
UiRect RectFor(const UiRectangle* rectangle, const Affine2D& world, Vector2 inheritedSize) {
    const Vector2 position = world.Translation();
    if (world.linearIsIdentity) {
        if (rectangle != nullptr) {
            return {rectangle->CentreFor(position), {rectangle->Width(), rectangle->Height()}};
        }
        return {position, inheritedSize};
    }
    UiRect rect{position, inheritedSize, world.RotationDegrees()};
    if (rectangle != nullptr) {
        const Vector2 stretch = world.AxisScale();
        rect.size = {rectangle->Width() * stretch.x, rectangle->Height() * stretch.y};
        // The pivot's offset, measured along the rectangle's own turned axes.
        const Vector2 pivotOffset = rectangle->CentreFor({0.0f, 0.0f});
        rect.centre = rect.FromOwnAxes({pivotOffset.x * stretch.x, pivotOffset.y * stretch.y});
    }
    return rect;
}

// `now`: real seconds since the run began, for a refused button's shake, which only the drawing shows.
Affine2D LocalOf(const GameObject& object, bool withPose, double now) {
    if (!withPose) {
        return object.LocalTransform();
    }
    const VisualPose& pose = object.Pose();
    const Vector3 position = object.LocalPosition();
    const Vector2 scale = object.LocalScale();
    float shake = 0.0f;
    if (const UiButton* button = object.GetComponent<UiButton>()) {
        shake = button->ShakeOffset(now);
    }
    return Affine2D::Local({position.x + pose.offset.x + shake, position.y + pose.offset.y},
                           {scale.x * pose.scale.x, scale.y * pose.scale.y},
                           object.LocalRotation() + pose.rotation);
}

}  // namespace

Vector2 UiRect::FromOwnAxes(Vector2 offset) const {
    if (rotation == 0.0f) {
        return centre + offset;
    }
    const float cosine = std::cos(rotation * kDegreesToRadians);
    const float sine = std::sin(rotation * kDegreesToRadians);
    return {centre.x + cosine * offset.x - sine * offset.y, centre.y + sine * offset.x + cosine * offset.y};
}

bool UiRect::Contains(Vector2 point) const {
    if (rotation != 0.0f) {
        // Turned back about the centre, the point meets the unturned rectangle.
        const float cosine = std::cos(rotation * kDegreesToRadians);
        const float sine = std::sin(rotation * kDegreesToRadians);
        const Vector2 away = point - centre;
        const Vector2 own{cosine * away.x + sine * away.y, -sine * away.x + cosine * away.y};
        return UiRect{centre, size}.Contains(centre + own);
    }
    const Vector2 low = Min();
    const Vector2 high = Max();
    // Written so that a NaN anywhere compares false and covers nothing.
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y;
}

bool IsUiElement(const GameObject& object) {
    return object.GetComponent<UiRectangle>() != nullptr || object.GetComponent<UiImage>() != nullptr ||
           object.GetComponent<TextLabel>() != nullptr || object.GetComponent<UiButton>() != nullptr ||
           object.GetComponent<UiSlider>() != nullptr;
}

UiRect UiElementRect(const GameObject& object, Vector2 screenSize) {
    Vector2 size = screenSize;
    const UiRectangle* own = object.GetComponent<UiRectangle>();
    if (own == nullptr) {
        for (const GameObject* holder = object.Parent(); holder != nullptr; holder = holder->Parent()) {
            if (const UiRectangle* held = holder->GetComponent<UiRectangle>()) {
                size = RectFor(held, holder->WorldTransform(), screenSize).size;
                break;
            }
        }
    }
    return RectFor(own, object.WorldTransform(), size);
}

void UiLayout::Build(const Runtime& runtime, bool withPoses) {
    elements_.clear();
    withPoses_ = withPoses;
    now_ = runtime.GetTime().UnscaledElapsed();
    const Vector2 screenSize = runtime.ScreenSize();
    runtime.ForEachActiveRoot([&](GameObject& root) { Visit(root, Affine2D{}, screenSize, Color::White()); });
}

void UiLayout::Visit(GameObject& object, const Affine2D& parentWorld, Vector2 inheritedSize,
                     Color parentTint) {
    const UiRectangle* rectangle = object.GetComponent<UiRectangle>();
    const bool element = rectangle != nullptr || IsUiElement(object);
    if (!element && object.Children().empty()) {
        return;  // a world sprite, say: nothing to lay out here or beneath
    }
    // World transforms compose along the way down, as GameObject::WorldTransform does, without walking back.
    const Affine2D world = parentWorld.Then(LocalOf(object, withPoses_, now_));
    Vector2 size = inheritedSize;
    Color tint = parentTint;
    if (withPoses_) {
        const Color own = object.Pose().tint;
        tint = {tint.r * own.r, tint.g * own.g, tint.b * own.b, tint.a * own.a};
    }
    if (element) {
        const UiRect rect = RectFor(rectangle, world, inheritedSize);
        if (rectangle != nullptr) {
            size = rect.size;
        }
        const Vector2 stretch = world.AxisScale();
        elements_.push_back({&object, rect, tint, std::min(stretch.x, stretch.y)});
    }
    for (GameObject* child : object.Children()) {
        if (child->ActiveInHierarchy() && !child->IsTemplate()) {
            Visit(*child, world, size, tint);
        }
    }
}

}  // namespace platform
