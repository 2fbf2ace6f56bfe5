#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/sound_source.h"
#include "platform/runtime/assets.h"
#include "platform/scripts/script.h"

class HiddenItem;

// One group of hidden items: counts the distinct items found, sends the group's game event once the count
// reaches requiredClicks, and brings the found items back on a reset (also at every activation).
class HiddenItemManager final : public platform::Script {
    PIMO_COMPONENT(HiddenItemManager)
    static void Declare(platform::Declaration<HiddenItemManager>& declaration) {
        declaration.Field("requiredClicks", &HiddenItemManager::requiredClicks)
            .Means("how many different items must be found to complete the group");
        declaration.Field("gameEventName", &HiddenItemManager::gameEventName)
            .Means("game event sent when the group is complete");
        declaration.Field("ItemFx", &HiddenItemManager::ItemFx)
            .Means(
                "the sound source the items' sounds play through; on the manager's object so a sound "
                "outlives its hidden item");
        declaration.State("_completed", &HiddenItemManager::_completed)
            .Means("true from completion until the next reset");
        declaration.Operation<&HiddenItemManager::ResetSystem>("ResetSystem")
            .Means("bring back every item found and start the group over");
    }

    int32_t requiredClicks = 2;
    std::string gameEventName;
    platform::Ref<platform::SoundSource> ItemFx;

    // Plays the clip through ItemFx from its start, cutting off what it was playing; nothing without ItemFx.
    void PlayItemFx(const platform::SoundClip* clip);
    // Counts a find, unless the group is complete or already lists the item.
    void RegisterClick(HiddenItem& item);
    // Brings every listed item back and starts the group over.
    void ResetSystem();

protected:
    void OnActivate() override;

private:
    void TriggerComplete();

    std::vector<platform::Ref<HiddenItem>> _clickedItems;  // in the order found, never twice
    bool _completed = false;
};
