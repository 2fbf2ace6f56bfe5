#pragma once

#include <string>

#include "platform/objects/color.h"
#include "platform/objects/component.h"

namespace platform {

// Text drawn in the UI, in its rectangle (or its nearest ancestor's). Text that fits is drawn at full size
// as written; text that does not is fitted by the renderer (see TextFitter), so no label needs tuning by
// hand.
class TextLabel final : public Component {
    PIMO_COMPONENT(TextLabel)
    static void Declare(Declaration<TextLabel>& declaration) {
        declaration.Field("text", &TextLabel::text_)
            .Means(
                "what the label shows; text too large for its rectangle shrinks to fit, or breaks into lines "
                "at "
                "spaces and shrinks, never drawn outside it");
        declaration.Field("color", &TextLabel::color_).Means("colour of the letters");
        declaration.Operation<&TextLabel::SetText>("SetText").Means("show this text");
    }

    // What the label shows, as UTF-8.
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Colour of the letters.
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

private:
    std::string text_;
    Color color_ = Color::White();
};

}  // namespace platform
