// The picture decoder: any bytes give a picture within the game's limits, every pixel of it there, or a
// reason; a header that claims a huge picture is refused before anything is allocated for it (the
// fuzzer's memory limit catches one that is not).

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/render/picture_file.h"
#include "platform/text_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pimo::fuzz;
    platform::DecodedPicture picture;
    std::string error;
    if (!platform::DecodePicture(data, size, picture, error)) {
        Require(!error.empty(), "a refused picture has a reason");
        Require(platform::IsValidUtf8(error), "the reason is text");
        return 0;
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
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
