#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "platform/devices/sdl_audio/sdl_audio_device.h"
#include "platform/runtime/assets.h"
#include "tests/sdl_audio/disk_output.h"
#include "tests/support/tone_file.h"

namespace platform::testing {
namespace {

// The clip files of a small game in the output's folder: a good one, one missing, one that is no sound.
std::vector<GameSoundClip> ClipFiles(const DiskOutput& output) {
    const std::filesystem::path folder = output.Folder();
    WriteToneFile(folder / "blip.wav", 0.1, 880.0);
    std::ofstream(folder / "broken.ogg") << "not a sound at all";
    return {{"Blip", 0.0f, folder / "blip.wav", "sounds/blip.wav"},
            {"Gone", 0.0f, folder / "gone.wav", "sounds/gone.wav"},
            {"Broken", 0.0f, folder / "broken.ogg", "sounds/broken.ogg"},
            {"Named", 1.5f, {}, {}}};
}

TEST(SdlAudioClipsTest, AClipsLengthComesFromItsSamplesAndABadFileIsAProblemAndPlaysSilent) {
    DiskOutput output;
    std::vector<GameSoundClip> clips = ClipFiles(output);
    std::unique_ptr<SdlAudioDevice> device = output.Open();
    ASSERT_NE(device, nullptr);
    const std::vector<Problem> problems = device->LoadClips(clips);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(FormatProblem(problems[0]),
              "sounds/gone.wav: sound clip \"Gone\": the file is missing; it plays silent");
    EXPECT_EQ(problems[1].file, "sounds/broken.ogg");
    EXPECT_NE(problems[1].message.find("cannot be decoded as WAV or OGG"), std::string::npos)
        << problems[1].message;
    EXPECT_EQ(clips[0].lengthSeconds, 0.1f);
    EXPECT_EQ(clips[1].lengthSeconds, 0.0f);
    EXPECT_EQ(clips[3].lengthSeconds, 1.5f);  // no file: the game file's seconds stand

    // The headless runner measures the same without a sound output.
    std::vector<GameSoundClip> measured = ClipFiles(output);
    device.reset();
    const std::vector<Problem> measuredProblems = MeasureClipFiles(measured);
    EXPECT_EQ(measuredProblems.size(), 2u);
    EXPECT_EQ(measured[0].lengthSeconds, 0.1f);

    // Each silent clip warns once however often it is played, and names no voice.
    device = output.Open();
    ASSERT_NE(device, nullptr);
    device->LoadClips(clips);
    const SoundClip gone{"Gone"};
    const SoundClip named{"Named"};
    const SoundClip never{"NeverListed"};
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(device->Play(gone, {}), 0u);
        EXPECT_EQ(device->Play(named, {}), 0u);
        EXPECT_EQ(device->Play(never, {}), 0u);
    }
    // Loading the clips again replaces their samples, so what plays them stops first.
    const VoiceId looping = device->Play(SoundClip{"Blip"}, {.loop = true});
    EXPECT_TRUE(device->IsPlaying(looping));
    device->LoadClips(clips);
    EXPECT_FALSE(device->IsPlaying(looping));
    EXPECT_EQ(output.Warnings(),
              (std::vector<std::string>{"sound clip \"Gone\" has no sound file; it plays silent",
                                        "sound clip \"Named\" has no sound file; it plays silent",
                                        "sound clip \"NeverListed\" has no sound file; it plays silent"}));
}

TEST(SdlAudioVoicesTest, AVoiceThatEndsByItselfIsNoticedAndItsIdNeverNamesALaterVoice) {
    DiskOutput output;
    std::vector<GameSoundClip> clips = ClipFiles(output);
    std::unique_ptr<SdlAudioDevice> device = output.Open();
    ASSERT_NE(device, nullptr);
    device->LoadClips(clips);
    const SoundClip blip{"Blip"};
    const VoiceId first = device->Play(blip, {});
    EXPECT_TRUE(device->IsPlaying(first));
    device->WaitForOutput(device->OutputSeconds() + 0.3);
    EXPECT_FALSE(device->IsPlaying(first));

    // The next voice takes the channel the first one left; the first's id still names nothing.
    const VoiceId second = device->Play(blip, {.loop = true});
    EXPECT_NE(second, first);
    device->Stop(first, 0.0f);
    device->SetVolume(first, 0.0f);
    EXPECT_TRUE(device->IsPlaying(second));
    device->Stop(0, 0.0f);
    EXPECT_TRUE(device->IsPlaying(second));

    // More voices at once than the mixer starts with: it grows, and every one plays.
    std::vector<VoiceId> many;
    for (int index = 0; index < 40; ++index) {
        many.push_back(device->Play(blip, {.volume = 0.01f, .loop = true}));
    }
    for (VoiceId voice : many) {
        EXPECT_TRUE(device->IsPlaying(voice)) << voice;
    }
    EXPECT_TRUE(device->IsPlaying(second));
    EXPECT_EQ(output.Warnings(), std::vector<std::string>{});
}

TEST(SdlAudioVoicesTest, WithoutASoundOutputOpeningWarnsOnceAndGivesNoDevice) {
    {
        // A device that has come and gone leaves SDL's audio closed: the next one chooses its output anew.
        DiskOutput disk;
        ASSERT_NE(disk.Open(), nullptr);
    }
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> warnings;
    const auto warn = [&](std::string_view warning) { warnings.emplace_back(warning); };
    EXPECT_EQ(SdlAudioDevice::Open(AudioOutput::Speakers, warn), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no sound output"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("the game plays silent"), std::string::npos) << warnings[0];

    // The game's factory still measures its clips, on the silent output.
    DiskOutput output;  // only its folder: the driver stays the missing one
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<GameSoundClip> clips = ClipFiles(output);
    warnings.clear();
    EXPECT_EQ(MakeGameAudio(clips, warn), nullptr);
    EXPECT_EQ(warnings.size(), 3u);  // no output, then the two bad files
    EXPECT_EQ(clips[0].lengthSeconds, 0.1f);
}

}  // namespace
}  // namespace platform::testing
