#include "platform/devices/sdl_audio/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "platform/runtime/assets.h"
#include "tests/sdl_audio/disk_output.h"
#include "tests/support/tone_file.h"

namespace platform::testing {
namespace {

constexpr double kTone = 440.0;  // every clip here is this tone at half of full scale
constexpr float kFullPeak = 0.5f;
constexpr double kTolerance = 0.06;  // seconds: a sound starts with the next mix, about 23 ms later

// The device on SDL's disk driver with three clips of the same tone: 0.5 s, 0.2 s and 0.6 s long.
struct DeviceOnDisk {
    // Declared before the device so that it is destroyed after it: the device's warnings go into
    // this object and its output into this folder.
    DiskOutput output;
    std::unique_ptr<SdlAudioDevice> device;
    SoundClip half{"Half", 0.0f};
    SoundClip short_{"Short", 0.0f};
    SoundClip long_{"Long", 0.0f};

    DeviceOnDisk() {
        std::vector<GameSoundClip> clips;
        // The ids repeat the names of the SoundClip members above; the two must change together.
        for (auto [id, seconds] : {std::pair{"Half", 0.5}, {"Short", 0.2}, {"Long", 0.6}}) {
            const std::filesystem::path path = output.Folder() / (std::string(id) + ".wav");
            WriteToneFile(path, seconds, kTone);
            clips.push_back({id, 0.0f, path, path.string()});
        }
        device = output.Open();
        // A failed opening is left for the test body to report, since a fatal ASSERT cannot be
        // used in a constructor.
        if (device != nullptr) {
            EXPECT_TRUE(device->LoadClips(clips).empty());
        }
    }
};

// One case: a script of plays and stops on the output's own clock, how long to let it run, when the
// output should sound (seconds from the script's start), and what else the samples must show.
struct OutputCase {
    const char* name;
    // `at` waits until the output has reached the given second after the script's start, so the
    // calls that follow it land at that time.
    std::function<void(DeviceOnDisk&, const std::function<void(double)>& at)> script;
    double seconds;
    // Only the first and last loud samples are compared with this pair; a silence in between needs
    // a `check`.
    std::optional<std::pair<double, double>> sounds;  // none: silent throughout
    std::function<void(const std::vector<float>& samples, double start)> check = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// bytes.
void PrintTo(const OutputCase& c, std::ostream* out) {
    *out << c.name;
}

const OutputCase kOutputCases[] = {
    {"AClipSoundsForItsLength", [](DeviceOnDisk& d, auto&) { d.device->Play(d.half, {}); }, 0.9,
     std::pair{0.0, 0.5}},
    {"ALoopGoesOnUntilStopped",
     [](DeviceOnDisk& d, auto& at) {
         const VoiceId voice = d.device->Play(d.short_, {.loop = true});
         at(0.65);
         EXPECT_TRUE(d.device->IsPlaying(voice));
         d.device->Stop(voice, 0.0f);
         EXPECT_FALSE(d.device->IsPlaying(voice));
     },
     1.0, std::pair{0.0, 0.65}},
    {"AFadeOutReachesSilenceInItsSeconds",
     [](DeviceOnDisk& d, auto& at) {
         const VoiceId voice = d.device->Play(d.short_, {.loop = true});
         at(0.2);
         d.device->Stop(voice, 0.4f);
     },
     1.0, std::pair{0.0, 0.6},
     [](const std::vector<float>& samples, double start) {
         // Two thirds of the way through, the fade has taken most of the sound, but not all.
         const float late = Peak(samples, start + 0.47, start + 0.5);
         EXPECT_GT(late, 0.1f * kFullPeak);
         EXPECT_LT(late, 0.6f * kFullPeak);
     }},
    {"VolumeZeroNaNOrNegativeIsSilent",
     [](DeviceOnDisk& d, auto&) {
         d.device->Play(d.half, {.volume = 0.0f});
         d.device->Play(d.half, {.volume = std::numeric_limits<float>::quiet_NaN()});
         d.device->Play(d.half, {.volume = -2.0f});
     },
     0.7, std::nullopt},
    {"PitchTwoLastsHalfAsLongAnOctaveUp",
     [](DeviceOnDisk& d, auto&) { d.device->Play(d.long_, {.pitch = 2.0f}); }, 0.8, std::pair{0.0, 0.3},
     [](const std::vector<float>& samples, double start) {
         EXPECT_GT(ToneAmplitude(samples, start + 0.1, 0.1, 2.0 * kTone), 0.8 * kFullPeak);
         EXPECT_LT(ToneAmplitude(samples, start + 0.1, 0.1, kTone), 0.05 * kFullPeak);
     }},
    {"PitchOneAndVolumeAboveOnePlayTheClipsOwnSamples",
     [](DeviceOnDisk& d, auto&) { d.device->Play(d.short_, {.volume = 7.0f, .pitch = 1.0f}); }, 0.4,
     std::pair{0.0, 0.2},
     [](const std::vector<float>& samples, double start) {
         const std::optional<Sounding> sound = FindSound(samples, start, start + 0.4);
         ASSERT_TRUE(sound);
         // The tone as written, from its second frame (its first is 0): no resampling, no gain. The mix's
         // headroom costs the low bits it takes away and gives back.
         const auto first = static_cast<size_t>(std::lround(sound->start * kRate)) - 1;
         for (size_t frame = 0; frame < 8820; frame += 97) {
             const double written = kFullPeak * std::sin(2.0 * 3.141592653589793 * kTone * frame / kRate);
             ASSERT_NEAR(samples[first + frame] * 32768.0, std::lround(written * 32767.0),
                         1.0 / MixLimiter::kVoiceHeadroom)
                 << "frame " << frame;
         }
     }},
    {"AFadeInStartsSoftAndGrows",
     [](DeviceOnDisk& d, auto& at) {
         const VoiceId voice = d.device->Play(d.short_, {.loop = true, .fadeInSeconds = 0.4f});
         at(0.6);
         d.device->Stop(voice, 0.0f);
     },
     0.8, std::pair{0.0, 0.6},
     [](const std::vector<float>& samples, double start) {
         EXPECT_LT(Peak(samples, start + 0.03, start + 0.08), 0.35f * kFullPeak);
         EXPECT_NEAR(Peak(samples, start + 0.45, start + 0.55), kFullPeak, 0.01f);
     }},
    {"APlayingVoiceFollowsItsVolume",
     [](DeviceOnDisk& d, auto& at) {
         const VoiceId voice = d.device->Play(d.short_, {.loop = true});
         at(0.3);
         d.device->SetVolume(voice, 0.25f);
         at(0.6);
         d.device->Stop(voice, 0.0f);
     },
     0.8, std::pair{0.0, 0.6},
     [](const std::vector<float>& samples, double start) {
         EXPECT_NEAR(Peak(samples, start + 0.1, start + 0.25), kFullPeak, 0.01f);
         EXPECT_NEAR(Peak(samples, start + 0.4, start + 0.55), 0.25f * kFullPeak, 0.01f);
     }},
    {"MuteSilencesAllAndUnmuteBringsBackTheMasterVolume",
     [](DeviceOnDisk& d, auto& at) {
         const VoiceId voice = d.device->Play(d.short_, {.loop = true});
         at(0.2);
         d.device->SetMuted(true);
         d.device->SetMasterVolume(0.5f);
         at(0.5);
         d.device->SetMuted(false);
         at(0.8);
         d.device->Stop(voice, 0.0f);
     },
     1.0, std::pair{0.0, 0.8},
     [](const std::vector<float>& samples, double start) {
         EXPECT_EQ(FindSound(samples, start + 0.25, start + 0.5), std::nullopt);
         EXPECT_NEAR(Peak(samples, start + 0.6, start + 0.75), 0.5f * kFullPeak, 0.01f);
     }},
    {"APauseHoldsEveryVoiceWhereItIsUntilResumed",
     [](DeviceOnDisk& d, auto& at) {
         d.device->Play(d.half, {});
         at(0.2);
         d.device->Pause();
         d.device->Play(d.half, {});  // started while paused: it waits too
         at(0.6);
         d.device->Resume();
     },
     1.4, std::pair{0.0, 1.1},
     [](const std::vector<float>& samples, double start) {
         EXPECT_EQ(FindSound(samples, start + 0.25, start + 0.6), std::nullopt);
         // The first voice's last 0.3 s after the pause, under the second's whole 0.5 s: together at full
         // scale, which the mix holds at its ceiling; then the second alone, once the limiter lets go.
         EXPECT_NEAR(Peak(samples, start + 0.65, start + 0.85), MixLimiter::kCeiling / 32768.0f, 0.005f);
         EXPECT_NEAR(Peak(samples, start + 1.0, start + 1.08), kFullPeak, 0.01f);
     }},
};

class OutputTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputTest, MeasuredOnTheMixedSamples) {
    const OutputCase& c = GetParam();
    std::vector<float> samples;
    double start = 0.0;
    {
        DeviceOnDisk d;
        ASSERT_NE(d.device, nullptr) << d.output.Warnings().front();
        // The output clock may already have moved on when the script begins, so every time is
        // measured from this reading.
        start = d.device->OutputSeconds();
        const auto at = [&](double seconds) { d.device->WaitForOutput(start + seconds); };
        c.script(d, at);
        at(c.seconds);
        EXPECT_EQ(d.output.Warnings(), std::vector<std::string>{});
        // The device must close before the file is read, or the last samples could be missing.
        d.device.reset();
        samples = d.output.Samples();
    }
    // Without enough samples, a recording cut short could pass for silence. The 1.0 allows for
    // rounding to a whole frame.
    ASSERT_GE(static_cast<double>(samples.size()), (start + c.seconds) * kRate - 1.0);
    const std::optional<Sounding> sound = FindSound(samples, start, start + c.seconds);
    if (!c.sounds) {
        EXPECT_EQ(sound, std::nullopt);
    } else {
        ASSERT_TRUE(sound) << "silent throughout";
        EXPECT_NEAR(sound->start - start, c.sounds->first, kTolerance);
        EXPECT_NEAR(sound->end - start, c.sounds->second, kTolerance);
    }
    if (c.check) {
        c.check(samples, start);
    }
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(SdlAudioDevice, OutputTest, ::testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::testing
