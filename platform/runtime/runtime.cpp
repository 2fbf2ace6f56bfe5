#include "platform/runtime/runtime.h"

#include <algorithm>

#include "platform/runtime/pointer_dispatcher.h"

namespace platform {

Runtime::Runtime(Devices devices, RuntimeOptions options) : devices_(devices), options_(std::move(options)) {
    random_.Seed(options_.randomSeed);
    std::filesystem::path file =
        options_.settingsFile.empty() ? StoredSettings::DefaultFile() : options_.settingsFile;
    settings_ = std::make_unique<StoredSettings>(std::move(file), &log_, options_.settingsSharing);
}

void Runtime::FollowMasterVolume(std::string settingKey) {
    masterVolumeSetting_ = std::move(settingKey);
    settings_->Changed().Unsubscribe({this, 0});
    if (masterVolumeSetting_.empty()) {
        soundManager_.SetMasterVolume(1.0f);
        return;
    }
    settings_->Changed().Subscribe({this, 0}, [this](std::string_view key) {
        if (key == masterVolumeSetting_) {
            ApplyMasterVolumeSetting();
        }
    });
    ApplyMasterVolumeSetting();
}

void Runtime::FollowProgress(std::vector<std::string> settings, std::vector<std::string> scenes) {
    for (const std::string& key : settings) {
        settings_->KeepHighest(key);
    }
    progressSettings_ = std::move(settings);
    progressScenes_ = std::move(scenes);
    settings_->ChangedElsewhere().Unsubscribe({this, 1});
    settings_->ChangedElsewhere().Subscribe({this, 1}, [this](std::string_view key) {
        const auto listed = [](const std::vector<std::string>& names, std::string_view name) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        if (listed(progressSettings_, key) && listed(progressScenes_, ActiveSceneName()) &&
            !scenes_.HasRequest()) {
            LoadScene(std::string(ActiveSceneName()));
        }
    });
}

void Runtime::ApplyMasterVolumeSetting() {
    soundManager_.SetMasterVolume(settings_->GetFloat(masterVolumeSetting_, 1.0f));
}

Runtime::~Runtime() {
    // Routines reach into scripts: end them before any script is freed. No hook runs while a run is torn
    // down.
    scheduler_.Clear();
}

// The frame. Each step sits where it does for a reason:
//  1. Time first, so every hook of the frame sees one delta and one time scale.
//  2. Input next: the previous frame's edges are cleared, then the device reports this frame's, and what
//     the device reported is finished in one place (the mouse read as a touch), whatever the device.
//  3. Objects made between frames (by a loader or a test) join the game as one, so they are in play this
//     frame. During the frame, objects made by a hook join inside the call that makes them.
//  4. Newcomers get OnFirstFrame before anybody's OnFrame, so their set-up is done when others look.
//  5. Pointer hooks (press, drag, release) after the newcomers have taken their places, so that every
//     OnFrame sees this frame's press and drag already delivered; then the "Cancel" button's click on the
//     UI (see PointerUi::PressCancelButton), as a tap's click would come.
//  6. OnFrame of every script that is live at its turn of the walk: one switched on during the pass gets
//     it in this pass, after those listed before it, and none gets it twice.
//  7. Delayed calls, then routines, that fall due: after OnFrame, so what a routine waits for was set up
//     this frame, and before OnLateFrame, which sees their effects.
//  8. OnLateFrame, after every OnFrame and routine step, for the scripts that had this frame's OnFrame:
//     one switched on after step 6 begins with the next frame.
//  9. The overlay pass draws what the frame decided.
// 10. A scene load asked for during the frame replaces the scene once all of the frame's work is done.
// 11. Destruction last: a destroyed object stays usable until the whole frame has finished with it.
void Runtime::Frame() {
    inFrame_ = true;
    graph_.SetJoining(Joining::AtOnce);
    const float realSeconds = devices_.clock != nullptr ? devices_.clock->NextFrameSeconds() : 0.0f;
    time_.BeginFrame(realSeconds);

    input_.BeginFrame(time_.UnscaledDeltaTime());
    if (devices_.input != nullptr) {
        devices_.input->PollInput(input_);
    }
    input_.FinishPolling();

    graph_.JoinWaiting();
    lifecycle_.RunFirstFrames();

    // The dispatcher acts only on a pointer button that is down, held or just released: with none, its
    // look-up is skipped, which most frames are.
    if (input_.PointerButtonDown(0) || input_.PointerButtonHeld(0) || input_.PointerButtonUp(0)) {
        PointerDispatcher::Of(*this).Dispatch(*this, [](Script& script, PointerHook hook) {
            hook == PointerHook::Press  ? script.OnPointerPress()
            : hook == PointerHook::Drag ? script.OnPointerDrag()
                                        : script.OnPointerRelease();
        });
    }
    if (IsPlaying() && input_.ButtonDown("Cancel")) {
        PointerDispatcher::Of(*this).PressCancelButton(*this);
    }

    lifecycle_.RunFrame();
    if (IsPlaying()) {
        scheduler_.Step(time_.FrameCount(), time_.DeltaTime(), time_.UnscaledDeltaTime());
    }
    lifecycle_.RunLateFrame();
    lifecycle_.RunOverlay();

    RunSceneLoad();
    graph_.RunDestruction();
    graph_.SetJoining(Joining::AtNextJoin);
    inFrame_ = false;
}

bool Runtime::LoadSceneNow(std::string_view name) {
    if (!scenes_.Request(name)) {
        return false;
    }
    // Inside a frame, or while a scene is being loaded (a script's OnCreate asking), the scene may not
    // change under the hooks still to run: the frame's own load step does it instead.
    if (!inFrame_ && !scenes_.IsLoading()) {
        RunSceneLoad();
    }
    return true;
}

void Runtime::RunSceneLoad() {
    if (sceneReady_ && scenes_.HasRequest() && !sceneReady_(scenes_.RequestedName())) {
        return;  // still asked for: the scene in play goes on, and the next load step asks again
    }
    if (!scenes_.PrepareRequest(*this)) {
        return;  // the scene asked for cannot be built, and the one in play goes on
    }
    if (beforeSceneLoad_ && scenes_.HasRequest()) {
        beforeSceneLoad_();
    }
    scenes_.RunLoad(*this);
}

void Runtime::Quit() {
    quitRequested_ = true;
    if (devices_.system != nullptr) {
        devices_.system->Quit();
    }
}

void Runtime::OpenLink(std::string_view link) {
    if (devices_.system != nullptr) {
        devices_.system->OpenLink(link);
    }
}

Vector2 Runtime::ScreenSize() const {
    return devices_.window != nullptr ? devices_.window->ScreenSize() : Vector2{};
}

// --- Editing ---------------------------------------------------------------------------------------------

void Runtime::NotifySettingsEdited(Script& script) {
    if (!IsPlaying()) {
        ++settingsEditsHeard_;
        script.OnSettingsEdited();
    }
}

void Runtime::DrawSelectedGuides(GameObject& selected) {
    for (size_t index = 0; index < selected.ComponentCount(); ++index) {
        if (auto* script = dynamic_cast<Script*>(&selected.GetComponentAt(index))) {
            script->OnSelectedGuideDraw();
        }
    }
}

}  // namespace platform
