#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/temporary_folder.h"
#include "platform/devices/sdl/sdl_window.h"
#include "platform/devices/sdl_audio/sdl_audio_device.h"
#include "platform/runtime/assets.h"
#include "tests/support/tone_file.h"

namespace platform {
namespace {

// The window and the sound output share SDL: each starts and ends only its own part of it, so either may
// go first and the other goes on working.
struct WindowAndSound {
    pimo::TemporaryFolder folder;
    std::filesystem::path output = folder.Path() / "output.raw";
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlAudioDevice> audio;
    SoundClip tone{"Tone", 0.0f};
    VoiceId voice = 0;

    WindowAndSound() {
        // SDL's disk driver writes what it mixes to a file at the pace it would be heard.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        WindowOptions options;
        options.designSize = {100.0f, 200.0f};
        options.width = 100;
        options.height = 200;
        options.vsync = false;
        std::string error;
        window = SdlWindow::Open(options, error);
        EXPECT_NE(window, nullptr) << error;
        audio = SdlAudioDevice::Open(AudioOutput::Speakers,
                                     [](std::string_view warning) { ADD_FAILURE() << warning; });
        if (audio != nullptr) {
            const std::filesystem::path file = folder.Path() / "tone.wav";
            testing::WriteToneFile(file, 0.5, 440.0);
            std::vector<GameSoundClip> clips{{"Tone", 0.0f, file, file.string()}};
            EXPECT_TRUE(audio->LoadClips(clips).empty());
            VoiceSettings looped;
            looped.loop = true;
            voice = audio->Play(tone, looped);
        }
    }
    ~WindowAndSound() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Whether the output is still being written: it grows while the mixer runs.
    bool Sounding() const {
        const auto before = std::filesystem::file_size(output);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return std::filesystem::file_size(output) > before;
    }

    // Whether the window still answers: its events arrive and it presents.
    bool WindowWorks() const {
        if (SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != (SDL_INIT_VIDEO | SDL_INIT_EVENTS)) {
            return false;
        }
        SDL_Event pushed{};
        pushed.type = SDL_USEREVENT;
        pushed.user.code = 17;
        if (SDL_PushEvent(&pushed) != 1) {
            return false;
        }
        bool arrived = false;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            arrived = arrived || (event.type == SDL_USEREVENT && event.user.code == 17);
        }
        window->Present();
        return arrived && window->PixelSize().x == 100.0f;
    }
};

TEST(SdlSubsystemsTest, TheSoundPlaysOnOnceTheWindowHasGone) {
    const Uint32 before = SDL_WasInit(SDL_INIT_EVERYTHING);
    {
        WindowAndSound both;
        ASSERT_TRUE(both.window && both.audio);
        EXPECT_TRUE(both.Sounding());
        both.window.reset();
        EXPECT_TRUE(both.Sounding());
        EXPECT_TRUE(both.audio->IsPlaying(both.voice));
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), before);
}

TEST(SdlSubsystemsTest, TheWindowWorksOnOnceTheSoundHasGone) {
    const Uint32 before = SDL_WasInit(SDL_INIT_EVERYTHING);
    {
        WindowAndSound both;
        ASSERT_TRUE(both.window && both.audio);
        EXPECT_TRUE(both.WindowWorks());
        both.audio.reset();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        EXPECT_TRUE(both.WindowWorks());
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), before);
}

}  // namespace
}  // namespace platform
