// What a WAV file's headers claim, read before decoding. It decodes no samples.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// What a WAV file's chunk headers say, read before the decoder sees the file: a small file whose headers
// claim gigabytes must not make the decoder allocate them.
struct WavHeader {
    uint16_t channels = 0;
    uint32_t rate = 0;  // frames a second
    uint16_t bitsPerSample = 0;
    uint64_t dataBytes = 0;  // what the data chunk holds in the file, whatever its length claims
    // Where a chunk's length field claims more bytes than the file holds (0: none does), and what it holds.
    size_t overlongAt = 0;
    uint32_t heldLength = 0;

    // The frames it decodes to at `outputRate`, by its headers; 0 when they do not say.
    uint64_t FramesAt(uint32_t outputRate) const;
};

// False when the bytes are not a RIFF WAVE file.
bool ReadWavHeader(const uint8_t* bytes, size_t size, WavHeader& header);

}  // namespace platform
