#include "progress/demo_scenes_gallery_manager.h"

#include "platform/runtime/runtime.h"

void DemoScenesGalleryManager::Declare(platform::Declaration<DemoScenesGalleryManager>& declaration) {
    declaration.Inherit<platform::GalleryManager>();
}

void DemoScenesGalleryManager::OnItemsClicked(int32_t index, bool isCenter) {
    platform::GalleryManager::OnItemsClicked(index, isCenter);
    if (!isCenter || index < 0 || static_cast<size_t>(index) >= items.size()) {
        return;
    }
    if (const platform::GalleryItemView* item = items[static_cast<size_t>(index)].Get()) {
        // A name that is not one of the game's scenes loads nothing (the platform warns).
        GetRuntime().LoadScene(item->levelName);
    }
}
