/*
 * Builds broken or oversized PNG and WAV files and damages or replaces existing ones. The PNG
 * makers assemble a header and a zlib stream as strings, then pass both to one writer that frames
 * them as chunks with valid checksums, so a decoder gets past the framing and meets the bad
 * content itself. The WAV maker writes a real header and lets the file system supply the samples.
 * The remaining functions work on a file already at the path.
 */
#include "tests/hostile_folder/bad_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <string>

namespace pimo::hostile {

namespace {

namespace fs = std::filesystem;

// Table-driven CRC-32, low bit first, with the register inverted at the start and the end as PNG
// requires. The table is built on the first call and kept.
uint32_t Crc32(const std::string& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> made{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            made[n] = c;
        }
        return made;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = table[(crc ^ static_cast<uint8_t>(byte)) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
    }
}

// Bytes of the value above the requested count are dropped. With a count of 2, 113 becomes 71 00
// in hex.
void PutLittleEndian(std::string& out, uint64_t value, int bytes) {
    for (int at = 0; at < bytes; ++at) {
        out.push_back(static_cast<char>((value >> (8 * at)) & 0xFFu));
    }
}

// The length counts the data alone, while the checksum covers the type and the data, hence the
// joined string.
void PutChunk(std::string& png, const char* type, const std::string& data) {
    PutBigEndian(png, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    PutBigEndian(png, Crc32(typed));
}

std::string Header(uint32_t width, uint32_t height, uint8_t colourType) {
    std::string ihdr;
    PutBigEndian(ihdr, width);
    PutBigEndian(ihdr, height);
    // The braces list single characters so that the zeros are kept; a plain literal would end at
    // the first one.
    ihdr += std::string{'\x08', static_cast<char>(colourType), '\0', '\0', '\0'};  // 8 bits, no interlace
    return ihdr;
}

void WritePng(const fs::path& file, const std::string& ihdr, const std::string& idat) {
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", ihdr);
    PutChunk(png, "IDAT", idat);
    PutChunk(png, "IEND", "");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (!out) {
        throw std::runtime_error("could not write " + file.string());
    }
}

// Deflate's bits go out least significant first; its Huffman codes most significant first.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) {}
    void Bits(uint32_t value, int count) {
        for (int at = 0; at < count; ++at) {
            Bit((value >> at) & 1u);
        }
    }
    void Code(uint32_t code, int length) {
        for (int at = length - 1; at >= 0; --at) {
            Bit((code >> at) & 1u);
        }
    }
    // Unused high bits of a partial byte go out as zeros. On a byte boundary this does nothing, so
    // calling it after the last code adds no stray byte.
    void Flush() {
        if (used_ > 0) {
            out_.push_back(static_cast<char>(pending_));
            pending_ = 0;
            used_ = 0;
        }
    }

private:
    void Bit(uint32_t bit) {
        pending_ = static_cast<uint8_t>(pending_ | (bit << used_));
        if (++used_ == 8) {
            Flush();
        }
    }
    std::string& out_;
    uint8_t pending_ = 0;
    int used_ = 0;
};

// A zlib stream of `count` zero bytes: a literal zero, then copies of 258 bytes from one back, in one
// block of the fixed codes.
std::string ZlibOfZeros(uint64_t count) {
    // Read as one big-endian number these bytes are 30721, a multiple of 31, which zlib demands of
    // its header.
    std::string out = "\x78\x01";
    BitWriter bits(out);
    bits.Bits(1, 1);  // the last block
    bits.Bits(1, 2);  // fixed codes
    uint64_t left = count;
    if (left > 0) {
        // The first zero must be a literal, because a copy from one back needs a byte already
        // there.
        bits.Code(0x30, 8);  // literal 0
        --left;
    }
    // For a count of 600, the literal leaves 599, two copies take 516, and the loop below writes
    // the last 83 as literals.
    for (; left >= 258; left -= 258) {
        bits.Code(0xC5, 8);  // length 258 (code 285), no extra bits
        bits.Code(0, 5);     // distance 1
    }
    for (; left > 0; --left) {
        bits.Code(0x30, 8);
    }
    bits.Code(0, 7);  // end of block
    bits.Flush();
    // Adler-32 of zeros: the byte sum stays 1, the sum of sums grows by one a byte.
    PutBigEndian(out, static_cast<uint32_t>((count % 65521u) << 16 | 1u));
    return out;
}

}  // namespace

// A side of 2 gives 2 rows of 3 bytes, so 6 zeros. The product is taken in 64 bits, since a large
// side would overflow 32.
void WriteBlackGreyPng(const fs::path& file, uint32_t side) {
    // Each row is its filter byte (0, none) and one byte a pixel.
    WritePng(file, Header(side, side, 0), ZlibOfZeros(static_cast<uint64_t>(side) * (side + 1ull)));
}

void WriteHeaderOnlyPng(const fs::path& file, uint32_t width, uint32_t height) {
    // One stored block that promises more than it holds: the stream just stops.
    const uint16_t length = 113;
    std::string idat = "\x78\x01";
    // The last-block bit is clear and the type is 0, stored, so a decoder expects another block
    // after this one.
    idat.push_back('\0');
    PutLittleEndian(idat, length, 2);
    // A stored block repeats its length inverted: 113 is 0071 in hex, its complement FF8E, written
    // as 8E FF.
    PutLittleEndian(idat, static_cast<uint16_t>(~length), 2);
    idat += std::string(length, '\0');
    WritePng(file, Header(width, height, 6), idat);
}

void WriteSilentWav(const fs::path& file, uint64_t dataBytes, uint32_t rate) {
    std::string header = "RIFF";
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes, hence 36.
    PutLittleEndian(header, 36 + dataBytes, 4);
    header += "WAVEfmt ";
    PutLittleEndian(header, 16, 4);
    PutLittleEndian(header, 1, 2);  // PCM
    PutLittleEndian(header, 1, 2);  // mono
    PutLittleEndian(header, rate, 4);
    // Bytes per second: one channel of 2-byte samples, so a rate of 22050 gives 44100.
    PutLittleEndian(header, rate * 2, 4);
    PutLittleEndian(header, 2, 2);
    PutLittleEndian(header, 16, 2);
    header += "data";
    PutLittleEndian(header, dataBytes, 4);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
    }
    // Growing the file makes the added range read as zeros, which is silence in signed 16-bit
    // samples. With no data the size stays 44.
    if (::truncate(file.c_str(), static_cast<off_t>(header.size() + dataBytes)) != 0) {
        throw std::runtime_error("could not size " + file.string());
    }
}

void OverwriteAfter(const fs::path& file, uint64_t keep) {
    const auto size = fs::file_size(file);
    // Opening for both reading and writing keeps the existing content; output alone would empty
    // the file.
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(static_cast<std::streamoff>(keep));
    // The seed must not be zero, or every step would yield zero again.
    uint32_t state = 2463534242u;  // xorshift: the same noise every run
    for (uint64_t at = keep; at < size; ++at) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        io.put(static_cast<char>(state & 0xFFu));
    }
}

void Truncate(const fs::path& file, uint64_t keep) {
    fs::resize_file(file, keep);
}

void ReplaceByFifo(const fs::path& file) {
    // The name has to be free first, as mkfifo fails on an existing path.
    fs::remove(file);
    if (::mkfifo(file.c_str(), 0644) != 0) {
        throw std::runtime_error("could not make a pipe at " + file.string());
    }
}

void ReplaceBySymlink(const fs::path& file, const fs::path& target) {
    fs::remove(file);
    fs::create_symlink(target, file);
}

}  // namespace pimo::hostile
