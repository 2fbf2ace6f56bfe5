/*
 * Keeps one picture array per run: a library publishes its array on its first frame, and the
 * static readers fetch it through the runtime without needing a library instance.
 */
#include "timing_bar/item_pictures_library.h"

std::shared_ptr<const SpriteArray::Items> ItemPicturesLibrary::Sprites(platform::Runtime& runtime) {
    return runtime.PerRun<ClassWide>().Sprites;
}

size_t ItemPicturesLibrary::SpriteCount(platform::Runtime& runtime) {
    const auto& published = runtime.PerRun<ClassWide>().Sprites;
    return published ? published->size() : 0;
}

const platform::Sprite* ItemPicturesLibrary::SpriteAt(platform::Runtime& runtime, size_t index) {
    const auto& published = runtime.PerRun<ClassWide>().Sprites;
    // With three pictures published, index 2 is the last and 3 gives null.
    if (!published || index >= published->size()) {
        return nullptr;
    }
    return (*published)[index];
}

void ItemPicturesLibrary::OnFirstFrame() {
    // The same array, not a copy: a later library's first frame replaces it.
    GetRuntime().PerRun<ClassWide>().Sprites = sprites_.Share();
}
