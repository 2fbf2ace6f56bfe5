#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A picture decoded to 8-bit RGBA, rows tightly packed, top row first.
struct DecodedPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes a PNG (or another format the platform reads) through SDL2_image on the desktop and the
// browser's decoder in the web build; false with the reason.
bool ReadPicture(const std::string& file, DecodedPicture& picture, std::string& error);

}  // namespace platform
