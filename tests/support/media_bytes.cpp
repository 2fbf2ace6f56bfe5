/*
 * Builds PNG and WAV files in memory by appending bytes to a string. PNG numbers go through PutBig
 * and WAV numbers through PutLittle, because the two formats store them in opposite byte order.
 * PngBytes wraps its scanlines in a zlib stream and then in a checksummed chunk; WavBytes writes a
 * fixed header and the samples as given.
 */
#include "tests/support/media_bytes.h"

#include <zlib.h>

#include <algorithm>

namespace platform::testing {

namespace {

// Highest byte first: 258 becomes 00 00 01 02.
void PutBig(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// Lowest byte first: 258 in two bytes becomes 02 01. Bits above the requested bytes are dropped.
void PutLittle(std::string& out, uint32_t value, int bytes) {
    for (int index = 0; index < bytes; ++index) {
        out += static_cast<char>((value >> (8 * index)) & 0xFF);
    }
}

uint32_t Crc32(std::string_view bytes) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

uint32_t Adler32(std::string_view bytes) {
    return static_cast<uint32_t>(
        adler32(1, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

void PutChunk(std::string& out, std::string_view type, std::string_view data) {
    // The length counts the data alone, while the checksum below covers the type and the data
    // together.
    PutBig(out, static_cast<uint32_t>(data.size()));
    std::string typed(type);
    typed += data;
    out += typed;
    PutBig(out, Crc32(typed));
}

// A zlib stream of stored (uncompressed) blocks.
std::string Stored(std::string_view data) {
    std::string out = "\x78\x01";
    size_t at = 0;
    // The body runs at least once, so empty data still gets the final block that a deflate stream
    // must end with.
    do {
        // A stored block's length field has 16 bits, so 70000 bytes become blocks of 65535 and
        // 4465.
        const size_t length = std::min<size_t>(data.size() - at, 65535);
        const bool last = at + length == data.size();
        // Bit 0 marks the last block; the two zero bits above it mean "stored".
        out += static_cast<char>(last ? 1 : 0);
        PutLittle(out, static_cast<uint32_t>(length), 2);
        // The format repeats the length with its bits inverted, as a check.
        PutLittle(out, static_cast<uint32_t>(~length & 0xFFFF), 2);
        out += data.substr(at, length);
        at += length;
    } while (at < data.size());
    PutBig(out, Adler32(data));
    return out;
}

}  // namespace

std::string PngBytes(uint32_t width, uint32_t height, uint8_t colourType, std::string_view scanlines) {
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBig(header, width);
    PutBig(header, height);
    header += static_cast<char>(8);  // bits a sample
    header += static_cast<char>(colourType);
    header += std::string(3, '\0');  // deflate, adaptive filters, not interlaced
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", Stored(scanlines));
    PutChunk(out, "IEND", "");
    return out;
}

std::string WavBytes(std::string_view data, uint16_t channels, uint16_t bitsPerSample) {
    constexpr uint32_t kRate = 44100;
    const uint32_t frameBytes = channels * bitsPerSample / 8u;
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8 bytes: 44 header bytes less 8 is 36, so 100 data bytes
    // give 136.
    PutLittle(out, static_cast<uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    PutLittle(out, 16, 4);  // the format chunk's size
    PutLittle(out, 1, 2);   // PCM
    PutLittle(out, channels, 2);
    PutLittle(out, kRate, 4);
    PutLittle(out, kRate * frameBytes, 4);
    PutLittle(out, frameBytes, 2);
    PutLittle(out, bitsPerSample, 2);
    out += "data";
    PutLittle(out, static_cast<uint32_t>(data.size()), 4);
    out += data;
    return out;
}

}  // namespace platform::testing
