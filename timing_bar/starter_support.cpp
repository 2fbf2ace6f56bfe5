/*
 * Looks up a published picture for a starter's reward and falls back to null with a warning, so a
 * missing picture does not stop the start.
 */
#include "timing_bar/starter_support.h"

#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/text/text_format.h"
#include "timing_bar/item_pictures_library.h"

namespace starter_support {

const platform::Sprite* ItemPicture(const platform::Script& starter, size_t index,
                                    std::string_view itemName) {
    platform::Runtime& runtime = starter.GetRuntime();
    // Valid indices run from 0 to the count minus one: index 4 needs at least five published
    // pictures.
    if (index < ItemPicturesLibrary::SpriteCount(runtime)) {
        return ItemPicturesLibrary::SpriteAt(runtime, index);
    }
    runtime.GetLog().Warning(platform::FormatText(
        "{0} on \"{1}\": ItemPicturesLibrary has published no picture at index {2}; \"{3}\" shows none",
        starter.Type().TypeName(), starter.Object().Name(), index, itemName));
    return nullptr;
}

}  // namespace starter_support
