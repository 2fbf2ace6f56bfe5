/*
 * Writes one won reward's picture, count and name into a row that ShowWonItems has just
 * instantiated.
 */
#include "timing_bar/slider_minigame_won_item_display.h"

void SliderMinigameWonItemDisplay::Set(const platform::Sprite* sprite, const std::string& amount,
                                       const std::string& name) {
    if (platform::UiImage* picture = required_.Get(*this, image, "image")) {
        // The sprite is null when ItemPicture found none for the starter.
        picture->SetSprite(sprite);
    }
    if (platform::TextLabel* label = required_.Get(*this, amountText, "amountText")) {
        label->SetText(amount + "x");
    }
    if (platform::TextLabel* label = required_.Get(*this, nameText, "nameText")) {
        label->SetText(name);
    }
}
