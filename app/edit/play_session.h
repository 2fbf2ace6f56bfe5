#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/edit/edited_game.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/devices/sdl/sdl_clock.h"
#include "platform/devices/sdl/sdl_input.h"
#include "platform/runtime/devices.h"
#include "platform/scene_files/game_file.h"
#include "platform/text/log.h"

namespace platform {
class Runtime;
class SceneRenderer;
class SdlAudioDevice;
class SdlWindow;
}  // namespace platform

namespace pimo {

// The game's sound for plays from the editor, opened at the first play and kept for the next ones: the
// clips decode once. Silent (only measured) for a counted session.
class PlaySound {
public:
    PlaySound();
    ~PlaySound();
    PlaySound(const PlaySound&) = delete;
    PlaySound& operator=(const PlaySound&) = delete;

    // Opens the output, or measures the clips for a silent play; the warnings of the first time only.
    std::vector<std::string> Prepare(const platform::GamePlan& game, bool silent);
    platform::SdlAudioDevice* Device() const { return device_.get(); }
    const std::vector<platform::GameSoundClip>& Clips() const { return clips_; }

private:
    bool prepared_ = false;
    std::vector<platform::GameSoundClip> clips_;
    std::unique_ptr<platform::SdlAudioDevice> device_;
};

// The sound device as one play uses it: every voice the play starts is stopped when the play ends, so
// that no music of the game goes on over the editor. The device itself stays open for the next play.
class PlayedVoices final : public platform::AudioDevice {
public:
    explicit PlayedVoices(platform::SdlAudioDevice& device);
    ~PlayedVoices() override;
    PlayedVoices(const PlayedVoices&) = delete;
    PlayedVoices& operator=(const PlayedVoices&) = delete;

    platform::VoiceId Play(const platform::SoundClip& clip, const platform::VoiceSettings& settings) override;
    void Stop(platform::VoiceId voice, float fadeOutSeconds) override;
    void SetVolume(platform::VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override;

private:
    platform::SdlAudioDevice& device_;
    std::vector<platform::VoiceId> started_;  // the ended ones are dropped when it fills
};

// The edited scene played in the editor's window as `pimo play` plays it: a runtime of its own in the
// playing run mode, built from the edited text (not the file on disk), with the window's input, the game's
// sound and a copy of the player's stored settings. The editing runtime is left as it was meanwhile; ending
// the play drops all of this.
class PlaySession {
public:
    // Null, with why in `error`, when the text does not check or the renderer cannot start. The window's
    // GL context is current.
    static std::unique_ptr<PlaySession> Start(platform::SdlWindow& window, const EditedGame& game,
                                              const std::string& sceneName, const std::string& sceneText,
                                              PlaySound& sound, std::string& error);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Whether Escape is waiting in the window's queue: it ends the play, and the game never sees it.
    static bool EscapeWaiting();
    // Runs one frame of the game and draws it into the back buffer, filling the window as a play does.
    void Frame();
    platform::Runtime& GetRuntime() { return *runtime_; }
    // The game asked to quit: the play is over.
    bool Ended() const;

private:
    PlaySession(platform::SdlWindow& window, bool fixedSteps);

    platform::SdlWindow& window_;
    platform::GamePlan game_;  // the game with the edited scene's plan in place of its file's
    platform::HeadlessDevice headless_;
    platform::Log systemLog_;  // where the link handler reports one that failed
    std::unique_ptr<platform::SystemDevice> system_;
    platform::SdlInput input_;
    platform::SdlClock clock_;
    std::optional<PlayedVoices> voices_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::unique_ptr<platform::SceneRenderer> renderer_;
};

}  // namespace pimo
