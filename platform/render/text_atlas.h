#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/gpu_device.h"

namespace platform {

class GlyphSource;
class Log;

// A glyph's place on the atlas and in a line of text, in the atlas font's pixels.
struct PlacedGlyph {
    float x = 0.0f;  // left edge from the line's start
    float y = 0.0f;  // top edge below the text's top
    float width = 0.0f;
    float height = 0.0f;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;  // atlas texture coordinates, top-left to bottom-right
};

// A label's text laid out once: its glyphs and the size of the whole block.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    float width = 0.0f;
    float height = 0.0f;
};

// Text from a TrueType font: every glyph drawn once into one atlas texture, so a whole screen of labels is
// one texture to the batch. Code points the font lacks show as a box, as do malformed bytes.
class TextAtlas {
public:
    static constexpr int32_t kAtlasSide = 1024;
    static constexpr int32_t kFontPixels = 48;

    // An atlas with no font (missing or broken file) lays every text out as boxes; the log says why once.
    TextAtlas(GpuDevice& device, Log& log, const std::filesystem::path& fontFile);
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    TextureId Texture() const { return texture_; }
    bool HasFont() const;
    float LineHeight() const { return static_cast<float>(lineHeight_); }

    // Lines split at "\n"; each line's glyphs from its left, lines centred on the widest. With `wrapWidth`
    // above 0, a line that would run past it also breaks at its last space before (the space is not drawn);
    // a word longer than that stays whole on its own line.
    void Layout(std::string_view text, TextLayout& layout, float wrapWidth = 0.0f);

private:
    struct Glyph {
        float width = 0.0f, height = 0.0f, advance = 0.0f;
        float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
    };
    const Glyph& GlyphOf(char32_t codePoint);
    bool Place(const uint8_t* rgba, int32_t width, int32_t height, Glyph& glyph);
    void MakeBox();

    GpuDevice& device_;
    Log& log_;
    std::unique_ptr<GlyphSource> font_;
    TextureId texture_;
    int32_t lineHeight_ = kFontPixels;
    int32_t shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    bool fullTold_ = false;
    std::vector<uint8_t> glyphPixels_;  // scratch for one letter at a time
    std::vector<size_t> lineStarts_;    // scratch for a layout: each line's first glyph
    std::vector<float> lineWidths_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Glyph box_;
};

}  // namespace platform
