#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"
#include "platform/ui/ui_slider.h"

namespace platform {

// Both spaces have y up, so only the origin shifts: on a 1080 x 1920 screen the corner (0, 0)
// becomes (-540, -960).
Vector2 ScreenToDesign(Vector2 screenPosition, Vector2 screenSize) {
    return screenPosition - screenSize * 0.5f;
}

Vector2 DesignToScreen(Vector2 designPosition, Vector2 screenSize) {
    return designPosition + screenSize * 0.5f;
}

namespace {

// How far from its pivot an area's centre lies, along its own axes.
Vector2 PivotOffset(Vector2 pivot, Vector2 size) {
    return {(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
}

// Lays `rect` along the columns of `world`'s linear part, each made one pixel long, and gives how far the
// map stretches each. A column flattened to nothing (a zero scale) takes the direction square to the
// other, so the rectangle still faces some way, with no extent along it.
Vector2 LayAlong(const Affine2D& world, UiRect& rect) {
    const Vector2 columnX{world.a, world.b};
    const Vector2 columnY{world.c, world.d};
    const Vector2 stretch{Magnitude(columnX), Magnitude(columnY)};
    const bool hasX = stretch.x > 0.0f;
    const bool hasY = stretch.y > 0.0f;
    if (hasX) {
        rect.xAxis = columnX / stretch.x;
    }
    if (hasY) {
        rect.yAxis = columnY / stretch.y;
    }
    if (hasX && !hasY) {
        rect.yAxis = {-rect.xAxis.y, rect.xAxis.x};
    } else if (hasY && !hasX) {
        rect.xAxis = {rect.yAxis.y, -rect.yAxis.x};
    }
    return stretch;
}

// The rectangle of an element whose object maps to the world by `world`. Without scale or rotation this
// is the very sum the layout always made, so unturned scenes land on the same pixels.
UiRect RectFor(const UiRectangle* rectangle, const Affine2D& world, const UiHeldArea& inherited) {
    const Vector2 position = world.Translation();
    const bool centred = inherited.pivot.x == 0.5f && inherited.pivot.y == 0.5f;
    if (world.linearIsIdentity) {
        if (rectangle != nullptr) {
            return {rectangle->CentreFor(position), {rectangle->Width(), rectangle->Height()}};
        }
        return {centred ? position : position + PivotOffset(inherited.pivot, inherited.size), inherited.size};
    }
    UiRect rect{position, inherited.size};
    const Vector2 stretch = LayAlong(world, rect);
    if (rectangle != nullptr) {
        rect.size = {rectangle->Width() * stretch.x, rectangle->Height() * stretch.y};
        // The pivot's offset, measured along the rectangle's own axes.
        const Vector2 pivotOffset = rectangle->CentreFor({0.0f, 0.0f});
        rect.centre = rect.FromOwnAxes({pivotOffset.x * stretch.x, pivotOffset.y * stretch.y});
    } else if (!centred) {
        rect.centre = rect.FromOwnAxes(PivotOffset(inherited.pivot, inherited.size));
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
    if (IsUpright()) {
        return centre + offset;
    }
    return {centre.x + xAxis.x * offset.x + yAxis.x * offset.y,
            centre.y + xAxis.y * offset.x + yAxis.y * offset.y};
}

bool UiRect::Contains(Vector2 point) const {
    if (IsUpright()) {
        const Vector2 low = Min();
        const Vector2 high = Max();
        // Written so that a NaN anywhere compares false and covers nothing.
        return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y;
    }
    // The point in the rectangle's own axes: the axes' map undone.
    const float determinant = xAxis.x * yAxis.y - yAxis.x * xAxis.y;
    if (!(std::abs(determinant) > 1e-6f)) {
        return false;  // axes slanted into one line: the rectangle has no area
    }
    const Vector2 away = point - centre;
    const Vector2 own{(yAxis.y * away.x - yAxis.x * away.y) / determinant,
                      (xAxis.x * away.y - xAxis.y * away.x) / determinant};
    const Vector2 half = size * 0.5f;
    return own.x >= -half.x && own.x <= half.x && own.y >= -half.y && own.y <= half.y;
}

bool IsUiElement(const GameObject& object) {
    const auto [rectangle, image, label, button, slider] =
        object.FindComponents<const UiRectangle, const UiImage, const TextLabel, const UiButton,
                              const UiSlider>();
    return rectangle != nullptr || image != nullptr || label != nullptr || button != nullptr ||
           slider != nullptr;
}

UiRect UiElementRect(const GameObject& object, Vector2 screenSize) {
    UiHeldArea area{screenSize};
    const UiRectangle* own = object.GetComponent<UiRectangle>();
    if (own == nullptr) {
        for (const GameObject* holder = object.Parent(); holder != nullptr; holder = holder->Parent()) {
            if (const UiRectangle* held = holder->GetComponent<UiRectangle>()) {
                area = {RectFor(held, holder->WorldTransform(), area).size, held->Pivot()};
                break;
            }
        }
    }
    return RectFor(own, object.WorldTransform(), area);
}

void UiLayout::Build(const Runtime& runtime, Poses poses) {
    elements_.clear();
    withPoses_ = poses == Poses::Animated;
    now_ = runtime.GetTime().UnscaledElapsed();
    const Vector2 screenSize = runtime.GetScreenSize();
    runtime.ForEachActiveRoot(
        [&](GameObject& root) { Visit(root, Affine2D{}, UiHeldArea{screenSize}, Color::White()); });
}

void UiLayout::Visit(GameObject& object, const Affine2D& parentWorld, const UiHeldArea& inherited,
                     const Color& parentTint) {
    const auto [rectangle, image, label, button, slider] =
        object.FindComponents<const UiRectangle, const UiImage, const TextLabel, const UiButton,
                              const UiSlider>();
    const bool element = rectangle != nullptr || image != nullptr || label != nullptr || button != nullptr ||
                         slider != nullptr;
    if (!element && object.Children().empty()) {
        return;  // a world sprite, say: nothing to lay out here or beneath
    }
    // World transforms compose along the way down, as GameObject::WorldTransform does, without walking back.
    const Affine2D world = parentWorld.Then(LocalOf(object, withPoses_, now_));
    UiHeldArea held = inherited;
    Color tint = parentTint;
    if (withPoses_) {
        const Color own = object.Pose().tint;
        tint = {tint.r * own.r, tint.g * own.g, tint.b * own.b, tint.a * own.a};
    }
    if (element) {
        const UiRect rect = RectFor(rectangle, world, inherited);
        if (rectangle != nullptr) {
            held = {rect.size, rectangle->Pivot()};
        }
        const Vector2 stretch = world.AxisScale();
        elements_.push_back({&object, rect, tint, std::min(stretch.x, stretch.y)});
    }
    for (GameObject* child : object.Children()) {
        if (child->ActiveInHierarchy() && !child->IsTemplate()) {
            Visit(*child, world, held, tint);
        }
    }
}

}  // namespace platform
