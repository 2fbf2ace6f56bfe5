#include <gtest/gtest.h>

#include <string>

#include "platform/render/picture_file.h"
#include "tests/support/media_bytes.h"

namespace platform::testing {
namespace {

using namespace std::string_literals;

bool Decode(const std::string& bytes, DecodedPicture& picture, std::string& error) {
    return DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture, error);
}

// Rows of `width` grey pixels of 0, each with its filter byte, for `rows` rows.
std::string GreyRows(uint32_t width, uint32_t rows) {
    return std::string(static_cast<size_t>(rows) * (width + 1), '\0');
}

TEST(DecodePictureTest, APngDecodesToItsPixelsAsRgbaRowsFromTheTop) {
    // Two rows of two pixels: red, half-clear green; blue, white.
    const std::string rows = "\0\xff\x00\x00\xff\x00\xff\x00\x80"s + "\0\x00\x00\xff\xff\xff\xff\xff\xff"s;
    DecodedPicture picture;
    std::string error;
    ASSERT_TRUE(Decode(PngBytes(2, 2, kPngRgba, rows), picture, error)) << error;
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 2);
    const std::string expected = rows.substr(1, 8) + rows.substr(10, 8);
    EXPECT_EQ(std::string(picture.rgba.begin(), picture.rgba.end()), expected);

    // Grey widens to opaque RGBA, and an odd width packs its rows with no padding.
    ASSERT_TRUE(Decode(PngBytes(3, 1, kPngGrey, "\0\x10\x20\x30"s), picture, error)) << error;
    EXPECT_EQ(std::string(picture.rgba.begin(), picture.rgba.end()),
              "\x10\x10\x10\xff\x20\x20\x20\xff\x30\x30\x30\xff"s);
}

// Each is refused with its reason, before the decoder could allocate for a size the header made up.
TEST(DecodePictureTest, BrokenOrOversizedPicturesAreRefusedWithTheirReason) {
    const std::string whole = PngBytes(16, 16, kPngGrey, GreyRows(16, 16));
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        // 32768 x 32768: four bytes a pixel overflow a 32-bit count.
        {"overflowing size", PngBytes(32768, 32768, kPngGrey, GreyRows(32768, 4)),
         "32768 x 32768 pixels, more than the 8192 pixels a side"},
        {"header bomb", PngBytes(100000, 100000, kPngGrey, ""), "100000 x 100000 pixels, more than the 8192"},
        {"over the pixel budget", PngBytes(8192, 8192, kPngGrey, GreyRows(8192, 1)),
         "8192 x 8192 pixels, more than the 16777216 pixels in all"},
        {"no pixels", PngBytes(0, 16, kPngGrey, ""), "claims 0 x 16 pixels, which is no picture"},
        {"over 2^31 wide", PngBytes(0x80000000u, 1, kPngGrey, ""), "2147483648 x 1 pixels"},
        {"truncated", whole.substr(0, whole.size() / 2), "its PNG data does not decode"},
        {"short rows", PngBytes(16, 16, kPngGrey, GreyRows(16, 3)), "its PNG data does not decode"},
        // Its data chunk claims 2 GiB: the decoder would read on past the end of the bytes for minutes.
        {"a chunk longer than the file", whole.substr(0, 33) + "\x7f\xff\xff\xf0IDAT" + whole.substr(41),
         "a chunk runs past the end of the file"},
        {"header cut short", whole.substr(0, 20), "its PNG header is cut short"},
        {"first chunk not IHDR", whole.substr(0, 12) + "IDAT" + whole.substr(16),
         "does not start with the IHDR"},
        {"not a picture", "this is not a picture", "it is not a PNG picture"},
        {"another format", "BM\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00"s, "it is not a PNG picture"},
        {"empty", "", "it is not a PNG picture"},
    };
    for (const auto& c : cases) {
        DecodedPicture picture;
        std::string error;
        EXPECT_FALSE(Decode(c.bytes, picture, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(picture.rgba.empty()) << c.what;
    }
}

TEST(DecodePictureTest, TheLimitsHoldAtTheirEdges) {
    const struct {
        int64_t width;
        int64_t height;
        bool allowed;
    } cases[] = {
        {1, 1, true},
        {8192, 2048, true},
        {4096, 4096, true},
        {8192, 2049, false},
        {4097, 4096, false},
        {8193, 1, false},
        {1, 8193, false},
        {0, 1, false},
        {1, 0, false},
        {-1, -1, false},
        {int64_t{1} << 32, int64_t{1} << 32, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureSizeRefusal({c.width, c.height}).empty(), c.allowed) << c.width << " x " << c.height;
    }
}

}  // namespace
}  // namespace platform::testing
