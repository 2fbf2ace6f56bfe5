#pragma once

#include <string>

#include "platform/gallery/gallery_item_view.h"

// A gallery item that titles itself: its label shows its number (position + 1) and its level name becomes
// that number in English words ("One", "Twenty One", "forty Five", "Hundred"). Runs while the scene is
// edited too, but titles itself only while the game runs.
class NumberGalleryLevelView final : public platform::GalleryItemView {
    PIMO_COMPONENT(NumberGalleryLevelView)
    static void Declare(platform::Declaration<NumberGalleryLevelView>& declaration);

protected:
    void OnFirstFrame() override;

private:
    void GenerateTitle();
};
