#pragma once

#include <cstdint>
#include <filesystem>

// Makers of hostile media files, written byte by byte at test time so that nothing large sits in the
// repository and no outside tool is needed.
namespace pimo::hostile {

// A grey 8-bit PNG of `side` x `side` black pixels, its data one deflate block of long repeats: a
// 32768-pixel side is a gigabyte of pixels in a file of a few megabytes.
void WriteBlackGreyPng(const std::filesystem::path& file, uint32_t side);

// A PNG whose header claims `width` x `height` RGBA pixels, followed by a few hundred bytes of data and
// its end: a file of under 200 bytes that only a decoder trusting the header would allocate for.
void WriteHeaderOnlyPng(const std::filesystem::path& file, uint32_t width, uint32_t height);

// A 16-bit mono PCM WAV whose data chunk holds `dataBytes` bytes of silence: 0 gives the valid 44-byte
// file with no samples. The samples are left as a hole in the file (ftruncate), so a gigabyte costs no
// disk.
void WriteSilentWav(const std::filesystem::path& file, uint64_t dataBytes, uint32_t rate = 22050);

// Keeps the first `keep` bytes of the file and overwrites the rest with the same amount of noise.
void OverwriteAfter(const std::filesystem::path& file, uint64_t keep);

// Cuts the file to its first `keep` bytes.
void Truncate(const std::filesystem::path& file, uint64_t keep);

// Replaces the file by a named pipe that nobody writes: a reader that opens it blocking waits for ever.
void ReplaceByFifo(const std::filesystem::path& file);

// Replaces the file by a symbolic link to `target`.
void ReplaceBySymlink(const std::filesystem::path& file, const std::filesystem::path& target);

}  // namespace pimo::hostile
