#pragma once

#include <algorithm>

#include "platform/objects/color.h"
#include "platform/objects/component.h"
#include "platform/runtime/assets.h"

namespace platform {

// A picture drawn in the UI: a sprite tinted by a colour, of which a fraction is shown.
class UiImage final : public Component {
    PIMO_COMPONENT(UiImage)
    static void Declare(Declaration<UiImage>& declaration) {
        declaration.Field("sprite", &UiImage::sprite_)
            .Means("the picture shown; none shows a plain rectangle of the colour");
        declaration.Field("color", &UiImage::color_).Means("tint multiplied into the picture");
        declaration.Field("fillAmount", &UiImage::fillAmount_)
            .Range(0.0f, 1.0f)
            .Means("how much of the picture shows, 0 (none) to 1 (all)");
        declaration.Field("materialColor", &UiImage::materialColor_)
            .Means("a second tint, multiplied in after color");
        declaration.Field("pointerTarget", &UiImage::pointerTarget_)
            .Means(
                "whether the image catches taps so they do not reach what lies beneath; off for a "
                "decoration");
        declaration.Operation<&UiImage::SetFillAmount>("SetFillAmount")
            .Means("show this share of the picture, 0 to 1");
    }

    // The picture shown; null shows a plain rectangle of the colour.
    const Sprite* GetSprite() const { return sprite_; }
    void SetSprite(const Sprite* sprite) { sprite_ = sprite; }
    // Tint multiplied into the picture.
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // Fraction of the picture shown, 0 (none) to 1 (all). A value written into the declared field from
    // outside the range is brought within it when read.
    float FillAmount() const { return std::clamp(fillAmount_, 0.0f, 1.0f); }
    void SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }
    // Colour of the image's material, multiplied in after the tint.
    Color MaterialColor() const { return materialColor_; }
    void SetMaterialColor(Color color) { materialColor_ = color; }

    // Whether the image stops pointer presses from reaching what lies beneath (a panel, a background);
    // off for a decoration that must not swallow taps, such as a focus marker drawn over a button.
    bool IsPointerTarget() const { return pointerTarget_; }
    void SetPointerTarget(bool target) { pointerTarget_ = target; }

private:
    // Hands the UI's side of the pointer to the run (see UiPointerRouter::Of).
    void OnAttached() override;
    const Sprite* sprite_ = nullptr;
    Color color_ = Color::White();
    float fillAmount_ = 1.0f;
    Color materialColor_ = Color::White();
    bool pointerTarget_ = true;
};

}  // namespace platform
