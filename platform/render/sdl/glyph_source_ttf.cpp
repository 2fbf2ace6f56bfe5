// Desktop letters: a TrueType font through SDL2_ttf for the text atlas. It lays out no text and keeps no
// atlas; it only draws one letter at a time.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/files/whole_file.h"
#include "platform/render/glyph_source.h"
#include "platform/render/sdl/default_font.h"

namespace platform {

namespace {
// Far beyond any font a game ships with, even one with every script.
constexpr size_t kMaxFontBytes = 64u << 20;
}  // namespace

struct GlyphSource::Impl {
    bool ttfStarted = false;
    std::string bytes;  // the font reads its glyphs from these for as long as it is open
    TTF_Font* font = nullptr;
    int32_t lineSkip = 1;
};

GlyphSource::GlyphSource() : impl_(std::make_unique<Impl>()) {}

GlyphSource::~GlyphSource() {
    // The font has to be closed while SDL_ttf is still running.
    if (impl_->font != nullptr) {
        TTF_CloseFont(impl_->font);
    }
    // TTF_Init counts its callers, so every source that initialised it quits it once.
    if (impl_->ttfStarted) {
        TTF_Quit();
    }
}

bool GlyphSource::Open(const std::string& givenFile, int32_t pixels, std::string& warning) {
    const std::string fontFile = givenFile.empty() ? kDefaultFontFile : givenFile;
    impl_->ttfStarted = TTF_Init() == 0;
    if (!impl_->ttfStarted) {
        warning =
            std::string("[Renderer] text cannot be drawn (") + TTF_GetError() + "); labels show as boxes";
        return false;
    }
    // Read whole, as every file is, before the font library sees it: only a regular file, never waiting.
    std::string problem;
    const ReadOutcome read = ReadWholeFile(fontFile, kMaxFontBytes, impl_->bytes, problem);
    if (read != ReadOutcome::Read) {
        warning = "[Renderer] the font " + fontFile + " " +
                  (read == ReadOutcome::Missing ? std::string("is not there") : problem) +
                  "; labels show as boxes";
        return false;
    }
    SDL_RWops* source = SDL_RWFromConstMem(impl_->bytes.data(), static_cast<int>(impl_->bytes.size()));
    impl_->font = source == nullptr ? nullptr : TTF_OpenFontRW(source, 1, pixels);
    if (impl_->font == nullptr) {
        warning = "[Renderer] the font " + fontFile + " could not be opened (" + TTF_GetError() +
                  "); labels show as boxes";
        return false;
    }
    impl_->lineSkip = std::max(1, TTF_FontLineSkip(impl_->font));
    return true;
}

bool GlyphSource::IsOpen() const {
    return impl_->font != nullptr;
}

int32_t GlyphSource::LineSkip() const {
    return impl_->lineSkip;
}

// The outputs are written only on success; a missing font, a glyph the font lacks or a failed
// surface leaves them as they were.
bool GlyphSource::Render(char32_t codePoint, std::vector<uint8_t>& rgba, int32_t& width, int32_t& height,
                         int32_t& advance) {
    const auto ttfCodePoint = static_cast<Uint32>(codePoint);
    if (impl_->font == nullptr || TTF_GlyphIsProvided32(impl_->font, ttfCodePoint) == 0) {
        return false;
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0, glyphAdvance = 0;
    TTF_GlyphMetrics32(impl_->font, ttfCodePoint, &minX, &maxX, &minY, &maxY, &glyphAdvance);
    // Blended rendering puts the coverage in alpha, and white leaves the colour to the vertex tint
    // the sprite shader multiplies in.
    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(impl_->font, ttfCodePoint, SDL_Color{255, 255, 255, 255});
    SDL_Surface* converted =
        rendered != nullptr ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    const bool ok = converted != nullptr;
    if (ok) {
        width = converted->w;
        height = converted->h;
        advance = glyphAdvance;
        rgba.resize(static_cast<size_t>(converted->w * converted->h * 4));
        // Copied row by row because a surface's pitch may be larger than its width times 4.
        for (int32_t row = 0; row < converted->h; ++row) {
            const auto* source =
                static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(row * converted->pitch);
            std::copy(source, source + converted->w * 4,
                      rgba.begin() + static_cast<ptrdiff_t>(row * converted->w * 4));
        }
    }
    // SDL_FreeSurface ignores null, so these calls serve the failed paths too.
    SDL_FreeSurface(converted);
    SDL_FreeSurface(rendered);
    return ok;
}

}  // namespace platform
