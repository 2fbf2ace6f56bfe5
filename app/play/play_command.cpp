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

bool Recording(const PlayOptions& options) {
    return !options.recordFile.empty();
}

// A replayed, counted or recorded run steps at the fixed frame time, so that it comes out the same.
bool FixedSteps(const PlayOptions& options) {
    return !options.replayFile.empty() || options.frames.has_value() || Recording(options);
}

std::string StartSceneName(const PlayOptions& options, const platform::GamePlan& game) {
    return options.scene.empty() ? game.scenes.front().name : options.scene;
}

// The checks made before a window opens, in the order a user meets them: 0 when the run may start, with
// its replay read and its first scene found; the exit code otherwise.
int CheckRun(const PlayOptions& options, const platform::GamePlan& game, Replay& replay,
             const platform::GameScene*& startScene, std::ostream& problems) {
    const bool recording = Recording(options);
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
    if (!ReadReplayIfGiven(options.replayFile, static_cast<float>(options.frameSeconds), replay, problems)) {
        return 1;
    }
    const std::string start = StartSceneName(options, game);
    for (const platform::GameScene& scene : game.scenes) {
        startScene = scene.name == start ? &scene : startScene;
    }
    if (startScene == nullptr) {
        problems << "pimo: the game has no scene " << platform::Quoted(start) << "\n";
        return 2;
    }
    return 0;
}

std::unique_ptr<platform::SdlWindow> OpenWindow(const PlayOptions& options, const platform::GamePlan& game,
                                                const platform::GameScene& startScene, std::string& error) {
    platform::WindowOptions windowOptions;
    windowOptions.title = WindowTitle(startScene);
    windowOptions.designSize = {game.designWidth, game.designHeight};
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.vsync = !options.fast;
    return platform::SdlWindow::Open(windowOptions, error);
}

// A run for a screenshot is a test's: silent, the clips only measured. What cannot sound is kept in
// warnings, to be told once the log is there.
std::unique_ptr<platform::SdlAudioDevice> OpenSound(const PlayOptions& options, platform::GamePlan& game,
                                                    std::vector<std::string>& warnings) {
    if (options.screenshot.empty()) {
        return platform::MakeGameAudio(game.soundClips,
                                       [&](std::string_view warning) { warnings.emplace_back(warning); });
    }
    for (const platform::Problem& problem : platform::MeasureClipFiles(game.soundClips)) {
        warnings.push_back(platform::FormatProblem(problem));
    }
    return nullptr;
}

// The devices of a windowed run, declared in the order each needs the ones before it.
struct WindowedDevices {
    WindowedDevices(const PlayOptions& options, platform::SdlWindow& window, platform::SdlAudioDevice* audio,
                    std::ostream& out)
        : transcript(out),
          system(bootLog, transcript, options.screenshot.empty()),
          live(window),
          replayed(static_cast<float>(options.frameSeconds), window.GetScreenSize()),
          replayInput(live, window, replayed,
                      Recording(options)           ? ReplayedInput::Live::AlreadyRead
                      : options.screenshot.empty() ? ReplayedInput::Live::Taken
                                                   : ReplayedInput::Live::WindowOnly),
          transcribed(replayed, transcript, audio),
          clock(FixedSteps(options) ? std::optional<float>(static_cast<float>(options.frameSeconds))
                                    : std::nullopt,
                options.fast ? platform::SdlClock::Pacing::Free : platform::SdlClock::Pacing::Paced,
                window.RefreshRate()),
          fixedSteps(FixedSteps(options)) {}

    platform::Devices Devices(platform::SdlWindow& window) {
        platform::Devices devices = replayed.AsDevices();
        devices.clock = &clock;
        devices.window = &window;
        devices.input = fixedSteps ? static_cast<platform::InputDevice*>(&replayInput) : &live;
        devices.system = &system;
        devices.audio = &transcribed;  // heard when there is sound; the headless device's record otherwise
        return devices;
    }

    Transcript transcript;
    platform::Log bootLog;  // the desktop system reports failed link handlers through a log of its own
    PlaySystem system;
    platform::SdlInput live;
    platform::HeadlessDevice replayed;
    ReplayedInput replayInput;
    TranscribedDevices transcribed;
    platform::SdlClock clock;
    bool fixedSteps;
};

platform::RendererSettings RendererSettingsOf(const platform::GamePlan& game) {
    platform::RendererSettings settings;
    for (const platform::GameSpriteImage& image : game.spriteImages) {
        settings.images[image.sprite] = {
            image.file, {image.pivotX, image.pivotY}, image.pixelsPerUnit, game.folder};
    }
    return settings;
}

// What the frame loop of a windowed run works with.
struct FrameLoop {
    const PlayOptions& options;
    platform::Runtime& runtime;
    platform::SdlWindow& window;
    platform::SceneRenderer& renderer;
    WindowedDevices& devices;
    Replay& replay;
    std::optional<SceneReloader>& reloader;
    const platform::DrawnFrame& drawn;
    std::ostream& problems;
};

// Draws the frame when it changed and, on the last frame of a run for a screenshot, saves it: false when
// the picture could not be saved.
bool DrawFrame(FrameLoop& loop, uint64_t frame) {
    const PlayOptions& options = loop.options;
    const platform::Vector2 pixels = loop.window.PixelSize();
    const bool last = options.frames && frame == *options.frames;
    const bool shoot = last && !options.screenshot.empty();
    if (loop.window.TakeExposed() || shoot) {
        loop.renderer.Redraw();
    }
    const bool drew = loop.renderer.Draw(loop.runtime, pixels, loop.window.PixelLetterbox());
    bool saved = true;
    if (shoot) {
        const platform::FramePixels shot =
            platform::ReadFramePixels(static_cast<int32_t>(pixels.x), static_cast<int32_t>(pixels.y));
        std::string error;
        if (!platform::SavePng(shot, options.screenshot, error)) {
            loop.problems << "pimo: the screenshot was not saved: " << error << "\n";
            saved = false;
        }
    }
    if (drew) {
        loop.window.Present();
    }
    return saved;
}

// Plays frames until the game quits, the window closes or the run's length is reached, and tells how the
// run ended and what of its replay went unplayed; the frames played.
uint64_t PlayFrames(FrameLoop& loop, int& result) {
    const PlayOptions& options = loop.options;
    const auto frameSeconds = static_cast<float>(options.frameSeconds);
    // What the window gave each frame, read into a state of its own and recorded; the game sees the
    // recorded entries only, through the replay player, exactly as their replay will give them.
    platform::InputState windowInput;
    InputRecorder recorder;
    const std::optional<uint64_t> lastFrame = options.frames ? options.frames : loop.replay.frames;
    ReplayPlayer player(loop.replay);
    uint64_t frame = 0;
    while (!loop.runtime.QuitRequested() && !loop.window.CloseRequested() &&
           (!lastFrame || frame < *lastFrame)) {
        ++frame;
        loop.devices.transcript.SetStamp(
            frame, loop.runtime.GetTime().UnscaledElapsed() + static_cast<double>(frameSeconds));
        if (options.beforeFrame) {
            options.beforeFrame(frame);
        }
        if (Recording(options)) {
            windowInput.BeginFrame(frameSeconds);
            loop.devices.live.PollInput(windowInput);
            recorder.Record(frame, windowInput, loop.replay.inputs);
        }
        player.Feed(frame, loop.devices.replayed, loop.runtime, loop.devices.transcript);
        loop.runtime.Frame();
        if (loop.reloader) {
            loop.reloader->Poll(loop.runtime, loop.problems);
        }
        if (loop.window.Hidden()) {
            continue;  // minimised: the game goes on, with nothing to draw into
        }
        if (!DrawFrame(loop, frame)) {
            result = 1;
        }
        if (options.afterDraw && !options.afterDraw(frame, loop.runtime, loop.drawn)) {
            break;
        }
    }
    if (loop.window.CloseRequested() && !Recording(options)) {
        // a recording's replay ends there by its length instead
        loop.devices.transcript.Line("the window was closed");
    }
    if (!options.screenshot.empty() && options.frames && frame < *options.frames) {
        loop.problems << "pimo: the run ended at frame " << frame << ", before the screenshot's frame\n";
        result = 1;
    }
    player.TellUnplayed(loop.devices.transcript);
    return frame;
}

}  // namespace

int PlayGame(const PlayOptions& options, std::ostream& out, std::ostream& problems) {
    platform::KindRegistry kinds;
    RegisterGameKinds(kinds);
    std::optional<platform::GamePlan> game =
        ReadGameToPlay(GameFileOf(options.gameFile), kinds, options.scene, problems);
    if (!game) {
        return 1;
    }
    Replay replay;
    const platform::GameScene* startScene = nullptr;
    if (const int refused = CheckRun(options, *game, replay, startScene, problems); refused != 0) {
        return refused;
    }
    std::string error;
    std::unique_ptr<platform::SdlWindow> window = OpenWindow(options, *game, *startScene, error);
    if (!window) {
        problems << "pimo: " << error << "; `pimo run` plays the game without a window\n";
        return 4;
    }

    // The sound, after the window (which ends SDL as it closes) and before the runtime (whose scripts stop
    // their voices as they go).
    std::vector<std::string> soundWarnings;
    std::unique_ptr<platform::SdlAudioDevice> audio = OpenSound(options, *game, soundWarnings);
    std::optional<platform::PauseWhileAway> pauseWhileAway;
    if (audio) {
        pauseWhileAway.emplace(*audio);
    }

    // A recording is played back by `pimo run`, which starts from fresh stored settings: so does it.
    std::optional<TemporaryFolder> freshSettings;
    std::filesystem::path settingsFile = options.settingsFile;
    if (Recording(options) && settingsFile.empty()) {
        freshSettings.emplace();
        settingsFile = freshSettings->Path() / "settings.json";
    }

    WindowedDevices devices(options, *window, audio.get(), out);
    Transcript& transcript = devices.transcript;
    platform::RuntimeOptions runtimeOptions;
    runtimeOptions.randomSeed = options.seed;
    runtimeOptions.settingsFile = settingsFile;
    platform::Runtime runtime(devices.Devices(*window), runtimeOptions);
    runtime.GetLog().AddSink(&transcript);
    TranscribeEvents(runtime, transcript);
    devices.bootLog.AddSink(&transcript);
    for (std::string& warning : soundWarnings) {
        runtime.GetLog().Warning(std::move(warning));
    }

    std::unique_ptr<platform::SceneRenderer> renderer =
        platform::SceneRenderer::Create(runtime.GetLog(), RendererSettingsOf(*game), error);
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
    const std::string start = StartSceneName(options, *game);
    platform::RuntimeHost(runtime).LoadSceneNow(start);
    std::optional<SceneReloader> reloader;
    if (options.reload) {
        reloader.emplace(GameFileOf(options.gameFile), kinds, installed, game->folder);
    }

    FrameLoop loop{options, runtime, *window, *renderer, devices, replay, reloader, drawn, problems};
    int result = 0;
    const uint64_t frame = PlayFrames(loop, result);
    transcript.Line(
        platform::FormatText("end of the run in scene {0}", platform::Quoted(runtime.GetActiveSceneName())));
    runtime.GetLog().RemoveSink(&transcript);
    devices.bootLog.RemoveSink(&transcript);
    if (Recording(options)) {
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
