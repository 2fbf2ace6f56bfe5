#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Where the text atlas gets its letters: a TrueType font through SDL2_ttf on the desktop, the browser's
// own text drawing in the web build.
class GlyphSource {
public:
    GlyphSource();
    ~GlyphSource();
    GlyphSource(const GlyphSource&) = delete;
    GlyphSource& operator=(const GlyphSource&) = delete;

    // Opens the font at `pixels` high (an empty name: the device's own face); false with a warning for the
    // log saying why (labels show as boxes).
    bool Open(const std::string& fontFile, int32_t pixels, std::string& warning);
    bool IsOpen() const;
    // Distance between two lines' tops, at least 1.
    int32_t LineSkip() const;
    // The letter white on transparent, rows top first, as tall as a line; false when the font lacks it.
    bool Render(char32_t codePoint, std::vector<uint8_t>& rgba, int32_t& width, int32_t& height,
                int32_t& advance);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
