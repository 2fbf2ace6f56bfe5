/*
 * Writes a 44-byte WAV header and then the samples of a sine, with every number going through Put
 * so that the low byte comes first whatever the machine's own byte order.
 */
#include "tests/support/tone_file.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <vector>

namespace platform::testing {

namespace {

void Put(std::ofstream& out, uint32_t value, int bytes) {
    for (int index = 0; index < bytes; ++index) {
        out.put(static_cast<char>((value >> (8 * index)) & 0xFF));
    }
}

}  // namespace

void WriteToneFile(const std::filesystem::path& path, double seconds, double frequency, double amplitude) {
    constexpr uint32_t kRate = 44100;
    const auto frames = static_cast<uint32_t>(std::lround(seconds * kRate));
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // Counts what follows this field: the 36 header bytes left and two bytes a frame. A tone of
    // 0.1 seconds has 4410 frames, so 8856 here and 8820 as the data size below.
    Put(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);         // the format chunk's size
    Put(out, 1, 2);          // PCM
    Put(out, 1, 2);          // mono
    Put(out, kRate, 4);      // frames a second
    Put(out, kRate * 2, 4);  // bytes a second
    Put(out, 2, 2);          // bytes a frame
    Put(out, 16, 2);         // bits a sample
    out.write("data", 4);
    Put(out, frames * 2, 4);
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const double value = amplitude * std::sin(2.0 * std::numbers::pi * frequency * frame / kRate);
        // The signed step keeps a negative sample's bits: -1 becomes 0xFFFF. An amplitude of at
        // most 1 keeps the value within 16 bits.
        Put(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767.0))), 2);
    }
}

}  // namespace platform::testing
