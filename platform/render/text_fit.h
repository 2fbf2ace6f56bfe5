#pragma once

#include <string_view>

#include "platform/objects/vector.h"
#include "platform/render/text_atlas.h"

namespace platform {

// Where a layout's letters draw, in the atlas font's pixels from the block's top-left, y down: the union
// of the glyph cells, which hold every bit of ink.
struct InkBounds {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
};
InkBounds InkOf(const TextLayout& layout);

// Text that does not fit its box as written is made to fit, never by hand per label: a line that is too
// long shrinks, but rather than shrink below kKeepLineScale of its size it breaks at spaces into the
// fewest lines that let it be drawn largest, and those shrink as far as they must. It is fitted into the
// box less a small margin at the left and the right, so it never runs into a rounded button's ends.
// Text that fits as written is left alone (see FitsAsWritten).
class TextFitter {
public:
    static constexpr float kKeepLineScale = 0.7f;
    // Each side's margin: this much of the box's height, but at most kMaxSideMargin of its width.
    static constexpr float kSideMargin = 0.25f;
    static constexpr float kMaxSideMargin = 0.1f;

    // Whether the layout, drawn at `scale` centred on the box as it always was, keeps its ink (`ink`, the
    // layout's InkOf) inside a box of `box` (width, height) in the same units.
    static bool FitsAsWritten(const TextLayout& layout, const InkBounds& ink, float scale, Vector2 box);

    // Lays `text` out to fit `box` (in font pixels at scale 1) into `fitted`, and gives the scale to draw
    // it at, at most 1. Centre the fitted layout's ink on the box.
    static float Fit(TextAtlas& atlas, std::string_view text, Vector2 box, TextLayout& fitted);
};

}  // namespace platform
