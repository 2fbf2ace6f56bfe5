#pragma once

#include <string>

#include "platform/runtime/assets.h"
#include "platform/scripts/declaration.h"
#include "platform/scripts/script.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_image.h"
#include "timing_bar/required_reference.h"

// One row of the won-items display, on the row template that the minigame copies once per won reward.
class SliderMinigameWonItemDisplay : public platform::Script {
    PIMO_COMPONENT(SliderMinigameWonItemDisplay)
    static void Declare(platform::Declaration<SliderMinigameWonItemDisplay>& declaration) {
        declaration.Field("image", &SliderMinigameWonItemDisplay::image)
            .Means("shows the won item's picture");
        declaration.Field("amountText", &SliderMinigameWonItemDisplay::amountText)
            .Means("shows how many were won, followed by \"x\"");
        declaration.Field("nameText", &SliderMinigameWonItemDisplay::nameText)
            .Means("shows the won item's name");
    }

    // `amount` is already decimal text; the row shows it followed directly by "x". A part the template
    // lacks is skipped (and reported once), the others are still filled.
    void Set(const platform::Sprite* sprite, const std::string& amount, const std::string& name);

    platform::Ref<platform::UiImage> image;
    platform::Ref<platform::TextLabel> amountText;
    platform::Ref<platform::TextLabel> nameText;

private:
    RequiredReferences required_;
};
