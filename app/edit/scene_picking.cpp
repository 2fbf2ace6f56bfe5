/*
 * Collects the objects under a screen point into one list, best candidate first. Pick lays out the
 * UI, then adds the elements that take presses, the colliders and finally the remaining UI
 * elements; AddColliders does the middle step in world space through the main camera. Both skip an
 * object already listed, so the order of the steps decides its place. The layout and the collider
 * list are kept as buffers between calls.
 */
#include "app/edit/scene_picking.h"

#include <algorithm>

#include "platform/objects/camera.h"
#include "platform/objects/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/topmost_hit.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui_pointer_router.h"

namespace pimo {

void ScenePicker::Pick(platform::Runtime& runtime, platform::Vector2 screenPoint,
                       std::vector<platform::GameObject*>& stack) {
    // The list is output only: whatever the caller left in it is dropped.
    stack.clear();
    const auto add = [&](platform::GameObject& object) {
        if (std::find(stack.begin(), stack.end(), &object) == stack.end()) {
            stack.push_back(&object);
        }
    };
    // Both passes below read this layout, so it must be built first.
    layout_.Build(runtime);
    // Element rectangles are in design units, so the point is converted once for them; the
    // colliders take the screen point itself.
    const platform::Vector2 design = platform::ScreenToDesign(screenPoint, runtime.GetScreenSize());
    for (const platform::UiElement& element : layout_.TopToBottom()) {
        if (element.rect.Contains(design) && platform::UiPointerRouter::TakesPresses(*element.object)) {
            add(*element.object);
        }
    }
    AddColliders(runtime, screenPoint, stack);
    // Goes over the elements again without the press test. With a label lying over a button, the
    // first pass added the button, so this one adds the label and passes over the button.
    for (const platform::UiElement& element : layout_.TopToBottom()) {
        if (element.rect.Contains(design)) {
            add(*element.object);
        }
    }
}

void ScenePicker::AddColliders(platform::Runtime& runtime, platform::Vector2 screenPoint,
                               std::vector<platform::GameObject*>& stack) {
    const platform::Camera* camera = platform::Camera::Main(runtime);
    // Without a camera the point has no place in the world, and the list holds UI elements alone.
    if (camera == nullptr) {
        return;
    }
    const platform::Vector3 world = camera->ScreenToWorld({screenPoint.x, screenPoint.y, 0.0f});
    const std::span<const platform::PointHit2D> hits =
        platform::Physics2D::Of(runtime).OverlapPointAll({world.x, world.y});
    std::vector<platform::Collider2D*>& colliders = colliders_;
    colliders.clear();
    for (const platform::PointHit2D& hit : hits) {
        if (hit.collider != nullptr && hit.collider->IsActiveAndEnabled()) {
            colliders.push_back(hit.collider);
        }
    }
    // Highest rank first. The sort has to be stable, or colliders of equal rank would lose the
    // order the physics query gave them.
    std::stable_sort(colliders.begin(), colliders.end(),
                     [](const platform::Collider2D* a, const platform::Collider2D* b) {
                         return platform::SpriteRankOf(*a) > platform::SpriteRankOf(*b);
                     });
    for (platform::Collider2D* collider : colliders) {
        // An object with two colliders under the point keeps the place of its higher one.
        if (std::find(stack.begin(), stack.end(), &collider->Object()) == stack.end()) {
            stack.push_back(&collider->Object());
        }
    }
}

}  // namespace pimo
