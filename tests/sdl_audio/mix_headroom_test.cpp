#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/devices/sdl_audio/mix_limiter.h"
#include "platform/runtime/assets.h"
#include "tests/sdl_audio/disk_output.h"
#include "tests/support/tone_file.h"

namespace platform::testing {
namespace {

const std::filesystem::path kSounds =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "games" / "pimo" / "sounds";

// The limiter alone, on a mix that has already lost its headroom: a sum far past the ceiling, then a soft
// tone. The loud part is held at the ceiling, never past it; the soft one comes out at its own level once
// the limiter has let go.
TEST(MixLimiterTest, HoldsEveryPeakUnderTheCeilingAndGivesASoftToneBackUntouched) {
    constexpr size_t kFrames = 44100;
    std::vector<int16_t> mix(kFrames * 2);
    std::vector<int16_t> soft(kFrames * 2);
    for (size_t frame = 0; frame < kFrames; ++frame) {
        const double wave = std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(frame) / 44100.0);
        const double level = frame < kFrames / 2 ? 32767.0 : 600.0;  // after the headroom: 4 and 0.07 of full
        mix[frame * 2] = static_cast<int16_t>(std::lround(level * wave));
        mix[frame * 2 + 1] = static_cast<int16_t>(std::lround(-level * wave));
    }
    soft.assign(mix.begin(), mix.end());
    MixLimiter limiter(44100);
    // In the mixer's chunks, so that the gain carries over from one to the next.
    for (size_t frame = 0; frame < kFrames; frame += 1024) {
        limiter.Process(mix.data() + frame * 2, std::min<size_t>(1024, kFrames - frame));
    }
    const PcmRecording out(mix);
    EXPECT_EQ(out.Peak(0.0, 0.5), PcmRecording::kMinusOneDbfs);
    EXPECT_GT(out.Rms(0.1, 0.3), 0.6);  // held, not silenced
    // Four tenths of a second after the loud part (five release times), the headroom is given back whole.
    for (size_t index = kFrames * 2 * 9 / 10; index < soft.size(); ++index) {
        const double given = soft[index] / MixLimiter::kVoiceHeadroom;
        ASSERT_NEAR(mix[index], given, 0.01 * std::abs(given) + 1.0) << "sample " << index;
    }
}

// The loudest moment the demo makes, and louder: seven of its sounds started together at full volume. The
// output stays at or under -1 dBFS with nothing at full scale, yet it is loud (the limiter holds the peaks,
// it does not silence them); and a soft tone a moment later keeps its own level.
TEST(MixHeadroomTest, LoudSoundsTogetherNeverClipAndASoftOneAfterKeepsItsLevel) {
    DiskOutput output;
    std::vector<GameSoundClip> clips;
    for (const char* file : {"MemoryVictory.ogg", "MemoryCorrect.ogg", "MemoryWrong.ogg",
                             "MemoryGameOver.ogg", "MemoryNoteDo.wav", "MemoryNoteTi.wav", "Cheer.ogg"}) {
        clips.push_back({file, 0.0f, kSounds / file, file});
    }
    const std::filesystem::path tone = output.Folder() / "tone.wav";
    WriteToneFile(tone, 0.3, 440.0, 0.5);
    clips.push_back({"Tone", 0.0f, tone, "tone.wav"});
    double start = 0.0;
    {
        std::unique_ptr<SdlAudioDevice> device = output.Open();
        ASSERT_NE(device, nullptr) << output.Warnings().front();
        ASSERT_TRUE(device->LoadClips(clips).empty());
        double longest = 0.0;
        std::vector<SoundClip> assets;
        for (const GameSoundClip& clip : clips) {
            assets.push_back({clip.id, clip.lengthSeconds});
            longest =
                clip.id == "Tone" ? longest : std::max(longest, static_cast<double>(clip.lengthSeconds));
        }
        start = device->OutputSeconds();
        for (size_t index = 0; index + 1 < assets.size(); ++index) {
            device->Play(assets[index], {.volume = 1.0f});
        }
        device->WaitForOutput(start + longest + 0.3);
        device->Play(assets.back(), {.volume = 0.2f});
        device->WaitForOutput(start + longest + 0.8);
        start += longest + 0.3;
    }
    const PcmRecording heard = output.Recording();
    EXPECT_LE(heard.Peak(), PcmRecording::kMinusOneDbfs);
    EXPECT_EQ(heard.CountAtLeast(PcmRecording::kFullScale), 0u);
    EXPECT_GT(heard.Peak(0.0, start - 0.3), PcmRecording::kMinusOneDbfs * 9 / 10);
    // The soft tone: 0.2 of its half scale, give or take the low bits the headroom costs.
    EXPECT_NEAR(heard.Peak(start, start + 0.5), 0.2 * 0.5 * 32767, 8.0);
}

}  // namespace
}  // namespace platform::testing
