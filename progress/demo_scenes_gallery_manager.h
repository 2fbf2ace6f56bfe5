#pragma once

#include <cstdint>

#include "platform/gallery/gallery_manager.h"

// A level gallery that opens the scene named by the centred item when the player clicks it.
class DemoScenesGalleryManager final : public platform::GalleryManager {
    PIMO_COMPONENT(DemoScenesGalleryManager)
    static void Declare(platform::Declaration<DemoScenesGalleryManager>& declaration);

    // The gallery's own handling first; then a click on the centred item loads its level name's scene.
    void OnItemsClicked(int32_t index, bool isCenter) override;
};
