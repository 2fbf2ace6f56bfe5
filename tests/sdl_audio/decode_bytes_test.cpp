#include <gtest/gtest.h>

#include <string>

#include "platform/devices/sdl_audio/mixer_session.h"
#include "tests/support/media_bytes.h"

namespace platform::testing {
namespace {

std::unique_ptr<ClipSamples> Decode(const MixerSession& session, const std::string& bytes,
                                    std::string& error) {
    return session.DecodeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

// The bytes with a 32-bit little-endian field at `at` set to `value`: a header that claims what it will.
std::string With32(std::string bytes, size_t at, uint32_t value) {
    for (size_t index = 0; index < 4; ++index) {
        bytes[at + index] = static_cast<char>((value >> (8 * index)) & 0xFF);
    }
    return bytes;
}

constexpr size_t kRateField = 24;
constexpr size_t kDataLengthField = 40;

// Whatever the file's data chunk holds, the clip is whole frames of the mixer's format, or no clip.
TEST(DecodeBytesTest, ASoundIsWholeFramesOrRefusedAsHoldingNoSound) {
    std::string error;
    const std::unique_ptr<MixerSession> session = MixerSession::Open(AudioOutput::Silent, error);
    ASSERT_NE(session, nullptr) << error;
    const struct {
        const char* what;
        std::string bytes;
        size_t frames;  // 0: refused
        const char* reason;
    } cases[] = {
        {"no samples (a 44-byte file)", WavBytes(""), 0, "it holds no sound"},
        {"half a 16-bit sample", WavBytes("\x10"), 0, "it holds no sound"},
        {"half a stereo frame", WavBytes("\x10\x20", 2), 0, "it holds no sound"},
        {"one frame and a half, mono", WavBytes("\x10\x20\x30"), 1, ""},
        {"one frame and a half, stereo", WavBytes("\x10\x20\x30\x40\x50\x60", 2), 1, ""},
        {"one 8-bit frame", WavBytes("\x80", 1, 8), 1, ""},
        {"a hundred frames", WavBytes(std::string(200, '\x10')), 100, ""},
        // Its data chunk claims 4 GiB and holds 100 frames: what it holds plays, and 4 GiB is not allocated.
        {"data cut short", With32(WavBytes(std::string(200, '\x10')), kDataLengthField, 0xFFFF0000u), 100,
         ""},
        // 4000 frames at one a second would take 40 GiB at the mixer's rate; 12 s at 1000 a second is fine.
        {"one frame a second", With32(WavBytes(std::string(8000, '\x10')), kRateField, 1), 0,
         "it gives 1 frames a second, fewer than the 1000 a sound needs"},
        {"a thousand frames a second", With32(WavBytes(std::string(24000, '\x10')), kRateField, 1000), 529200,
         ""},
        {"over ten minutes", With32(WavBytes(std::string(1300000, '\x10')), kRateField, 1000), 0,
         "it plays longer than the 10 minutes a sound may"},
        {"empty", "", 0, "the file is empty"},
        {"not a sound", "no sound in here", 0, "it cannot be decoded as WAV or OGG: it starts as neither"},
        // Read by the mixer as WAV, but not a RIFF file: its data chunk's length was allocated unchecked.
        {"WAVE without RIFF", WavBytes(std::string(200, '\x10')).substr(8), 0, "it starts as neither"},
        {"cut inside the header", WavBytes(std::string(200, '\x10')).substr(0, 30), 0, "cannot be decoded"},
    };
    for (const auto& c : cases) {
        error.clear();
        const std::unique_ptr<ClipSamples> clip = Decode(*session, c.bytes, error);
        if (c.frames == 0) {
            EXPECT_EQ(clip, nullptr) << c.what;
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
            continue;
        }
        ASSERT_NE(clip, nullptr) << c.what << ": " << error;
        EXPECT_EQ(clip->Frames(), c.frames) << c.what;
        EXPECT_EQ(clip->Interleaved().size(), c.frames * kMixChannels) << c.what;
        EXPECT_EQ(clip->Chunk()->alen, c.frames * kMixChannels * sizeof(MixSample)) << c.what;
    }
}

}  // namespace
}  // namespace platform::testing
