/*
 * Projects game-space shapes into window points and hands them to an ImGui draw list. World
 * geometry goes through the main camera to screen pixels and then through the EditView, while UI
 * rectangles skip the camera and go from design units to screen pixels. The public draws can be
 * called in any order; DrawSelection also draws the object's colliders, which share one scratch
 * shape refilled for each collider. Without a main camera, whatever needs world coordinates is
 * left out.
 */
#include "app/edit/scene_outlines.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/objects/camera.h"
#include "platform/objects/editor_guides.h"
#include "platform/objects/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui_layout.h"

namespace pimo {

namespace {

constexpr ImU32 kScreenEdge = IM_COL32(255, 255, 255, 200);
constexpr ImU32 kCameraView = IM_COL32(255, 210, 60, 230);
constexpr ImU32 kColliderLine = IM_COL32(120, 255, 140, 255);
constexpr ImU32 kUiRectLine = IM_COL32(80, 200, 255, 255);
// In window points, so the line keeps its thickness however far the view is zoomed.
constexpr float kLine = 1.5f;

ImVec2 ToIm(platform::Vector2 point) {
    return {point.x, point.y};
}

// A world point on the window, through the main camera and the editor's view.
ImVec2 WorldToWindow(const platform::Camera& camera, const EditView& view, platform::Vector2 world) {
    // The point is taken on the plane z = 0, and the depth that comes back is dropped.
    const platform::Vector3 screen = camera.WorldToScreen({world.x, world.y, 0.0f});
    return ToIm(view.ScreenToWindow({screen.x, screen.y}));
}

// Each channel is clamped before it is scaled, so a value outside 0..1 cannot spill into its
// neighbours in the packed colour: 1.5 gives 255, -0.2 gives 0 and 0.5 gives 127.5, rounded to
// 128.
ImU32 ToIm(platform::Color colour) {
    const auto channel = [](float value) {
        return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return IM_COL32(channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a));
}

}  // namespace

void SceneOutlines::DrawFrameEdges(ImDrawList& list, platform::Runtime& runtime, const EditView& view) {
    const platform::Vector2 screen = runtime.GetScreenSize();
    // ImGui wants the upper left corner first and its y grows downward, while screen y grows
    // upward; hence the first corner takes the full screen height and the second takes 0.
    list.AddRect(ToIm(view.ScreenToWindow({0.0f, screen.y})), ToIm(view.ScreenToWindow({screen.x, 0.0f})),
                 kScreenEdge, 0.0f, 0, kLine);
    const platform::Camera* camera = platform::Camera::Main(runtime);
    // The screen's edge above needs no camera and is drawn already; only the camera's own outline
    // is given up here.
    if (camera == nullptr || camera->WorldUnitsPerPixel() <= 0.0f) {
        return;
    }
    // The camera's view as the world sees it, which a turned camera tilts against the screen's edge.
    const float halfHeight = camera->OrthographicSize();
    // The orthographic size is half the view's height, and the width follows the screen's shape:
    // size 5 on a 1080 by 1920 screen gives 5 * 1080 / 1920 = 2.8125 to each side.
    const float halfWidth = halfHeight * screen.x / screen.y;
    const platform::Vector3 eye = camera->Object().Position();
    // Only the camera's position and rotation count. The scale is fixed at 1 so that scaling the
    // camera's object does not change the outline, whose size is already in the corners.
    const platform::Affine2D unscaled =
        platform::Affine2D::Local({eye.x, eye.y}, {1.0f, 1.0f}, camera->Object().Rotation());
    // In order around the rectangle, as the closed polyline joins neighbours and then the last to
    // the first; another order would cross the lines.
    const std::array<platform::Vector2, 4> corners{platform::Vector2{-halfWidth, -halfHeight},
                                                   {halfWidth, -halfHeight},
                                                   {halfWidth, halfHeight},
                                                   {-halfWidth, halfHeight}};
    std::array<ImVec2, 4> points;
    for (size_t index = 0; index < corners.size(); ++index) {
        points[index] = WorldToWindow(*camera, view, unscaled.Apply(corners[index]));
    }
    list.AddPolyline(points.data(), static_cast<int>(points.size()), kCameraView, ImDrawFlags_Closed, kLine);
}

// The colliders come first, so a UI element's rectangle lies over them. An object that is no UI
// element gets its colliders alone.
void SceneOutlines::DrawSelection(ImDrawList& list, platform::Runtime& runtime, const EditView& view,
                                  const platform::GameObject& selected) {
    DrawCollider(list, runtime, view, selected);
    if (!platform::IsUiElement(selected)) {
        return;
    }
    const platform::Vector2 screen = runtime.GetScreenSize();
    const platform::UiRect rect = platform::UiElementRect(selected, screen);
    const platform::Vector2 half = rect.size * 0.5f;
    std::array<ImVec2, 4> points;
    // Offsets from the rectangle's centre along its own axes. FromOwnAxes places each in design
    // units, so a turned element gets a turned outline instead of an upright box around it.
    const std::array<platform::Vector2, 4> corners{
        platform::Vector2{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    for (size_t index = 0; index < corners.size(); ++index) {
        const platform::Vector2 design = rect.FromOwnAxes(corners[index]);
        points[index] = ToIm(view.ScreenToWindow(platform::DesignToScreen(design, screen)));
    }
    list.AddPolyline(points.data(), static_cast<int>(points.size()), kUiRectLine, ImDrawFlags_Closed, 2.0f);
}

// Goes through the object's own components, so an object with several colliders shows them all,
// and one without any draws nothing. Children are not visited.
void SceneOutlines::DrawCollider(ImDrawList& list, platform::Runtime& runtime, const EditView& view,
                                 const platform::GameObject& object) {
    const platform::Camera* camera = platform::Camera::Main(runtime);
    if (camera == nullptr) {
        return;
    }
    const platform::Affine2D world = object.WorldTransform();
    for (size_t number = 0; number < object.ComponentCount(); ++number) {
        const auto* collider = dynamic_cast<const platform::Collider2D*>(&object.GetComponentAt(number));
        if (collider == nullptr) {
            continue;
        }
        // The shape is reused from collider to collider; clearing keeps the buffer's capacity but
        // drops the points left by the one before.
        shape_.points.clear();
        collider->DescribeShape(shape_);
        // A collider that is off stays visible but fainter, in the same green at alpha 110 instead
        // of 255.
        const ImU32 colour = collider->IsActiveAndEnabled() ? kColliderLine : IM_COL32(120, 255, 140, 110);
        using Kind = platform::ColliderShape2D::Kind;
        if (shape_.kind == Kind::Circle) {
            // Drawn as the world turns and stretches it: a stretched circle shows as the ellipse it is.
            constexpr int kSegments = 48;
            std::array<ImVec2, kSegments> points;
            for (int index = 0; index < kSegments; ++index) {
                // Spreads the points evenly over a full turn: index 12 of 48 is a quarter turn,
                // about 1.571. The start is not repeated at the end, since the closed flag draws
                // the last side.
                const float angle = 6.2831853f * static_cast<float>(index) / kSegments;
                const platform::Vector2 local =
                    shape_.offset + platform::Vector2{std::cos(angle), std::sin(angle)} * shape_.radius;
                points[static_cast<size_t>(index)] = WorldToWindow(*camera, view, world.Apply(local));
            }
            list.AddPolyline(points.data(), kSegments, colour, ImDrawFlags_Closed, 2.0f);
            continue;
        }
        if (shape_.kind == Kind::Box) {
            const platform::Vector2 half = shape_.size * 0.5f;
            // A box is turned into four points around its centre, so that the loop below can draw
            // it like any other list of points; the offset is added there.
            shape_.points = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
        }
        ImVec2 previous{};
        // Runs one step past the last point, and the modulo brings that step back to the first:
        // four points give indices 0 to 4 and four lines. The empty check stops the loop before a
        // modulo by zero.
        for (size_t index = 0; index <= shape_.points.size() && !shape_.points.empty(); ++index) {
            const platform::Vector2 local = shape_.offset + shape_.points[index % shape_.points.size()];
            const ImVec2 point = WorldToWindow(*camera, view, world.Apply(local));
            if (index > 0) {
                list.AddLine(previous, point, colour, 2.0f);
            }
            previous = point;
        }
    }
}

void SceneOutlines::DrawGuides(ImDrawList& list, platform::Runtime& runtime, const EditView& view,
                               const platform::EditorGuides& guides) {
    const platform::Camera* camera = platform::Camera::Main(runtime);
    if (camera == nullptr || camera->WorldUnitsPerPixel() <= 0.0f) {
        return;
    }
    // Screen scale divided by world units per pixel turns a world length into window points: scale
    // 0.5 at 0.01 units per pixel gives 50, so a radius of 2 is drawn as 100 points. The check
    // above keeps the divisor positive.
    const float pointsPerUnit = view.Points().scale / camera->WorldUnitsPerPixel();
    for (const platform::WireSphereGuide& sphere : guides.WireSpheres()) {
        const ImVec2 centre = WorldToWindow(*camera, view, {sphere.centre.x, sphere.centre.y});
        const float radius = sphere.radius * pointsPerUnit;
        const ImU32 colour = ToIm(sphere.colour);
        // Seen along the view's axis a sphere's outline is a circle; its equator and meridian lie across it,
        // shown as two flattened rings so that it reads as a ball rather than a disc.
        list.AddCircle(centre, radius, colour, 96, 2.0f);
        constexpr int kSegments = 64;
        std::array<ImVec2, kSegments> equator;
        for (int index = 0; index < kSegments; ++index) {
            const float angle = 6.2831853f * static_cast<float>(index) / kSegments;
            // Full width but 0.3 of the height: a radius of 100 gives a ring 200 points wide and
            // 60 high.
            equator[static_cast<size_t>(index)] = {centre.x + std::cos(angle) * radius,
                                                   centre.y + std::sin(angle) * radius * 0.3f};
        }
        list.AddPolyline(equator.data(), kSegments, colour, ImDrawFlags_Closed, 1.0f);
    }
}

}  // namespace pimo
