/*
 * Packs letter pictures into one texture and turns strings into quads that point into it. The
 * constructor uploads a blank atlas, opens the font for its line height, then draws the fallback
 * box from that height, so those steps must keep their order. Layout walks a string and asks
 * GlyphOf for each letter; GlyphOf answers from its cache, or renders the letter and has Place put
 * it on the atlas. Glyphs stay for the atlas's lifetime, so space is used up and never reclaimed.
 */
#include "platform/render/text_atlas.h"

#include <algorithm>
#include <vector>

#include "platform/render/glyph_source.h"
#include "platform/render/utf8.h"
#include "platform/text/log.h"

namespace platform {

namespace {
constexpr int32_t kPadding = 1;  // between glyphs on the atlas, so smooth sampling never bleeds
}  // namespace

TextAtlas::TextAtlas(GpuDevice& device, Log& log, const std::filesystem::path& fontFile)
    : device_(device), log_(log) {
    // Place writes a glyph's own pixels and nothing around them, so the padding stays as
    // transparent as it is cleared here.
    const std::vector<uint8_t> clear(static_cast<size_t>(kAtlasSide * kAtlasSide * 4), 0);
    texture_ = device_.CreateTexture(kAtlasSide, kAtlasSide, PixelFormat::Rgba8, TextureFilter::Linear,
                                     clear.data());

    font_ = std::make_unique<GlyphSource>();
    std::string warning;
    if (font_->Open(fontFile.generic_string(), kFontPixels, warning)) {
        lineHeight_ = font_->LineSkip();
    } else {
        // Without a font lineHeight_ keeps its default of kFontPixels, so the box and the line
        // spacing still have a usable size.
        log_.Warning(std::move(warning));
    }
    MakeBox();
}

TextAtlas::~TextAtlas() {
    device_.DeleteTexture(texture_);
}

bool TextAtlas::HasFont() const {
    return font_->IsOpen();
}

void TextAtlas::MakeBox() {
    // A hollow box a little narrower than a line is high: what a glyph the font lacks shows as.
    const int32_t height = std::max(8, lineHeight_ * 3 / 4);
    const int32_t width = height * 3 / 5;
    // For a line height of 48 this gives a box 36 high and 21 wide with a stroke of 2, and an
    // advance of 25.
    const int32_t stroke = std::max(2, height / 14);
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const bool edge = x < stroke || y < stroke || x >= width - stroke || y >= height - stroke;
            uint8_t* pixel = &pixels[static_cast<size_t>((y * width + x) * 4)];
            // The hollow inside is white too, with zero alpha, so linear sampling along the stroke
            // does not blend in a dark fringe.
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = edge ? 255 : 0;
        }
    }
    Place(pixels.data(), width, height, box_);
    box_.advance = static_cast<float>(width + stroke * 2);
    // The box stands on the baseline region of the line, as a capital letter would.
    box_.height = static_cast<float>(height);
}

// Fills the atlas in shelves, left to right and then downwards. Both false returns come before
// `glyph` is written, and the advance is left for the caller to set.
bool TextAtlas::Place(const uint8_t* rgba, int32_t width, int32_t height, Glyph& glyph) {
    if (width + 2 * kPadding > kAtlasSide || height + 2 * kPadding > kAtlasSide) {
        return false;
    }
    // With shelfX_ at 1000 a glyph 30 wide would need 1031 of 1024 pixels, so a new shelf starts
    // below the tallest glyph of this one.
    if (shelfX_ + width + kPadding > kAtlasSide) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = kPadding;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > kAtlasSide) {
        return false;
    }
    device_.WriteTexture(texture_, shelfX_, shelfY_, width, height, rgba);
    const auto side = static_cast<float>(kAtlasSide);
    glyph.width = static_cast<float>(width);
    glyph.height = static_cast<float>(height);
    glyph.u0 = static_cast<float>(shelfX_) / side;
    glyph.v0 = static_cast<float>(shelfY_) / side;
    glyph.u1 = static_cast<float>(shelfX_ + width) / side;
    glyph.v1 = static_cast<float>(shelfY_ + height) / side;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

const TextAtlas::Glyph& TextAtlas::GlyphOf(char32_t codePoint) {
    if (auto found = glyphs_.find(codePoint); found != glyphs_.end()) {
        return found->second;
    }
    // Starting from the box means that a letter which cannot be rendered or placed is cached as
    // the box and not tried again.
    Glyph glyph = box_;
    int32_t width = 0;
    int32_t height = 0;
    int32_t advance = 0;
    // U+FFFD skips the font, so malformed bytes show as the box even when the font has a picture
    // for that character.
    if (codePoint != kReplacementCharacter &&
        font_->Render(codePoint, glyphPixels_, width, height, advance)) {
        Glyph placed;
        if (Place(glyphPixels_.data(), width, height, placed)) {
            placed.advance = static_cast<float>(advance);
            glyph = placed;
        } else if (!fullTold_) {
            fullTold_ = true;
            log_.Warning("[Renderer] the text atlas is full; further new letters show as boxes");
        }
    }
    return glyphs_.emplace(codePoint, glyph).first->second;
}

// The line scratch vectors are members, reused by each call, so one atlas can lay out one text at
// a time.
void TextAtlas::Layout(std::string_view text, TextLayout& layout, float wrapWidth) {
    layout.glyphs.clear();
    layout.width = 0.0f;
    lineStarts_.clear();
    lineWidths_.clear();
    const auto lineHeight = static_cast<float>(lineHeight_);
    float penX = 0.0f;
    float penY = 0.0f;
    // The last space of the line, where it may break: its glyph and the pen before it.
    constexpr size_t kNoBreak = static_cast<size_t>(-1);
    size_t breakAt = kNoBreak;
    float widthBeforeBreak = 0.0f;
    // Forgetting the break here keeps a later overflow from breaking at a space on a line already
    // finished.
    const auto endLine = [&](float lineWidth) {
        lineWidths_.push_back(lineWidth);
        layout.width = std::max(layout.width, lineWidth);
        penY += lineHeight;
        breakAt = kNoBreak;
    };
    lineStarts_.push_back(0);
    size_t at = 0;
    while (at < text.size()) {
        const char32_t codePoint = NextCodePoint(text, at);
        if (codePoint == U'\n') {
            endLine(penX);
            penX = 0.0f;
            lineStarts_.push_back(layout.glyphs.size());
            continue;
        }
        // Dropped without a glyph, so "\r\n" ends a line once.
        if (codePoint == U'\r') {
            continue;
        }
        if (codePoint == U' ') {
            // The space's glyph is pushed further down, so the current count is the index it will
            // get.
            breakAt = layout.glyphs.size();
            widthBeforeBreak = penX;
        }
        const Glyph& glyph = GlyphOf(codePoint);
        // GlyphOf returns a cached copy of the box with its own address, so the box is recognised
        // by its corner on the atlas, which no other placed glyph shares.
        const bool isBox = &glyph == &box_ || (glyph.u0 == box_.u0 && glyph.v0 == box_.v0);
        // Glyph pictures are whole cells of the line: top at the line's top. The box sits where capitals do.
        const float top = isBox ? penY + (lineHeight - glyph.height) * 0.5f : penY;
        layout.glyphs.push_back(
            {penX, top, glyph.width, glyph.height, glyph.u0, glyph.v0, glyph.u1, glyph.v1});
        penX += glyph.advance;
        // A space never triggers the break itself, so trailing spaces may run past the width.
        if (wrapWidth > 0.0f && codePoint != U' ' && penX > wrapWidth && breakAt != kNoBreak &&
            breakAt + 1 < layout.glyphs.size()) {
            // The words after the line's last space go down to a new line; the space itself is dropped.
            const size_t newLine = breakAt;
            // Say the wrap width is 100, the space starts at 60 and the next word at 70, and the
            // pen has reached 105. The finished line is 60 wide, the word moves left by 70 and the
            // pen goes on from 35.
            const float shift = layout.glyphs[newLine + 1].x;
            // Erasing the space makes newLine the index of the next word's first glyph, which the
            // shifting loop and lineStarts_ below rely on.
            layout.glyphs.erase(layout.glyphs.begin() + static_cast<ptrdiff_t>(newLine));
            endLine(widthBeforeBreak);
            for (size_t index = newLine; index < layout.glyphs.size(); ++index) {
                layout.glyphs[index].x -= shift;
                layout.glyphs[index].y += lineHeight;
            }
            penX -= shift;
            lineStarts_.push_back(newLine);
        }
    }
    // The last line has no newline to close it. Empty text therefore still measures one line high.
    endLine(penX);
    layout.height = penY;
    // Each line centred under the widest.
    lineStarts_.push_back(layout.glyphs.size());
    for (size_t line = 0; line + 1 < lineStarts_.size() && line < lineWidths_.size(); ++line) {
        const float shift = (layout.width - lineWidths_[line]) * 0.5f;
        for (size_t index = lineStarts_[line]; index < lineStarts_[line + 1]; ++index) {
            layout.glyphs[index].x += shift;
        }
    }
}

}  // namespace platform
