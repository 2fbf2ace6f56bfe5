// The picture decoder: any bytes give a picture within the game's limits, every pixel of it there, or a
// reason; a header that claims a huge picture is refused before anything is allocated for it (the
// fuzzer's memory limit catches one that is not). Each input is also decoded with its chunks' checksums
// made right, so that what a mutation changes inside a chunk reaches the decoder past the checksum test.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/render/picture_file.h"
#include "platform/text/text_format.h"

namespace {

uint32_t BigEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]};
}

// The bytes with every whole chunk's checksum (after the 8-byte signature) set to match its type and data.
std::vector<uint8_t> WithChecksumsMade(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const uint32_t length = BigEndian32(&bytes[at]);
        if (length > bytes.size() - at - 12) {
            break;
        }
        const auto crc = static_cast<uint32_t>(crc32(0, &bytes[at + 4], length + 4));
        for (int index = 0; index < 4; ++index) {
            bytes[at + 8 + length + static_cast<size_t>(index)] =
                static_cast<uint8_t>(crc >> (24 - 8 * index));
        }
        at += 12 + length;
    }
    return bytes;
}

void DecodeAndCheck(const uint8_t* data, size_t size) {
    using namespace pimo::fuzz;
    platform::DecodedPicture picture;
    std::string error;
    if (!platform::DecodePicture(data, size, picture, error)) {
        Require(!error.empty(), "a refused picture has a reason");
        Require(platform::IsValidUtf8(error), "the reason is text");
        return;
    }
    Require(platform::PictureSizeRefusal({picture.width, picture.height}).empty(),
            "a decoded picture is within the limits");
    Require(
        picture.rgba.size() == static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4,
        "a decoded picture holds all of its pixels");
    // Read every byte, so that the sanitizer sees any that is not there.
    uint32_t sum = 0;
    for (const uint8_t byte : picture.rgba) {
        sum += byte;
    }
    static volatile uint32_t kept;
    kept = kept + sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodeAndCheck(data, size);
    const std::vector<uint8_t> mended = WithChecksumsMade(data, size);
    DecodeAndCheck(mended.data(), mended.size());
    return 0;
}
