#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::testing {

// PNG colour types of 8-bit samples.
inline constexpr uint8_t kPngGrey = 0;
inline constexpr uint8_t kPngRgba = 6;

// A PNG made byte by byte: the signature, the IHDR chunk for `width` x `height` 8-bit pixels of
// `colourType`, one IDAT chunk holding `scanlines` (each row's filter byte, then its samples) as stored
// deflate blocks, and IEND. The scanlines need not fill the picture: a short IDAT is a picture cut short.
std::string PngBytes(uint32_t width, uint32_t height, uint8_t colourType, std::string_view scanlines);

// A WAV file's bytes: the RIFF header, a PCM format chunk (44.1 kHz) and a data chunk holding `data`.
std::string WavBytes(std::string_view data, uint16_t channels = 1, uint16_t bitsPerSample = 16);

}  // namespace platform::testing
