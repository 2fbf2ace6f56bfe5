/*
 * Runs one editing session. It settles which scene file to show, builds the window, devices,
 * runtime, renderer and panels in turn, and hands them to an Editor, which the closing loop feeds
 * with events and asks for frames. A game that reads well is installed and its scene loaded; for
 * one that does not, the steps that need its plan are skipped. The Editor is given pointers to
 * earlier locals, so those must stay declared before it.
 */
#include "app/edit/edit_command.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <ostream>

#include "app/commands.h"
#include "app/edit/editor.h"
#include "app/edit/listed_scene.h"
#include "app/edit/live_value.h"
#include "app/kinds.h"
#include "app/temporary_folder.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/devices/sdl/sdl_clock.h"
#include "platform/devices/sdl/sdl_window.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/runtime_host.h"
#include "platform/scene_files/game_file.h"
#include "platform/scene_files/json_document.h"
#include "platform/scripts/kind_registry.h"
#include "platform/settings/stored_settings.h"

namespace pimo {

namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 800;
// Shared by the clock and the panels when frames are counted, so that both advance by the same
// step.
constexpr float kFrameSeconds = 1.0f / 60.0f;

}  // namespace

int EditGame(const EditOptions& options, std::ostream& out, std::ostream& problems) {
    platform::KindRegistry kinds;
    RegisterGameKinds(kinds);
    const std::filesystem::path gameFile = GameFileOf(options.gameFile);
    platform::GameFileResult game = platform::ReadGameFile(gameFile, kinds);
    // A game that does not read still shows the scene asked for, read-only, with the read's problems,
    // when the game file at least lists it.
    std::string start;
    std::filesystem::path sceneFile;
    if (game.Ok()) {
        start = options.scene.empty() ? game.game->scenes.front().name : options.scene;
        const platform::GameScene* scene = nullptr;
        for (const platform::GameScene& candidate : game.game->scenes) {
            scene = candidate.name == start ? &candidate : scene;
        }
        if (scene == nullptr) {
            problems << "pimo: the game has no scene " << platform::Quoted(start) << "\n";
            return 2;
        }
        sceneFile = scene->file;
    } else if (std::optional<ListedScene> listed = FindListedScene(gameFile, options.scene)) {
        problems << platform::FormatProblems(game.problems) << "pimo: " << listed->file.generic_string()
                 << " opens read-only\n";
        start = listed->name;
        sceneFile = listed->file;
    } else {
        problems << platform::FormatProblems(game.problems);
        return 1;
    }
    EditedGame edited;
    // Points into the local read result, which has to outlive the editor; null marks a game that
    // did not read.
    edited.game = game.Ok() ? &*game.game : nullptr;
    edited.kinds = &kinds;
    edited.sceneFile = sceneFile.generic_string();
    edited.readProblems = game.problems;
    std::string error;
    std::optional<SceneDocument> document = SceneDocument::Open(sceneFile, error);
    // With a good game an unopenable scene file ends the command. With a game that did not read, a
    // document that stands for the unreadable file takes its place, and the reason goes ahead of
    // the game's own problems.
    if (!document && game.Ok()) {
        problems << "pimo: " << error << "\n";
        return 1;
    }
    if (!document) {
        document = SceneDocument::Unreadable(sceneFile);
        edited.readProblems.insert(edited.readProblems.begin(), {edited.sceneFile, 0, 0, {}, error});
    }

    platform::WindowOptions windowOptions;
    windowOptions.title = start + " - pimo edit";
    if (game.Ok()) {
        windowOptions.designSize = {game.game->designWidth, game.game->designHeight};
    }
    windowOptions.width = options.windowWidth > 0 ? options.windowWidth : kDefaultWidth;
    windowOptions.height = options.windowHeight > 0 ? options.windowHeight : kDefaultHeight;
    std::unique_ptr<platform::SdlWindow> window = platform::SdlWindow::Open(windowOptions, error);
    if (!window) {
        problems << "pimo: " << error << "; `pimo check` checks a scene without a window\n";
        return 4;
    }

    // The editor is silent and leaves the player's stored settings alone: whatever a script stores while
    // the scene is open goes to a scratch file that goes with the session.
    TemporaryFolder scratch;
    // A counted run has to be repeatable: the clock and the panels step by a fixed time, the
    // editor is told so through fixedSteps, and the loop does not sleep.
    const bool counted = options.frames.has_value();
    platform::HeadlessDevice headless(kFrameSeconds, window->ScreenSize());
    platform::SdlClock clock(counted ? std::optional<float>(kFrameSeconds) : std::nullopt, false);
    // Starts from the headless set and swaps in a real clock and window; the other devices stay
    // headless.
    platform::Devices devices = headless.AsDevices();
    devices.clock = &clock;
    devices.window = window.get();
    platform::RuntimeOptions runtimeOptions;
    runtimeOptions.mode = platform::RunMode::Editing;
    runtimeOptions.settingsFile = scratch.Path() / "settings.json";
    edited.playerSettings =
        options.playerSettings.empty() ? platform::StoredSettings::DefaultFile() : options.playerSettings;
    edited.playSettings = scratch.Path() / "play-settings.json";
    edited.fixedSteps = counted;
    platform::Runtime runtime(devices, runtimeOptions);

    platform::RendererSettings settings;
    // Ok() is tested on each pass before the plan is touched, so a game that did not read leaves
    // the images empty.
    for (size_t index = 0; game.Ok() && index < game.game->spriteImages.size(); ++index) {
        const platform::GameSpriteImage& image = game.game->spriteImages[index];
        settings.images[image.sprite] = {image.file, {image.pivotX, image.pivotY}, image.pixelsPerUnit};
    }
    settings.sceneFade = {0.0f, 0.0f, platform::Color::Black()};  // an edited scene shows at once
    settings.bars = {0.13f, 0.14f, 0.16f, 1.0f};  // the view's surroundings, darker than panels
    std::unique_ptr<platform::SceneRenderer> renderer =
        platform::SceneRenderer::Create(runtime.GetLog(), std::move(settings), error);
    if (!renderer) {
        problems << "pimo: " << error << "\n";
        return 4;
    }
    std::unique_ptr<ImGuiLayer> panels = ImGuiLayer::Start(*window, error);
    if (!panels) {
        problems << "pimo: " << error << "\n";
        return 4;
    }
    if (counted) {
        panels->SetFixedFrameTime(kFrameSeconds);
    }
    // A read-only scene is never built again; it has nothing installed.
    auto installed = std::make_shared<platform::InstalledScenes>();
    if (game.Ok()) {
        installed = platform::InstallGame(*game.game, runtime);
        platform::RuntimeHost(runtime).LoadSceneNow(start);
    }
    // The document, the panels and edited are moved from here, so later code must reach the
    // document through the editor.
    Editor editor(
        runtime, *window, *renderer, std::move(panels), std::move(*document), start,
        SceneRebuilder(kinds, game.Ok() ? game.game->catalog : platform::AssetCatalog{}, installed, start),
        std::move(edited));
    if (game.Ok()) {
        std::vector<std::string> clips;
        std::vector<std::string> scenes;
        for (const platform::GameSoundClip& clip : game.game->soundClips) {
            clips.push_back(clip.id);
        }
        for (const platform::GameScene& each : game.game->scenes) {
            scenes.push_back(each.name);
        }
        editor.SettingsView().SetGameNames(game.game->sprites, std::move(clips), std::move(scenes));
    }
    if (!options.select.empty()) {
        // The path is looked up in the loaded scene, so this must follow LoadSceneNow. A path that
        // finds nothing is told, the session goes on with a null selection, and the result stays
        // as it was.
        platform::GameObject* selected = FindInScene(runtime, options.select);
        if (selected == nullptr) {
            problems << "pimo: the scene has no object " << platform::Quoted(options.select)
                     << " to select\n";
        }
        editor.Selection().Select(selected);
    }

    uint64_t frame = 0;
    int result = 0;
    // A frame count of 0 draws nothing and still returns 0.
    while (!editor.CloseRequested() && (!counted || frame < *options.frames)) {
        // Counted before anything can skip the pass, so the callbacks see frames from 1 and a
        // counted run still ends if its window is hidden.
        ++frame;
        if (options.beforeFrame) {
            options.beforeFrame(frame);
        }
        SDL_Event event;
        // Idle or minimised, the editor sleeps until something comes: an open scene costs no frames.
        // While the scene plays, the game reads the window's events itself.
        const bool idle = window->Hidden() || !editor.WantsAnotherFrame();
        // SDL_WaitEvent takes the event off the queue, so it must be handled here; the loop below
        // then drains what came with it.
        if (!editor.Playing() && !counted && idle && SDL_WaitEvent(&event) != 0) {
            editor.HandleEvent(event);
        }
        // Playing is asked again before each event because handling one may start a play; the
        // events still queued are then left for the game.
        while (!editor.Playing() && SDL_PollEvent(&event) != 0) {
            editor.HandleEvent(event);
        }
        if (window->Hidden()) {
            continue;
        }
        editor.DrawFrame();
        // Read after drawing and before Present, while the frame's pixels are still there. A
        // failed save turns the result to 1 but does not cut the frame short. A session that ends
        // before its last counted frame leaves no screenshot.
        if (counted && frame == *options.frames && !options.screenshot.empty()) {
            const platform::Vector2 pixels = window->PixelSize();
            const platform::FramePixels shot =
                platform::ReadFramePixels(static_cast<int32_t>(pixels.x), static_cast<int32_t>(pixels.y));
            if (!platform::SavePng(shot, options.screenshot, error)) {
                problems << "pimo: the screenshot was not saved: " << error << "\n";
                result = 1;
            }
        }
        // The answer is kept until after Present, so the frame that ends the session is shown too.
        const bool goOn = !options.afterDraw || options.afterDraw(frame, editor);
        window->Present();
        if (!goOn) {
            break;
        }
    }
    // Unsaved edits are told but not written, and they do not change the result.
    if (editor.Document().Edited()) {
        problems << "pimo: " << editor.Document().File().generic_string()
                 << " was left with edits that were not saved\n";
    }
    out << "the editor closed scene " << platform::Quoted(start) << "\n";
    return result;
}

}  // namespace pimo
