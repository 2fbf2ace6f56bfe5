/*
 * Draws move, rotate and scale handles over an object, finds which one a press hits, and turns the
 * drag that follows into transform edits. Press picks the handle and stores the object's starting
 * values, Move works out each new value from those and hands it to edits_, and Release ends the
 * step. Grip places the handles for both drawing and hit testing, so the two agree. Handle sizes
 * and distances are in window points, while ToWindow and ToWorld convert through the UI layout or
 * the main camera.
 */
#include "app/edit/transform_handles.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "app/edit/transform_values.h"
#include "platform/objects/camera.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui_layout.h"

namespace pimo {

namespace {

// In window points.
constexpr float kArrow = 70.0f;
// The radius clears the arrows, whose heads end 80 points from the centre.
constexpr float kRing = 95.0f;
constexpr float kGrip = 6.0f;  // half a square's side, and how near a line a press must be
// The share of kArrow the scale square lies along each axis: 70 * 0.62 = 43.4 points both ways,
// about 61 from the centre when the axes are at right angles, so inside the ring.
constexpr float kCorner = 0.62f;
constexpr ImU32 kXColour = IM_COL32(240, 80, 70, 255);
constexpr ImU32 kYColour = IM_COL32(90, 220, 90, 255);
constexpr ImU32 kMoveColour = IM_COL32(250, 220, 90, 255);
constexpr ImU32 kRingColour = IM_COL32(90, 160, 255, 255);
constexpr ImU32 kScaleColour = IM_COL32(255, 255, 255, 255);
constexpr float kDegreesPerRadian = 57.29577951f;
constexpr float kWobble = 3.0f;  // points a click's pointer may stray

float Length(platform::Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

ImVec2 ToIm(platform::Vector2 v) {
    return {v.x, v.y};
}

// How far `point` lies from the segment from `a` to `b`.
float DistanceToSegment(platform::Vector2 point, platform::Vector2 a, platform::Vector2 b) {
    const platform::Vector2 along = b - a;
    const float span = along.x * along.x + along.y * along.y;
    // The point's projection onto the segment as a fraction of its length. Clamping it makes
    // points beyond an end measure to that end, and a segment of no length measures to `a`.
    const float t =
        span > 0.0f ? std::clamp(((point.x - a.x) * along.x + (point.y - a.y) * along.y) / span, 0.0f, 1.0f)
                    : 0.0f;
    return Length(point - (a + along * t));
}

bool InSquare(platform::Vector2 point, platform::Vector2 centre) {
    // The area that takes a press reaches 2 points further on each side than the square drawn.
    return std::fabs(point.x - centre.x) <= kGrip + 2.0f && std::fabs(point.y - centre.y) <= kGrip + 2.0f;
}

float Snapped(float value, float step) {
    // A step of zero or less leaves the value alone. With a step of 5, 7.4 becomes 5 and 7.6
    // becomes 10.
    return step > 0.0f ? std::round(value / step) * step : value;
}

// A unit vector, or x when there is no direction.
platform::Vector2 Unit(platform::Vector2 v) {
    const float length = Length(v);
    return length > 1e-6f ? v * (1.0f / length) : platform::Vector2{1.0f, 0.0f};
}

}  // namespace

// Must hold before ToWindow or ToWorld is called, since both use the main camera without a null
// check for objects that are not UI elements.
bool TransformHandles::Drawable(const platform::GameObject& object) const {
    return addresses_.Of(object).has_value() &&
           (platform::IsUiElement(object) || platform::Camera::Main(runtime_) != nullptr);
}

platform::Vector2 TransformHandles::ToWindow(const EditView& view, const platform::GameObject& object,
                                             platform::Vector2 world) const {
    // UI elements are placed in design units that scale with the screen size; everything else is
    // seen through the camera, on the plane z = 0.
    if (platform::IsUiElement(object)) {
        return view.ScreenToWindow(platform::DesignToScreen(world, runtime_.ScreenSize()));
    }
    const platform::Vector3 screen =
        platform::Camera::Main(runtime_)->WorldToScreen({world.x, world.y, 0.0f});
    return view.ScreenToWindow({screen.x, screen.y});
}

platform::Vector2 TransformHandles::ToWorld(const EditView& view, const platform::GameObject& object,
                                            platform::Vector2 window) const {
    const platform::Vector2 screen = view.WindowToScreen(window);
    if (platform::IsUiElement(object)) {
        return platform::ScreenToDesign(screen, runtime_.ScreenSize());
    }
    const platform::Vector3 world =
        platform::Camera::Main(runtime_)->ScreenToWorld({screen.x, screen.y, 0.0f});
    return {world.x, world.y};
}

std::optional<platform::Vector2> TransformHandles::Grip(const EditView& view,
                                                        const platform::GameObject& selected,
                                                        Handle handle) const {
    if (!Drawable(selected)) {
        return std::nullopt;
    }
    const platform::Vector3 position = selected.Position();
    const platform::Vector2 origin = ToWindow(view, selected, {position.x, position.y});
    // The world's axes as the window shows them, which a turned camera turns.
    const platform::Vector2 xAxis = Unit(ToWindow(view, selected, {position.x + 1.0f, position.y}) - origin);
    // Only the direction is kept, so the handles stay the same size in the window however far the
    // camera is zoomed.
    const platform::Vector2 yAxis = Unit(ToWindow(view, selected, {position.x, position.y + 1.0f}) - origin);
    switch (handle) {
        case Handle::Move:
            return origin;
        case Handle::MoveX:
            // Three quarters along the arrow, 52.5 points out and well clear of the centre square.
            // HandleAt and Draw divide by the same 0.75 to get back to the full 70, so the three
            // places must change together.
            return origin + xAxis * (kArrow * 0.75f);
        case Handle::MoveY:
            return origin + yAxis * (kArrow * 0.75f);
        case Handle::Rotate:
            // A point on the ring at 45 degrees, about 67 points left of the centre and 67 below
            // it, as the window's y grows downwards.
            return origin + platform::Vector2{-kRing * 0.70710678f, kRing * 0.70710678f};
        case Handle::Scale:
            return origin + (xAxis + yAxis) * (kArrow * kCorner);
        case Handle::None:
            break;
    }
    return std::nullopt;
}

TransformHandles::Handle TransformHandles::HandleAt(const EditView& view,
                                                    const platform::GameObject& selected,
                                                    platform::Vector2 window) const {
    const std::optional<platform::Vector2> origin = Grip(view, selected, Handle::Move);
    if (!origin) {
        return Handle::None;
    }
    // The order of the tests settles overlaps. The squares come before the lines because the
    // centre square covers the start of both arrows: a press 5 points along the x arrow is a Move,
    // not a MoveX.
    if (InSquare(window, *Grip(view, selected, Handle::Scale))) {
        return Handle::Scale;
    }
    if (InSquare(window, *origin)) {
        return Handle::Move;
    }
    const platform::Vector2 xEnd =
        *origin + (*Grip(view, selected, Handle::MoveX) - *origin) * (1.0f / 0.75f);
    const platform::Vector2 yEnd =
        *origin + (*Grip(view, selected, Handle::MoveY) - *origin) * (1.0f / 0.75f);
    if (DistanceToSegment(window, *origin, xEnd) <= kGrip) {
        return Handle::MoveX;
    }
    if (DistanceToSegment(window, *origin, yEnd) <= kGrip) {
        return Handle::MoveY;
    }
    // Just the band around the circle counts, from 89 to 101 points out; a press inside the ring
    // that misses the other handles hits nothing.
    if (std::fabs(Length(window - *origin) - kRing) <= kGrip) {
        return Handle::Rotate;
    }
    return Handle::None;
}

void TransformHandles::Draw(ImDrawList& list, const EditView& view,
                            const platform::GameObject& selected) const {
    const std::optional<platform::Vector2> origin = Grip(view, selected, Handle::Move);
    if (!origin) {
        return;
    }
    const platform::Vector2 xEnd =
        *origin + (*Grip(view, selected, Handle::MoveX) - *origin) * (1.0f / 0.75f);
    const platform::Vector2 yEnd =
        *origin + (*Grip(view, selected, Handle::MoveY) - *origin) * (1.0f / 0.75f);
    const auto arrow = [&](platform::Vector2 end, ImU32 colour) {
        const platform::Vector2 along = Unit(end - *origin);
        // `along` turned a quarter, which gives the arrowhead a base 10 points wide at the line's
        // end and a tip 10 points beyond it.
        const platform::Vector2 across{-along.y, along.x};
        list.AddLine(ToIm(*origin), ToIm(end), colour, 2.5f);
        list.AddTriangleFilled(ToIm(end + along * 10.0f), ToIm(end + across * 5.0f),
                               ToIm(end - across * 5.0f), colour);
    };
    // Later shapes cover earlier ones, so the ring goes first and the squares last, over the ends
    // of the lines.
    list.AddCircle(ToIm(*origin), kRing, kRingColour, 64, 2.0f);
    arrow(xEnd, kXColour);
    arrow(yEnd, kYColour);
    const platform::Vector2 grip{kGrip, kGrip};
    list.AddRectFilled(ToIm(*origin - grip), ToIm(*origin + grip), kMoveColour);
    const platform::Vector2 corner = *Grip(view, selected, Handle::Scale);
    list.AddLine(ToIm(*origin), ToIm(corner), IM_COL32(255, 255, 255, 120), 1.0f);
    list.AddRectFilled(ToIm(corner - grip), ToIm(corner + grip), kScaleColour);
    list.AddRect(ToIm(corner - grip), ToIm(corner + grip), IM_COL32(0, 0, 0, 255));
}

bool TransformHandles::Press(const EditView& view, platform::GameObject& selected, platform::Vector2 window,
                             bool onObject) {
    Handle handle = HandleAt(view, selected, window);
    // A press on the object itself, away from its handles, drags it freely. Drawable is asked
    // again because HandleAt also answers None for an object that has no handles.
    if (handle == Handle::None && onObject && Drawable(selected)) {
        handle = Handle::Move;
    }
    if (handle == Handle::None) {
        return false;
    }
    dragged_ = handle;
    object_ = &selected;
    from_ = window;
    travelled_ = false;
    // Move measures from these values and not from the last frame's, so rounding and snapping
    // don't add up over a drag.
    const platform::Vector3 position = selected.Position();
    startWorld_ = {position.x, position.y};
    startLocal_ = selected.LocalPosition();
    startScale_ = selected.LocalScale();
    startRotation_ = selected.LocalRotation();
    step_.Begin();
    return true;
}

void TransformHandles::Move(const EditView& view, platform::Vector2 window) {
    platform::GameObject* object = object_.Get();
    if (dragged_ == Handle::None || object == nullptr || !Drawable(*object)) {
        return;
    }
    // Once set, this stays set until Release, so a drag may come back to within 3 points of the
    // press and still restore the starting value.
    travelled_ = travelled_ || Length(window - from_) > kWobble;
    if (!travelled_) {
        return;
    }
    const std::optional<ObjectAddress> address = addresses_.Of(*object);
    // Taken from the position at the press, so the centre for turning and scaling doesn't shift
    // during the drag.
    const platform::Vector2 origin = ToWindow(view, *object, startWorld_);
    TransformMember member = TransformMember::Position;
    platform::Vector3 value;
    switch (dragged_) {
        case Handle::Move:
        case Handle::MoveX:
        case Handle::MoveY: {
            // The difference between two converted points, not the pointer's own position, so an
            // object held by its edge or by an arrow doesn't jump to the pointer.
            platform::Vector2 shift = ToWorld(view, *object, window) - ToWorld(view, *object, from_);
            shift.x = dragged_ == Handle::MoveY ? 0.0f : shift.x;
            shift.y = dragged_ == Handle::MoveX ? 0.0f : shift.y;
            const platform::Vector2 world = startWorld_ + shift;
            platform::Vector2 local = world;
            // The edit is written in the parent's space. When the parent's transform can't be
            // inverted, no local position matches the pointer and nothing is written.
            if (const platform::GameObject* parent = object->Parent();
                parent != nullptr && !parent->WorldTransform().Invert(world, local)) {
                return;
            }
            value = {local.x, local.y, startLocal_.z};
            if (snap_.on) {
                const float grid = platform::IsUiElement(*object) ? snap_.uiGrid : snap_.grid;
                // Snapping works on local coordinates: with a grid of 0.5, 1.3 becomes 1.5. A
                // one-axis drag puts the other coordinate back to its starting value, so one that
                // was off the grid stays there.
                value.x = dragged_ == Handle::MoveY ? startLocal_.x : Snapped(value.x, grid);
                value.y = dragged_ == Handle::MoveX ? startLocal_.y : Snapped(value.y, grid);
            }
            break;
        }
        case Handle::Rotate: {
            // The window's y runs down, so a turn the window sees clockwise is a negative angle.
            const platform::Vector2 before = from_ - origin;
            const platform::Vector2 after = window - origin;
            const float turned =
                -(std::atan2(after.y, after.x) - std::atan2(before.y, before.x)) * kDegreesPerRadian;
            // atan2 jumps at half a turn, and the remainder removes the jump: going from 170 to
            // -170 degrees in the window gives a raw 340, which becomes -20, the short way round.
            float degrees = startRotation_ + std::remainder(turned, 360.0f);
            // The final angle is snapped, not the turn: from 10 degrees, a turn of 12 with a step
            // of 15 gives 15.
            degrees = snap_.on ? Snapped(degrees, snap_.degrees) : degrees;
            member = TransformMember::Rotation;
            value = {degrees, 0.0f, 0.0f};
            break;
        }
        case Handle::Scale: {
            // The press and the pointer measured along the object's own axes as the window shows them.
            const platform::Affine2D map = object->WorldTransform();
            // A step of one world unit along the object's own x axis, seen in the window and cut
            // to unit length, so the measuring below is in window points.
            const platform::Vector2 xAxis =
                Unit(ToWindow(view, *object, startWorld_ + Unit(map.Linear({1.0f, 0.0f}))) - origin);
            const platform::Vector2 yAxis =
                Unit(ToWindow(view, *object, startWorld_ + Unit(map.Linear({0.0f, 1.0f}))) - origin);
            const auto along = [](platform::Vector2 v, platform::Vector2 axis) {
                return v.x * axis.x + v.y * axis.y;
            };
            const platform::Vector2 before = from_ - origin;
            const platform::Vector2 after = window - origin;
            const auto ratio = [&](platform::Vector2 axis) {
                const float start = along(before, axis);
                // Pressing 40 points along an axis and dragging to 60 gives 1.5; crossing the
                // centre to -20 gives -0.5, which mirrors the object. A press within 1 point of
                // the centre along an axis leaves that axis unscaled, since dividing by so little
                // would make the scale leap.
                return std::fabs(start) > 1.0f ? along(after, axis) / start : 1.0f;
            };
            platform::Vector2 scale{startScale_.x * ratio(xAxis), startScale_.y * ratio(yAxis)};
            if (snap_.on) {
                scale = {Snapped(scale.x, snap_.scale), Snapped(scale.y, snap_.scale)};
            }
            // A scale of zero would flatten the object past any handle's reach.
            const auto kept = [](float s) { return std::fabs(s) < 0.01f ? std::copysign(0.01f, s) : s; };
            // The floor is applied after snapping, which can itself round to zero: 0.2 with a step
            // of 0.5 becomes 0 and then 0.01. A mirrored axis keeps its sign.
            member = TransformMember::Scale;
            value = {kept(scale.x), kept(scale.y), 0.0f};
            break;
        }
        case Handle::None:
            return;
    }
    // Compared with what the object holds now, so a pointer moving within one snap step makes no
    // further edits. Position's z is left out because no handle changes it.
    const bool same = member == TransformMember::Position
                          ? value.x == object->LocalPosition().x && value.y == object->LocalPosition().y
                      : member == TransformMember::Rotation
                          ? value.x == object->LocalRotation()
                          : value.x == object->LocalScale().x && value.y == object->LocalScale().y;
    if (!same && address) {
        edits_.SetTransform(*object, member, TransformJson(document_, *address, member, value));
    }
}

void TransformHandles::Release() {
    // With no handle held, later calls to Move return at once until the next Press.
    dragged_ = Handle::None;
    travelled_ = false;
    object_ = nullptr;
    // Closes the step Press opened, which spans all the edits of the drag.
    step_.End();
}

}  // namespace pimo
