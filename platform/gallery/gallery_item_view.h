#pragma once

#include <string>

#include "platform/objects/entity.h"
#include "platform/scripts/script.h"
#include "platform/ui/text_label.h"

namespace platform {

class GalleryManager;

// One item of a level gallery. Its manager numbers it and lays it out; a gallery kind may extend it (an
// item that titles itself).
class GalleryItemView : public Script {
    PIMO_COMPONENT(GalleryItemView)
    static void Declare(Declaration<GalleryItemView>& declaration);

    float index = 0.0f;
    Ref<TextLabel> textLabel;
    std::string levelName;

    // The item's click: the button or pointer hook on the item calls it; it goes to the manager, which
    // tells whether this is the centred item. An item no manager has taken up ignores it.
    void Click();

    GalleryManager* Manager() const;

private:
    friend class GalleryManager;
    Ref<GalleryManager> manager_;
};

}  // namespace platform
