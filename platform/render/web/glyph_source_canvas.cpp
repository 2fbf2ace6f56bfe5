// Letters in the browser build, drawn by the browser's own text renderer on a small 2D canvas: the page
// has loaded the game's font file as the face "PimoFont" before the game starts, and the browser's sans
// serif stands in if it could not. It reads no font file and lays out no text: one letter at a time.
#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/render/glyph_source.h"

namespace platform {

namespace {

// clang-format off: the JavaScript below is not C++, and formatting it as such breaks its operators

EM_JS(int, pimo_glyphs_open, (int pixels), {
    var canvas = document.createElement("canvas");
    var context = canvas.getContext("2d", {willReadFrequently : true});
    if (!context) {
        return 0;
    }
    var font = pixels + "px PimoFont, sans-serif";
    context.font = font;
    var metrics = context.measureText("Mg");
    var ascent = Math.ceil(metrics.fontBoundingBoxAscent || pixels * 0.93);
    var descent = Math.ceil(metrics.fontBoundingBoxDescent || pixels * 0.24);
    Module.pimoGlyphs =
        {canvas : canvas, context : context, font : font, ascent : ascent, line : ascent + descent};
    return Math.max(1, ascent + descent);
});

// Draws one letter into the canvas; gives its advance, or -1 when the browser has nothing to draw.
EM_JS(int, pimo_glyph_draw, (int codePoint, int* width), {
    var glyphs = Module.pimoGlyphs;
    var text = String.fromCodePoint(codePoint);
    var context = glyphs.context;
    context.font = glyphs.font;
    var metrics = context.measureText(text);
    if (!(metrics.width > 0)) {
        return -1;
    }
    var cell = Math.max(1, Math.ceil(Math.max(metrics.width, metrics.actualBoundingBoxRight || 0)));
    if (glyphs.canvas.width < cell || glyphs.canvas.height != glyphs.line) {
        glyphs.canvas.width = Math.max(cell, glyphs.canvas.width);
        glyphs.canvas.height = glyphs.line;
    }
    context.font = glyphs.font;  // resizing a canvas resets its state
    context.clearRect(0, 0, glyphs.canvas.width, glyphs.canvas.height);
    context.fillStyle = "#ffffff";
    context.textBaseline = "alphabetic";
    context.fillText(text, 0, glyphs.ascent);
    HEAP32[width >> 2] = cell;
    return Math.round(metrics.width);
});

EM_JS(void, pimo_glyph_pixels, (int width, unsigned char* rgba), {
    var glyphs = Module.pimoGlyphs;
    HEAPU8.set(glyphs.context.getImageData(0, 0, width, glyphs.line).data, rgba);
});

// clang-format on

}  // namespace

struct GlyphSource::Impl {
    bool open = false;
    int32_t lineSkip = 1;
};

GlyphSource::GlyphSource() : impl_(std::make_unique<Impl>()) {}

GlyphSource::~GlyphSource() = default;

bool GlyphSource::Open(const std::string& fontFile, int32_t pixels, std::string& warning) {
    (void)fontFile;  // the page loaded it as a web font
    const int lineSkip = pimo_glyphs_open(pixels);
    if (lineSkip <= 0) {
        warning = "[Renderer] text cannot be drawn (this browser gives no 2D canvas); labels show as boxes";
        return false;
    }
    impl_->open = true;
    impl_->lineSkip = lineSkip;
    return true;
}

bool GlyphSource::IsOpen() const {
    return impl_->open;
}

int32_t GlyphSource::LineSkip() const {
    return impl_->lineSkip;
}

bool GlyphSource::Render(char32_t codePoint, std::vector<uint8_t>& rgba, int32_t& width, int32_t& height,
                         int32_t& advance) {
    if (!impl_->open || codePoint < 0x20) {
        return false;
    }
    int cell = 0;
    const int drawn = pimo_glyph_draw(static_cast<int>(codePoint), &cell);
    if (drawn < 0) {
        return false;
    }
    width = cell;
    height = impl_->lineSkip;
    advance = drawn;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    pimo_glyph_pixels(width, rgba.data());
    return true;
}

}  // namespace platform
