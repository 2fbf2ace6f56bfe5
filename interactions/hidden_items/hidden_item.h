#pragma once

#include "interactions/hidden_items/hidden_item_manager.h"
#include "platform/media/particle_effect.h"
#include "platform/objects/camera.h"
#include "platform/objects/vector.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/runtime/assets.h"
#include "platform/scripts/script.h"

// A hidden item: watches the first finger, and when that finger comes down with this item's collider on top
// under it, hides itself and reports to its manager. Its object needs a 2D collider.
class HiddenItem final : public platform::Script {
    PIMO_COMPONENT(HiddenItem)
    static void Declare(platform::Declaration<HiddenItem>& declaration) {
        declaration.Field("Manager", &HiddenItem::Manager)
            .Means("the HiddenItemManager of the group this item belongs to");
        declaration.Field("clickSound", &HiddenItem::clickSound)
            .Means("played through the manager's ItemFx when the item is found");
        declaration.Field("foundSparkles", &HiddenItem::foundSparkles)
            .Means("a particle effect whose burst goes off where the item is found; none plays nothing");
        declaration.State("_isSelected", &HiddenItem::_isSelected)
            .Means("true from the item being found until ResetItem");
        declaration.Operation<&HiddenItem::OnComplete>("OnComplete")
            .Means("log that this item is part of the completed group");
        declaration.Operation<&HiddenItem::ResetItem>("ResetItem")
            .Means("make the item unfound and visible again, so it can be tapped");
    }

    platform::Ref<HiddenItemManager> Manager;
    const platform::SoundClip* clickSound = nullptr;
    platform::Ref<platform::ParticleEffect> foundSparkles;

    void OnComplete();
    // Unselected and visible (and polling) again.
    void ResetItem();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void HandleTouch();
    void TrySelectAtPoint(platform::Vector2 worldPoint);
    void TrySelect();

    bool _isSelected = false;
    platform::Ref<platform::Camera> _mainCamera;
};
