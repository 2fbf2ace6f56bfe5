/*
 * Tallies finds as references in _clickedItems, whose size is the score, and sets _completed once
 * that size reaches requiredClicks. Later finds are then ignored until ResetSystem clears the flag
 * and empties the list. Activation runs the same reset, so a group starts over whenever its
 * manager is switched back on.
 */
#include "interactions/hidden_items/hidden_item_manager.h"

#include <algorithm>

#include "interactions/hidden_items/hidden_item.h"
#include "platform/runtime/runtime.h"
#include "platform/text/text_format.h"

using platform::FormatText;

void HiddenItemManager::OnActivate() {
    ResetSystem();
}

void HiddenItemManager::PlayItemFx(const platform::SoundClip* clip) {
    platform::SoundSource* source = ItemFx.Get();
    if (source == nullptr) {
        return;
    }
    source->SetClip(clip);
    source->Play();
}

void HiddenItemManager::RegisterClick(HiddenItem& item) {
    if (_completed) {
        return;
    }
    const platform::Ref<HiddenItem> found = &item;
    if (std::find(_clickedItems.begin(), _clickedItems.end(), found) != _clickedItems.end()) {
        GetLog().Info(FormatText("[HiddenItems] '{0}' was already selected.", item.Object().Name()));
        return;
    }
    _clickedItems.push_back(found);
    const auto count = static_cast<int32_t>(_clickedItems.size());
    GetLog().Info(FormatText("[HiddenItems] Item clicked: '{0}'  ({1}/{2})", item.Object().Name(), count,
                             requiredClicks));
    // With requiredClicks 2, the first find makes 1 and waits, the second makes 2 and completes;
    // at 0 or less the first find already completes.
    if (count >= requiredClicks) {
        TriggerComplete();
    }
}

void HiddenItemManager::TriggerComplete() {
    // Set before the event goes out, so a find reported during the sending returns early in
    // RegisterClick.
    _completed = true;
    GetLog().Info("SendGameEvent");
    GetRuntime().GetGameEvents().Send(gameEventName);
    GetLog().Info("[HiddenItems] All required items found! Sequence complete.");
    for (const platform::Ref<HiddenItem>& listed : _clickedItems) {
        // An item may be gone by now; its reference then gives null and is skipped.
        if (HiddenItem* item = listed.Get()) {
            item->OnComplete();
        }
    }
}

void HiddenItemManager::ResetSystem() {
    _completed = false;
    // Taken off the list before the walk: switching an item back on may switch this manager on too (a
    // scene may put it under an item), and its OnActivate resets again in the middle of the walk.
    std::vector<platform::Ref<HiddenItem>> found;
    found.swap(_clickedItems);
    for (const platform::Ref<HiddenItem>& listed : found) {
        if (HiddenItem* item = listed.Get()) {
            item->ResetItem();
        }
    }
    GetLog().Info("[HiddenItems] System reset.");
}
