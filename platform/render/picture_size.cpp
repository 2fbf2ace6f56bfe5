#include <algorithm>
#include <array>
#include <string_view>

#include "platform/render/picture_file.h"

namespace platform {

namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, the first chunk's length and type, then the width and height.
constexpr size_t kPngSizeEnd = 24;
constexpr uint32_t kIhdrLength = 13;
constexpr size_t kChunkOverhead = 12;  // a chunk's length, type and checksum around its data

uint32_t BigEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]};
}

}  // namespace

bool ReadPngSize(const uint8_t* bytes, size_t size, PictureSize& picture, std::string& error) {
    if (size < kPngSignature.size() || !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes)) {
        error = "it is not a PNG picture (pictures must be PNG files)";
        return false;
    }
    if (size < kPngSizeEnd) {
        error = "its PNG header is cut short";
        return false;
    }
    const uint8_t* chunk = bytes + kPngSignature.size();
    if (BigEndian32(chunk) != kIhdrLength ||
        std::string_view(reinterpret_cast<const char*>(chunk + 4), 4) != "IHDR") {
        error = "its PNG header is damaged (it does not start with the IHDR chunk)";
        return false;
    }
    picture.width = BigEndian32(chunk + 8);
    picture.height = BigEndian32(chunk + 12);
    // The decoder reads a chunk for as long as it claims to be, short reads and all: a 364-byte file whose
    // data chunk claims 2 GiB kept it checksumming nothing for minutes. Every chunk up to the end must fit.
    size_t at = kPngSignature.size();
    while (at + kChunkOverhead <= size) {
        const uint64_t length = BigEndian32(bytes + at);
        if (length > size - at - kChunkOverhead) {
            error = "its PNG data does not decode: a chunk runs past the end of the file";
            return false;
        }
        if (std::string_view(reinterpret_cast<const char*>(bytes + at + 4), 4) == "IEND") {
            break;
        }
        at += kChunkOverhead + length;
    }
    return true;
}

std::string PictureSizeRefusal(PictureSize size) {
    const std::string given = std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels";
    if (size.width <= 0 || size.height <= 0) {
        return "it claims " + given + ", which is no picture";
    }
    if (size.width > kMaxPictureSide || size.height > kMaxPictureSide) {
        return "it is " + given + ", more than the " + std::to_string(kMaxPictureSide) +
               " pixels a side a picture may have";
    }
    if (size.width * size.height > kMaxPicturePixels) {
        return "it is " + given + ", more than the " + std::to_string(kMaxPicturePixels) +
               " pixels in all a picture may have";
    }
    return {};
}

}  // namespace platform
