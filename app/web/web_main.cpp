// The game in a browser tab: the game's files are in the module's file system under /game, stored settings
// persist in the browser's IndexedDB under /persist, and the browser's animation frames drive the game's
// frames. Every line of the run's record goes to the page's console.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/game_to_play.h"
#include "app/kinds.h"
#include "app/transcript.h"
#include "app/web/blend_check.h"
#include "app/window_title.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/devices/web/web_audio.h"
#include "platform/devices/web/web_canvas.h"
#include "platform/devices/web/web_clock.h"
#include "platform/devices/web/web_input.h"
#include "platform/devices/web/web_settings.h"
#include "platform/devices/web/web_system.h"
#include "platform/render/scene_renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/runtime_host.h"
#include "platform/scene_files/game_file.h"
#include "platform/scene_files/json_document.h"
#include "platform/scripts/kind_registry.h"
#include "platform/text/text_format.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kGameFile = "/game/game.json";
constexpr const char* kFontFile = "game.woff2";      // beside the page, which loads it as a web font
constexpr const char* kSettingsFolder = "/persist";  // also the name of its IndexedDB database
constexpr const char* kSettingsFile = "/persist/settings.json";
constexpr int kStorageWaitSeconds = 5;  // how long the game waits for the browser's storage at the start

// A message on the page itself, for what leaves the game unable to start: never a blank screen.
void ShowProblem(const std::string& text) {
    std::cerr << "pimo: " << text << std::endl;
    EM_ASM({ Module.pimoProblem(UTF8ToString($0)); }, text.c_str());
}

// What the page's address asks for (?scene=Name, ?fixed=1, ?frames=N, ?check=blend), or empty.
std::string PageParameter(const char* name) {
    auto* value = reinterpret_cast<char*>(static_cast<intptr_t>(EM_ASM_INT(
        { return allocateUTF8(new URLSearchParams(location.search).get(UTF8ToString($0)) || ""); }, name)));
    std::string result(value);
    free(value);
    return result;
}

// `pimo run`'s frame time and seed, for a page that must draw the same pixels each time (?fixed=1).
constexpr float kFixedFrameSeconds = 1.0f / 60.0f;
constexpr uint64_t kFixedSeed = 0x5EED;

class WebGame {
public:
    bool Start(std::string& problem);
    void Frame();
    // The page was hidden (another tab, the phone locked, the page left) or is back: hidden, the loop
    // stops, so the game's time and its sound stand still, and the stored settings go to the browser's
    // storage, the page being one the browser may end at any moment.
    void SetHidden(bool hidden);
    // A phone held sideways: the loop pauses behind the page's picture of a phone turning.
    void SetSideways(bool sideways) { PauseFor(kSideways, sideways); }
    uint64_t FrameCount() const { return frame_; }
    double GameSeconds() const { return runtime_ ? runtime_->GetTime().Elapsed() : 0.0; }
    // The page has put the files it fetches after the first frame into the file system: their sounds are
    // decoded now, and a scene load that waited for them goes ahead.
    void LaterFilesArrived();
    // The browser's back gesture inside a level: the start menu, asked for as the game's home button does.
    void BackToStart() {
        if (runtime_ && game_) {
            runtime_->LoadScene(game_->scenes.front().name);
        }
    }

private:
    void PauseFor(uint8_t reason, bool paused);
    bool SceneReady(std::string_view scene);

    platform::KindRegistry kinds_;
    std::optional<platform::GamePlan> game_;
    platform::WebCanvas canvas_;
    platform::WebInput input_{canvas_};
    platform::WebClock clock_;
    platform::WebSystem system_;
    platform::WebAudio audio_;
    std::unique_ptr<platform::HeadlessDevice> silent_;  // the other devices' stand-in: a record of sounds
    pimo::Transcript transcript_{std::cout};
    std::unique_ptr<platform::Runtime> runtime_;
    std::unique_ptr<platform::SceneRenderer> renderer_;
    std::unique_ptr<platform::WebSettingsSharing> sharing_;
    std::vector<const platform::GameSoundClip*> laterClips_;  // their files still to come
    bool laterArrived_ = false;
    bool sound_ = false;  // the browser gives Web Audio  // every file of the game is in the file system
    uint64_t frame_ = 0;
    uint64_t lastFrame_ = 0;                 // ?frames=N: the loop stops after frame N is drawn; 0 runs on
    static constexpr uint8_t kHidden = 1;    // the page is hidden
    static constexpr uint8_t kSideways = 2;  // a phone is held sideways
    uint8_t pausedFor_ = 0;                  // the reasons the loop is paused for
    bool stopped_ = false;                   // the loop has ended for good
};

bool WebGame::Start(std::string& problem) {
    pimo::RegisterGameKinds(kinds_);
    std::string start = PageParameter("scene");
    std::string unplayable;
    std::optional<platform::GamePlan> read = pimo::ReadGameToPlay(kGameFile, kinds_, start, unplayable);
    const auto known = [&](const platform::GameScene& scene) { return scene.name == start; };
    if (read && std::none_of(read->scenes.begin(), read->scenes.end(), known)) {
        // A page opened on a scene the game lacks starts at the first one.
        const bool asked = !start.empty();
        start = read->scenes.front().name;
        if (asked) {
            read = pimo::ReadGameToPlay(kGameFile, kinds_, start, unplayable);
        }
    }
    if (!read) {
        problem = "the game could not be loaded:\n" + unplayable;
        return false;
    }
    game_ = std::move(read);
    const platform::Vector2 design{game_->designWidth, game_->designHeight};
    if (!canvas_.Open(kCanvas, design, problem)) {
        return false;
    }
    input_.Listen(kCanvas);
    std::string audioProblem;
    const bool sound = audio_.Open(audioProblem);
    sound_ = sound;
    laterArrived_ = EM_ASM_INT({ return Module.pimoLaterFilesIn ? 1 : 0; }) != 0;
    if (sound) {
        for (const platform::GameSoundClip& clip : game_->soundClips) {
            if (clip.path.empty()) {
                continue;
            }
            std::error_code error;
            if (laterArrived_ || std::filesystem::exists(clip.path, error)) {
                audio_.LoadClip(clip.id, clip.path.generic_string());
            } else {
                laterClips_.push_back(&clip);
            }
        }
    }

    silent_ = std::make_unique<platform::HeadlessDevice>(1.0f / 60.0f, design);
    platform::Devices devices = silent_->AsDevices();
    devices.clock = &clock_;
    devices.input = &input_;
    devices.window = &canvas_;
    devices.system = &system_;
    if (sound) {
        devices.audio = &audio_;
    }
    platform::RuntimeOptions options;
    options.randomSeed = static_cast<uint64_t>(emscripten_get_now());
    if (PageParameter("fixed") == "1") {
        clock_.SetFixedStep(kFixedFrameSeconds);
        options.randomSeed = kFixedSeed;
    }
    lastFrame_ = std::strtoull(PageParameter("frames").c_str(), nullptr, 10);
    options.settingsFile = kSettingsFile;
    // The tabs of the game meet in the browser's storage, not in the file, which is this tab's own.
    options.settingsSharing = platform::StoredSettings::Sharing::Host;
    runtime_ = std::make_unique<platform::Runtime>(devices, options);
    runtime_->GetLog().AddSink(&transcript_);
    if (!sound) {
        runtime_->GetLog().Warning("[Sound] " + audioProblem);
    }
    const auto* storage = reinterpret_cast<const char*>(
        static_cast<intptr_t>(EM_ASM_INT({ return Module.pimoStorageProblem || 0; })));
    if (storage != nullptr) {
        runtime_->GetLog().Warning(std::string("[Settings] ") + storage);
    }

    platform::RendererSettings settings;
    settings.font = kFontFile;
    for (const platform::GameSpriteImage& image : game_->spriteImages) {
        settings.images[image.sprite] = {
            image.file, {image.pivotX, image.pivotY}, image.pixelsPerUnit, game_->folder};
    }
    renderer_ = platform::SceneRenderer::Create(runtime_->GetLog(), std::move(settings), problem);
    if (!renderer_) {
        return false;
    }
    // A frame like the last is not drawn again: the canvas keeps showing it, and a still menu costs the
    // phone's GPU nothing.
    renderer_->DrawOnlyChanges(true);
    platform::RuntimeHost(*runtime_).BeforeSceneLoad([this] {
        if (!canvas_.Hidden()) {
            renderer_->KeepForFade(*runtime_, canvas_.PixelSize(), canvas_.PixelLetterbox());
        }
    });
    platform::RuntimeHost(*runtime_).HoldSceneLoadsUntil(
        [this](std::string_view scene) { return SceneReady(scene); });
    platform::InstallGame(*game_, *runtime_, [this](const platform::GameScene& scene) {
        transcript_.Line(
            platform::FormatText("scene {0} loaded (index {1})", platform::Quoted(scene.name), scene.index));
        EM_ASM({ document.title = UTF8ToString($0); }, pimo::WindowTitle(scene).c_str());
        EM_ASM({ Module.pimoSceneLoaded($0 != 0); }, scene.name == game_->scenes.front().name ? 1 : 0);
    });
    platform::RuntimeHost(*runtime_).LoadSceneNow(start);
    // Without storage nothing is written over what it may hold: the progress lasts until the page closes.
    if (EM_ASM_INT({ return Module.pimoStorageOff ? 0 : 1; }) != 0) {
        sharing_ = std::make_unique<platform::WebSettingsSharing>(runtime_->GetSettings(), kSettingsFolder,
                                                                  kSettingsFile);
    }
    return true;
}

// The first scene's files come with the module; any other scene waits for the rest, behind the page's
// loading bar, rather than showing a placeholder or playing silent.
bool WebGame::SceneReady(std::string_view scene) {
    // Its sounds decoded too, so that a sound played as the scene starts is heard.
    if ((laterArrived_ && !(sound_ && audio_.Decoding())) || scene == game_->scenes.front().name) {
        return true;
    }
    EM_ASM({ Module.pimoAwaitLaterFiles(); });
    return false;
}

void WebGame::LaterFilesArrived() {
    laterArrived_ = true;
    for (const platform::GameSoundClip* clip : laterClips_) {
        audio_.LoadClip(clip->id, clip->path.generic_string());
    }
    laterClips_.clear();
}

void WebGame::Frame() {
    canvas_.Measure();
    ++frame_;
    transcript_.SetStamp(frame_, runtime_->GetTime().UnscaledElapsed());
    runtime_->Frame();
    if (runtime_->QuitRequested()) {
        transcript_.Line("the game quits");
        stopped_ = true;
        emscripten_cancel_main_loop();
        return;
    }
    if (canvas_.Hidden()) {
        return;  // the game goes on, with nothing to draw into
    }
    renderer_->Draw(*runtime_, canvas_.PixelSize(), canvas_.PixelLetterbox());
    if (frame_ == 1) {
        EM_ASM({ Module.pimoFirstFrame(); });
    }
    if (frame_ == lastFrame_) {
        transcript_.Line(platform::FormatText("stopped after frame {0}", frame_));
        stopped_ = true;
        emscripten_cancel_main_loop();
    }
}

void WebGame::SetHidden(bool hidden) {
    if (hidden) {
        // Every change is handed over as it is made; this one takes in what another tab saved meanwhile and
        // makes sure no hand-over is left waiting when the browser ends the page.
        EM_ASM({
            if (Module.pimoSettingsHandOver) {
                Module.pimoSettingsHandOver();
            }
        });
    }
    PauseFor(kHidden, hidden);
}

// One loop, paused while any reason holds: a page shown again while the phone is still sideways stays
// paused behind its picture, and the clock restarts only when the last reason ends, so no game time
// passes for either.
void WebGame::PauseFor(uint8_t reason, bool paused) {
    if (stopped_) {
        return;
    }
    const bool wasPaused = pausedFor_ != 0;
    pausedFor_ = paused ? (pausedFor_ | reason) : (pausedFor_ & ~reason);
    const bool isPaused = pausedFor_ != 0;
    if (isPaused == wasPaused) {
        return;
    }
    if (isPaused) {
        emscripten_pause_main_loop();
        return;
    }
    clock_.Resume();
    renderer_->Redraw();
    emscripten_resume_main_loop();
}

WebGame* game = nullptr;

void RunFrame() {
    game->Frame();
}

}  // namespace

// The page's visibility, from its events (see PimoStart): 1 hidden, 0 shown.
extern "C" EMSCRIPTEN_KEEPALIVE void PimoPageHidden(int hidden) {
    if (game != nullptr) {
        game->SetHidden(hidden != 0);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void PimoSideways(int sideways) {
    if (game != nullptr) {
        game->SetSideways(sideways != 0);
    }
}

// For the page's console and its tests: frames run so far, and the game's own clock in seconds.
extern "C" EMSCRIPTEN_KEEPALIVE double PimoFrameCount() {
    return game != nullptr ? static_cast<double>(game->FrameCount()) : 0.0;
}
extern "C" EMSCRIPTEN_KEEPALIVE double PimoGameSeconds() {
    return game != nullptr ? game->GameSeconds() : 0.0;
}

// Called by the page once the stored settings have been read back from the browser's storage.
extern "C" EMSCRIPTEN_KEEPALIVE void PimoStart() {
    std::string problem;
    if (PageParameter("check") == "blend") {
        if (!pimo::RunBlendCheck(kCanvas, problem)) {
            ShowProblem(problem);
        }
        return;
    }
    game = new WebGame();  // lives as long as the page
    if (!game->Start(problem)) {
        ShowProblem(problem);
        return;
    }
    emscripten_set_main_loop(RunFrame, 0, false);
    EM_ASM({
        var tell = function(hidden) {
            Module.ccall("PimoPageHidden", null, ["number"], [hidden ? 1 : 0]);
        };
        document.addEventListener(
            "visibilitychange", function() { tell(document.hidden); });
        window.addEventListener(
            "pagehide", function() { tell(true); });
        window.addEventListener(
            "pageshow", function() { tell(document.hidden); });
        if (document.hidden) {
            tell(true);  // opened in a tab behind others
        }
    });
}

extern "C" EMSCRIPTEN_KEEPALIVE void PimoLaterFilesArrived() {
    if (game != nullptr) {
        game->LaterFilesArrived();
    }
}

// Called by the page when the browser goes back from a level's history entry.
extern "C" EMSCRIPTEN_KEEPALIVE void PimoBackToStart() {
    if (game != nullptr) {
        game->BackToStart();
    }
}

int main() {
    // The progress folder lives in IndexedDB; the game starts once what was kept there is back. A browser
    // with no IndexedDB, one that refuses it, or one that never answers still gets the game, with its
    // progress kept only until the page closes, and nothing written over what the storage may hold.
    EM_ASM(
        {
            var started = false;
            var start = function(problem) {
                if (started) {
                    return;
                }
                started = true;
                if (problem) {
                    Module.pimoStorageOff = true;
                    Module.pimoStorageProblem =
                        allocateUTF8("the browser's storage cannot be read (" + problem +
                                     "); progress lasts until the page is closed");
                    Module.pimoNotice(
                        "This browser does not keep the game's progress: it lasts until the page is closed.");
                }
                Module.ccall("PimoStart", null, [], []);
            };
            FS.mkdir("/persist");
            var storage = null;
            try {
                storage = window.indexedDB;
            } catch (error) {
                return start(error);
            }
            if (!storage) {
                return start("it has no IndexedDB");
            }
            FS.mount(IDBFS, {}, "/persist");
            setTimeout(
                function() { start("it did not answer in " + $0 + " s"); }, $0 * 1000);
            FS.syncfs(
                true, function(error) { start(error); });
        },
        kStorageWaitSeconds);
    return 0;
}
