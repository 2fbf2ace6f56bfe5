#include "app/play/play_command.h"

#include <SDL.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/game_to_play.h"
#include "app/input_recorder.h"
#include "app/kinds.h"
#include "app/replay.h"
#include "app/replay_player.h"
#include "app/replay_writer.h"
#include "app/scene_reloader.h"
#include "app/temporary_folder.h"
#include "app/transcribed_devices.h"
#include "app/transcript.h"
#include "app/window_title.h"
#include "platform/devices/desktop/desktop_system.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/devices/sdl/sdl_clock.h"
#include "platform/devices/sdl/sdl_input.h"
#include "platform/devices/sdl/sdl_window.h"
#include "platform/devices/sdl_audio/pause_while_away.h"
#include "platform/devices/sdl_audio/sdl_audio_device.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/runtime_host.h"
#include "platform/scene_files/game_file.h"
#include "platform/scene_files/json_document.h"
#include "platform/scripts/kind_registry.h"
#include "platform/text/text_format.h"

namespace pimo {

namespace {

// Input for a replayed or recorded run. The window's own events (closing, resizing) and, unless the run
// must come out the same every time, the player's; then the replay's, through the headless device. A
// recorded run has read the window already, before the frame, and its game sees only the replay.
class ReplayedInput final : public platform::InputDevice {
public:
    enum class Live { Taken, WindowOnly, AlreadyRead };
    ReplayedInput(platform::SdlInput& live, platform::SdlWindow& window, platform::HeadlessDevice& replay,
                  Live mode)
        : live_(live), window_(window), replay_(replay), mode_(mode) {}

    void PollInput(platform::InputState& input) override {
        if (mode_ == Live::Taken) {
            live_.PollInput(input);
        } else if (mode_ == Live::WindowOnly) {
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
                window_.HandleEvent(event);
            }
        }
        replay_.PollInput(input);
    }

private:
    platform::SdlInput& live_;
    platform::SdlWindow& window_;
    platform::HeadlessDevice& replay_;
    Live mode_;
};

// Links and quitting: a real run opens links with the desktop's handler; a run for a screenshot only
// tells of them, so a test never starts a browser.
class PlaySystem final : public platform::SystemDevice {
public:
    PlaySystem(platform::Log& log, Transcript& transcript, bool openLinks)
        : desktop_(log), transcript_(transcript), openLinks_(openLinks) {}
    void OpenLink(std::string_view link) override {
        transcript_.Line("link opened: " + platform::Quoted(link));
        if (openLinks_) {
            desktop_.OpenLink(link);
        }
    }
    void Quit() override {
        transcript_.Line("the game quits");
        desktop_.Quit();
    }

private:
    platform::DesktopSystem desktop_;
    Transcript& transcript_;
    bool openLinks_;
};

}  // namespace

int PlayGame(const PlayOptions& options, std::ostream& out, std::ostream& problems) {
    platform::KindRegistry kinds;
    RegisterGameKinds(kinds);
    std::string unplayable;
    std::optional<platform::GamePlan> game =
        ReadGameToPlay(GameFileOf(options.gameFile), kinds, options.scene, unplayable);
    if (!game) {
        problems << unplayable;
        return 1;
    }
    const auto frameSeconds = static_cast<float>(options.frameSeconds);
    const bool recording = !options.recordFile.empty();
    const bool fixedSteps = !options.replayFile.empty() || options.frames.has_value() || recording;
    if (recording && !options.replayFile.empty()) {
        problems << "pimo: a run records the player's input or plays a replay, not both\n";
        return 2;
    }
    std::string error;
    if (recording && !ProbeReplayDestination(options.recordFile, error)) {
        problems << "pimo: the replay cannot be written to " << options.recordFile.generic_string() << ": "
                 << error << "\n";
        return 1;
    }
    Replay replay;
    if (!ReadReplayIfGiven(options.replayFile, frameSeconds, replay, problems)) {
        return 1;
    }
    std::string start = options.scene.empty() ? game->scenes.front().name : options.scene;
    const platform::GameScene* startScene = nullptr;
    for (const platform::GameScene& scene : game->scenes) {
        startScene = scene.name == start ? &scene : startScene;
    }
    if (startScene == nullptr) {
        problems << "pimo: the game has no scene " << platform::Quoted(start) << "\n";
        return 2;
    }

    platform::WindowOptions windowOptions;
    windowOptions.title = WindowTitle(*startScene);
    windowOptions.designSize = {game->designWidth, game->designHeight};
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.vsync = !options.fast;
    std::unique_ptr<platform::SdlWindow> window = platform::SdlWindow::Open(windowOptions, error);
    if (!window) {
        problems << "pimo: " << error << "; `pimo run` plays the game without a window\n";
        return 4;
    }

    // The sound, after the window (which ends SDL as it closes) and before the runtime (whose scripts stop
    // their voices as they go). A run for a screenshot is a test's: silent, the clips only measured. What
    // cannot sound is told once the log is there.
    std::vector<std::string> soundWarnings;
    std::unique_ptr<platform::SdlAudioDevice> audio;
    if (options.screenshot.empty()) {
        audio = platform::MakeGameAudio(
            game->soundClips, [&](std::string_view warning) { soundWarnings.emplace_back(warning); });
    } else {
        for (const platform::Problem& problem : platform::MeasureClipFiles(game->soundClips)) {
            soundWarnings.push_back(platform::FormatProblem(problem));
        }
    }
    std::optional<platform::PauseWhileAway> pauseWhileAway;
    if (audio) {
        pauseWhileAway.emplace(*audio);
    }

    // A recording is played back by `pimo run`, which starts from fresh stored settings: so does it.
    std::optional<TemporaryFolder> freshSettings;
    std::filesystem::path settingsFile = options.settingsFile;
    if (recording && settingsFile.empty()) {
        freshSettings.emplace();
        settingsFile = freshSettings->Path() / "settings.json";
    }

    Transcript transcript(out);
    platform::Log bootLog;  // the desktop system reports failed link handlers through a log of its own
    PlaySystem system(bootLog, transcript, options.screenshot.empty());
    platform::SdlInput live(*window);
    platform::HeadlessDevice replayed(frameSeconds, window->ScreenSize());
    ReplayedInput replayInput(live, *window, replayed,
                              recording                    ? ReplayedInput::Live::AlreadyRead
                              : options.screenshot.empty() ? ReplayedInput::Live::Taken
                                                           : ReplayedInput::Live::WindowOnly);
    TranscribedDevices transcribed(replayed, transcript, audio.get());
    platform::SdlClock clock(fixedSteps ? std::optional<float>(frameSeconds) : std::nullopt, !options.fast,
                             window->RefreshRate());

    platform::Devices devices = replayed.AsDevices();
    devices.clock = &clock;
    devices.window = window.get();
    devices.input = fixedSteps ? static_cast<platform::InputDevice*>(&replayInput) : &live;
    devices.system = &system;
    devices.audio = &transcribed;  // heard when there is sound; the headless device's record otherwise
    platform::RuntimeOptions runtimeOptions;
    runtimeOptions.randomSeed = options.seed;
    runtimeOptions.settingsFile = settingsFile;
    platform::Runtime runtime(devices, runtimeOptions);
    runtime.GetLog().AddSink(&transcript);
    TranscribeEvents(runtime, transcript);
    bootLog.AddSink(&transcript);
    for (std::string& warning : soundWarnings) {
        runtime.GetLog().Warning(std::move(warning));
    }

    platform::RendererSettings settings;
    for (const platform::GameSpriteImage& image : game->spriteImages) {
        settings.images[image.sprite] = {
            image.file, {image.pivotX, image.pivotY}, image.pixelsPerUnit, game->folder};
    }
    std::unique_ptr<platform::SceneRenderer> renderer =
        platform::SceneRenderer::Create(runtime.GetLog(), std::move(settings), error);
    if (!renderer) {
        problems << "pimo: " << error << "\n";
        runtime.GetLog().RemoveSink(&transcript);
        return 4;
    }
    // A frame like the last costs no drawing, and the window keeps showing what it shows.
    renderer->DrawOnlyChanges(true);
    platform::RuntimeHost(runtime).BeforeSceneLoad([&] {
        if (!window->Hidden()) {
            renderer->KeepForFade(runtime, window->PixelSize(), window->PixelLetterbox());
        }
    });
    platform::DrawnFrame drawn;
    if (options.afterDraw) {
        renderer->RecordInto(&drawn);
    }
    std::shared_ptr<platform::InstalledScenes> installed =
        platform::InstallGame(*game, runtime, [&](const platform::GameScene& scene) {
            transcript.Line(platform::FormatText("scene {0} loaded (index {1})", platform::Quoted(scene.name),
                                                 scene.index));
            window->SetTitle(WindowTitle(scene));
        });
    platform::RuntimeHost(runtime).LoadSceneNow(start);
    std::optional<SceneReloader> reloader;
    if (options.reload) {
        reloader.emplace(GameFileOf(options.gameFile), kinds, installed, game->folder);
    }

    // What the window gave each frame, read into a state of its own and recorded; the game sees the
    // recorded entries only, through the replay player, exactly as their replay will give them.
    platform::InputState windowInput;
    InputRecorder recorder;
    const std::optional<uint64_t> lastFrame = options.frames ? options.frames : replay.frames;
    ReplayPlayer player(replay);
    uint64_t frame = 0;
    int result = 0;
    while (!runtime.QuitRequested() && !window->CloseRequested() && (!lastFrame || frame < *lastFrame)) {
        ++frame;
        transcript.SetStamp(frame, runtime.GetTime().UnscaledElapsed() + static_cast<double>(frameSeconds));
        if (options.beforeFrame) {
            options.beforeFrame(frame);
        }
        if (recording) {
            windowInput.BeginFrame(frameSeconds);
            live.PollInput(windowInput);
            recorder.Record(frame, windowInput, replay.inputs);
        }
        player.Feed(frame, replayed, runtime, transcript);
        runtime.Frame();
        if (reloader) {
            reloader->Poll(runtime, problems);
        }
        if (window->Hidden()) {
            continue;  // minimised: the game goes on, with nothing to draw into
        }
        const platform::Vector2 pixels = window->PixelSize();
        const bool last = options.frames && frame == *options.frames;
        const bool shoot = last && !options.screenshot.empty();
        if (window->TakeExposed() || shoot) {
            renderer->Redraw();
        }
        const bool drew = renderer->Draw(runtime, pixels, window->PixelLetterbox());
        if (shoot) {
            const platform::FramePixels shot =
                platform::ReadFramePixels(static_cast<int32_t>(pixels.x), static_cast<int32_t>(pixels.y));
            if (!platform::SavePng(shot, options.screenshot, error)) {
                problems << "pimo: the screenshot was not saved: " << error << "\n";
                result = 1;
            }
        }
        if (drew) {
            window->Present();
        }
        if (options.afterDraw && !options.afterDraw(frame, runtime, drawn)) {
            break;
        }
    }
    if (window->CloseRequested() && !recording) {
        transcript.Line("the window was closed");  // a recording's replay ends there by its length instead
    }
    if (!options.screenshot.empty() && options.frames && frame < *options.frames) {
        problems << "pimo: the run ended at frame " << frame << ", before the screenshot's frame\n";
        result = 1;
    }
    player.TellUnplayed(transcript);
    transcript.Line(
        platform::FormatText("end of the run in scene {0}", platform::Quoted(runtime.ActiveSceneName())));
    runtime.GetLog().RemoveSink(&transcript);
    bootLog.RemoveSink(&transcript);
    if (recording) {
        if (frame > 0) {
            replay.frames = frame;
        }
        if (SaveRecording(replay, options.recordFile, problems)) {
            problems << "pimo: " << frame << " frames recorded into " << options.recordFile.generic_string()
                     << "; `pimo run` with --input " << options.recordFile.generic_string() << ", --scene "
                     << start << " and --seed " << options.seed << " plays them again\n";
        } else {
            result = 1;
        }
    }
    return result;
}

}  // namespace pimo
