#include "platform/render/text_fit.h"

#include <algorithm>

namespace platform {

namespace {

// A rounding error's worth: a text exactly as wide as its box still fits it.
constexpr float kTolerance = 0.5f;
constexpr int kSearchSteps = 12;

// The largest scale, at most 1, at which the layout's ink fits the inner box.
float ScaleToFit(const TextLayout& layout, Vector2 inner) {
    const InkBounds ink = InkOf(layout);
    float scale = 1.0f;
    if (ink.Width() > 0.0f) {
        scale = std::min(scale, inner.x / ink.Width());
    }
    if (ink.Height() > 0.0f) {
        scale = std::min(scale, inner.y / ink.Height());
    }
    return std::max(scale, 0.0f);
}

}  // namespace

InkBounds InkOf(const TextLayout& layout) {
    if (layout.glyphs.empty()) {
        return {};
    }
    InkBounds ink{layout.glyphs.front().x, layout.glyphs.front().y, layout.glyphs.front().x,
                  layout.glyphs.front().y};
    for (const PlacedGlyph& glyph : layout.glyphs) {
        ink.left = std::min(ink.left, glyph.x);
        ink.top = std::min(ink.top, glyph.y);
        ink.right = std::max(ink.right, glyph.x + glyph.width);
        ink.bottom = std::max(ink.bottom, glyph.y + glyph.height);
    }
    return ink;
}

bool TextFitter::FitsAsWritten(const TextLayout& layout, const InkBounds& ink, float scale, Vector2 box) {
    // Drawn as ever: the block of advances centred on the box's centre.
    const float left = -layout.width * scale * 0.5f;
    const float top = -layout.height * scale * 0.5f;  // y down here
    const float halfWidth = box.x * 0.5f + kTolerance;
    const float halfHeight = box.y * 0.5f + kTolerance;
    return left + ink.left * scale >= -halfWidth && left + ink.right * scale <= halfWidth &&
           top + ink.top * scale >= -halfHeight && top + ink.bottom * scale <= halfHeight;
}

float TextFitter::Fit(TextAtlas& atlas, std::string_view text, Vector2 box, TextLayout& fitted) {
    const float margin = std::min(kSideMargin * box.y, kMaxSideMargin * box.x);
    const Vector2 inner{std::max(box.x - 2.0f * margin, 0.0f), std::max(box.y, 0.0f)};
    atlas.Layout(text, fitted);
    const float lineScale = ScaleToFit(fitted, inner);
    if (lineScale >= kKeepLineScale || text.find(' ') == std::string_view::npos) {
        return lineScale;
    }
    // Broken into lines at the width the box gives at a trial scale, the text fits at that scale or it does
    // not; the largest scale that fits is searched between the single line's and full size.
    float low = lineScale;
    float high = 1.0f;
    for (int step = 0; step < kSearchSteps; ++step) {
        const float trial = 0.5f * (low + high);
        atlas.Layout(text, fitted, inner.x / trial);
        (ScaleToFit(fitted, inner) >= trial ? low : high) = trial;
    }
    atlas.Layout(text, fitted, inner.x / low);
    const float wrappedScale = ScaleToFit(fitted, inner);
    if (wrappedScale > lineScale) {
        return wrappedScale;
    }
    atlas.Layout(text, fitted);
    return lineScale;
}

}  // namespace platform
