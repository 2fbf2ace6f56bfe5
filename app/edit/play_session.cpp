/*
 * Starts, steps and ends one play of the edited scene. Start checks the text, puts the resulting
 * plan into the session's own copy of the game, lays real devices over a headless set, then builds
 * the runtime and the renderer before it installs the game and loads the scene. After that the
 * caller runs Frame until Ended turns true. Sound spans plays: PlaySound keeps the device and the
 * clips, while each session's PlayedVoices keeps track of the voices that play started.
 */
#include "app/edit/play_session.h"

#include <SDL.h>

#include <array>
#include <filesystem>

#include "app/edit/scene_check.h"
#include "platform/devices/desktop/desktop_system.h"
#include "platform/devices/sdl/sdl_window.h"
#include "platform/devices/sdl_audio/sdl_audio_device.h"
#include "platform/render/scene_renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/runtime_host.h"
#include "platform/scene_files/json_document.h"

namespace pimo {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// Voices a play keeps track of before it looks for the ended ones to drop: more than a mixer plays at once.
constexpr size_t kMostVoicesKept = 128;

// A fresh copy of the player's stored settings where the play keeps its own, or none when the player has
// none yet: what the play stores never reaches the player's file.
void CopyPlayerSettings(const EditedGame& game) {
    // The old copy goes first: copy_file without options refuses an existing target, and a player
    // with no settings must not get those of an earlier play. Failures are ignored, so a failed
    // copy does not stop the play.
    std::error_code ignored;
    std::filesystem::remove(game.playSettings, ignored);
    if (!game.playerSettings.empty() && std::filesystem::is_regular_file(game.playerSettings, ignored)) {
        std::filesystem::copy_file(game.playerSettings, game.playSettings, ignored);
    }
}

// Links a play opens go to the desktop's handler as `pimo play` sends them, but not in a counted session,
// which is a test's. A game that quits ends the play, through the runtime's own flag, not the editor.
class PlaySystem final : public platform::SystemDevice {
public:
    PlaySystem(platform::Log& log, bool openLinks) : desktop_(log), openLinks_(openLinks) {}
    void OpenLink(std::string_view link) override {
        if (openLinks_) {
            desktop_.OpenLink(link);
        }
    }
    void Quit() override {}

private:
    platform::DesktopSystem desktop_;
    bool openLinks_;
};

}  // namespace

PlayedVoices::PlayedVoices(platform::SdlAudioDevice& device) : device_(device) {
    // The reserved capacity is also the threshold at which Play sweeps out ended voices.
    started_.reserve(kMostVoicesKept);
}

PlayedVoices::~PlayedVoices() {
    for (const platform::VoiceId voice : started_) {
        device_.Stop(voice, 0.0f);
    }
}

platform::VoiceId PlayedVoices::Play(const platform::SoundClip& clip,
                                     const platform::VoiceSettings& settings) {
    // The sweep runs only when the next push would reallocate. If every kept voice is still
    // playing nothing is dropped, the vector grows, and the next sweep waits for the larger
    // capacity.
    if (started_.size() == started_.capacity()) {
        std::erase_if(started_, [&](platform::VoiceId voice) { return !device_.IsPlaying(voice); });
    }
    const platform::VoiceId voice = device_.Play(clip, settings);
    // Id 0 means that no voice started, so there is nothing to stop later.
    if (voice != 0) {
        started_.push_back(voice);
    }
    return voice;
}

void PlayedVoices::Stop(platform::VoiceId voice, float fadeOutSeconds) {
    device_.Stop(voice, fadeOutSeconds);
}

void PlayedVoices::SetVolume(platform::VoiceId voice, float volume) {
    device_.SetVolume(voice, volume);
}

void PlayedVoices::SetMasterVolume(float volume) {
    device_.SetMasterVolume(volume);
}

PlaySound::PlaySound() = default;
PlaySound::~PlaySound() = default;

std::vector<std::string> PlaySound::Prepare(const platform::GamePlan& game, bool silent) {
    std::vector<std::string> warnings;
    // The first call decides for good: a later one changes neither the clips nor the silence,
    // whatever it is given.
    if (prepared_) {
        return warnings;
    }
    prepared_ = true;
    clips_ = game.soundClips;
    if (!silent) {
        device_ = platform::MakeGameAudio(clips_,
                                          [&](std::string_view warning) { warnings.emplace_back(warning); });
    } else {
        // device_ stays null on this path, which is how Start knows to keep the headless audio.
        for (const platform::Problem& problem : platform::MeasureClipFiles(clips_)) {
            warnings.push_back(platform::FormatProblem(problem));
        }
    }
    return warnings;
}

// Members are built in the order of their declaration, so systemLog_ exists before system_ takes
// it. Fixed steps give the clock 1/60 s a frame with free pacing, and also turn link opening off.
PlaySession::PlaySession(platform::SdlWindow& window, bool fixedSteps)
    : window_(window),
      headless_(kFrameSeconds, window.GetScreenSize()),
      system_(std::make_unique<PlaySystem>(systemLog_, !fixedSteps)),
      input_(window),
      clock_(fixedSteps ? std::optional<float>(kFrameSeconds) : std::nullopt,
             fixedSteps ? platform::SdlClock::Pacing::Free : platform::SdlClock::Pacing::Paced,
             window.RefreshRate()) {}

PlaySession::~PlaySession() = default;

std::unique_ptr<PlaySession> PlaySession::Start(platform::SdlWindow& window, const EditedGame& game,
                                                const std::string& sceneName, const std::string& sceneText,
                                                PlaySound& sound, std::string& error) {
    if (game.game == nullptr || game.kinds == nullptr) {
        error = "the scene is open read-only: it did not read, so it cannot be played";
        return nullptr;
    }
    platform::SceneFileResult checked = CheckSceneText(sceneText, game.sceneFile, *game.game, *game.kinds);
    if (!checked.Ok()) {
        error = "the scene has " + std::to_string(checked.problems.size()) +
                (checked.problems.size() == 1 ? " problem" : " problems") +
                " (see Problems); it plays once they are fixed";
        return nullptr;
    }
    std::unique_ptr<PlaySession> session(new PlaySession(window, game.fixedSteps));
    session->game_ = *game.game;
    // The plan is moved out of the check's result and shared read-only by each scene entry that
    // names the edited file. Only the session's copy of the game changes; the editor's keeps its
    // own plan.
    const auto plan = std::make_shared<const platform::ScenePlan>(std::move(*checked.plan));
    for (platform::GameScene& scene : session->game_.scenes) {
        if (scene.file == game.sceneFile) {
            scene.plan = plan;
        }
    }
    // Prepare comes before Clips, which is empty until the first Prepare has filled it.
    const std::vector<std::string> soundWarnings = sound.Prepare(*game.game, game.fixedSteps);
    session->game_.soundClips = sound.Clips();
    CopyPlayerSettings(game);

    // Whatever is not replaced below stays headless, audio included when the sound is silent.
    platform::Devices devices = session->headless_.AsDevices();
    devices.clock = &session->clock_;
    devices.window = &window;
    devices.input = &session->input_;
    devices.system = session->system_.get();
    if (sound.Device() != nullptr) {
        // voices_ is declared before runtime_, so it is destroyed after it: the runtime never
        // outlives the audio device it was handed.
        devices.audio = &session->voices_.emplace(*sound.Device());
    }
    platform::RuntimeOptions options;
    options.mode = platform::RunMode::Playing;
    options.settingsFile = game.playSettings;
    session->runtime_ = std::make_unique<platform::Runtime>(devices, options);
    // The warnings were held back until now because the log they go to belongs to the runtime.
    for (const std::string& warning : soundWarnings) {
        session->runtime_->GetLog().Warning(warning);
    }

    platform::RendererSettings settings;
    for (const platform::GameSpriteImage& image : session->game_.spriteImages) {
        settings.images[image.sprite] = {
            image.file, {image.pivotX, image.pivotY}, image.pixelsPerUnit, session->game_.folder};
    }
    session->renderer_ =
        platform::SceneRenderer::Create(session->runtime_->GetLog(), std::move(settings), error);
    // Returning here destroys the half-built session, its runtime and voices included; `error` was
    // handed to Create.
    if (!session->renderer_) {
        return nullptr;
    }
    // The scene is loaded by name, so the game that holds it is installed first.
    platform::InstallGame(session->game_, *session->runtime_);
    platform::RuntimeHost(*session->runtime_).LoadSceneNow(sceneName);
    return session;
}

bool PlaySession::EscapeWaiting() {
    // Pumping moves waiting system events into the queue; peeking then leaves them there for
    // whoever reads input next. At most the first 64 key presses are looked at, and a failed peek
    // returns a negative count, which skips the loop.
    SDL_PumpEvents();
    std::array<SDL_Event, 64> keys;
    const int count =
        SDL_PeepEvents(keys.data(), static_cast<int>(keys.size()), SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
    for (int index = 0; index < count; ++index) {
        if (keys[static_cast<size_t>(index)].key.keysym.sym == SDLK_ESCAPE) {
            return true;
        }
    }
    return false;
}

void PlaySession::Frame() {
    runtime_->Frame();
    // A hidden window skips only the drawing: the game's time and logic go on.
    if (!window_.Hidden()) {
        renderer_->Draw(*runtime_, window_.PixelSize(), window_.PixelLetterbox());
    }
}

bool PlaySession::Ended() const {
    return runtime_->QuitRequested();
}

}  // namespace pimo
