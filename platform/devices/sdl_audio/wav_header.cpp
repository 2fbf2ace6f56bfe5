// Walks a WAV file's chunks. Reads only the bytes it is given; allocates nothing.
#include "platform/devices/sdl_audio/wav_header.h"

#include <cstring>

namespace platform {

namespace {

constexpr size_t kRiffHeader = 12;  // "RIFF", the file's length, "WAVE"
constexpr size_t kChunkHeader = 8;  // the chunk's name and length

uint32_t Little32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

uint16_t Little16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

}  // namespace

uint64_t WavHeader::FramesAt(uint32_t outputRate) const {
    const uint64_t frameBits = uint64_t{bitsPerSample} * channels;
    if (frameBits == 0 || rate == 0) {
        return 0;
    }
    const uint64_t frames = dataBytes * 8 / frameBits;
    return (frames * outputRate + rate - 1) / rate;  // frames < 2^35: any output rate under 2^28 fits
}

bool ReadWavHeader(const uint8_t* bytes, size_t size, WavHeader& header) {
    if (size < kRiffHeader || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return false;
    }
    header = WavHeader();
    size_t at = kRiffHeader;
    while (at + kChunkHeader <= size) {
        const uint8_t* chunk = bytes + at;
        const size_t held = size - at - kChunkHeader;
        uint32_t length = Little32(chunk + 4);
        if (length > held) {
            header.overlongAt = at + 4;
            header.heldLength = static_cast<uint32_t>(held);
            length = header.heldLength;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
            header.channels = Little16(chunk + 10);
            header.rate = Little32(chunk + 12);
            header.bitsPerSample = Little16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            header.dataBytes += length;
        }
        if (header.overlongAt != 0) {
            break;  // it runs to the end of the file
        }
        at += kChunkHeader + length + (length & 1);  // chunks are padded to an even length
    }
    return true;
}

}  // namespace platform
