#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What a picture may cost, read from its header before any decode, so that a small file that claims a
// huge size is refused before it takes the device's memory. The demo's largest picture is 288 x 500.
inline constexpr int32_t kMaxPictureSide = 8192;
inline constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;  // 64 MiB once decoded to RGBA
// A picture file bigger than this is a mistake (or hostile), not art for a children's game.
inline constexpr size_t kMaxPictureFileBytes = size_t{64} << 20;

// A picture decoded to 8-bit RGBA, rows tightly packed, top row first.
struct DecodedPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

struct PictureSize {
    int64_t width = 0;
    int64_t height = 0;
};

// The size a PNG's header gives (its signature, then the IHDR chunk); false with the reason when the bytes
// do not start as a PNG does, or a chunk claims more than the file holds. Only PNG pictures are read:
// their size can be known before decoding.
bool ReadPngSize(const uint8_t* bytes, size_t size, PictureSize& picture, std::string& error);

// Empty when a picture of this size may be decoded, else why not.
std::string PictureSizeRefusal(PictureSize size);

// Decodes a PNG held in memory to RGBA within the limits above, through SDL2_image; false with the reason.
// Desktop only: the browser build has the browser decode each picture as the page loads, and ReadPicture
// reads that back.
bool DecodePicture(const uint8_t* bytes, size_t size, DecodedPicture& picture, std::string& error);

// In the browser build only: reads back the browser's decode of a picture file (within the same limits);
// false with the reason. The desktop reads a game's files through its folder (see GameFolder) and decodes
// the bytes.
bool ReadPicture(const std::string& file, DecodedPicture& picture, std::string& error);

}  // namespace platform
