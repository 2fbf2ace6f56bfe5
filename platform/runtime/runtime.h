#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/event_system.h"
#include "platform/input/input.h"
#include "platform/input/time.h"
#include "platform/objects/game_object.h"
#include "platform/objects/scene_graph.h"
#include "platform/runtime/assets.h"
#include "platform/runtime/devices.h"
#include "platform/runtime/overlay.h"
#include "platform/runtime/scene_loader.h"
#include "platform/runtime/shader_library.h"
#include "platform/runtime/sound_manager.h"
#include "platform/scripts/game_event_bus.h"
#include "platform/scripts/name.h"
#include "platform/scripts/object_messages.h"
#include "platform/scripts/per_run.h"
#include "platform/scripts/random.h"
#include "platform/scripts/run_mode.h"
#include "platform/scripts/scheduler.h"
#include "platform/scripts/script.h"
#include "platform/scripts/script_lifecycle.h"
#include "platform/scripts/value.h"
#include "platform/settings/stored_settings.h"
#include "platform/text/log.h"

namespace platform {

struct RuntimeOptions {
    RunMode mode = RunMode::Playing;
    uint64_t randomSeed = 0x5EED;
    // Where stored settings live; empty means the user's data folder (StoredSettings::DefaultFile).
    std::filesystem::path settingsFile;
    // How copies of the game running at once meet (see StoredSettings::Sharing).
    StoredSettings::Sharing settingsSharing = StoredSettings::Sharing::File;
};

// One run of the game: the frame loop over the scene graph, the scripts' lifecycle, the scheduler of
// routines and delayed calls, the scenes, and the services scripts use. Everything a run owns dies with
// it, so each new Runtime starts as fresh as a new program.
class Runtime {
public:
    explicit Runtime(Devices devices, RuntimeOptions options = {});
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // --- The frame -------------------------------------------------------------------------------------
    void Frame();

    // --- Scene objects -----------------------------------------------------------------------------------
    // A new object, last among its parent's children. Its scripts' OnCreate and OnActivate run when it
    // joins the game: at once when made from a hook, else at the next Awaken (each frame begins with one),
    // so that whoever builds it can fill in its settings first. What a script may rely on at its OnCreate
    // is written at SceneGraph.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr) {
        return graph_.CreateObject(std::move(name), parent);
    }
    // An object that is only ever copied: never in play, found by no lookup.
    GameObject& CreateTemplate(std::string name) { return graph_.CreateTemplate(std::move(name)); }
    // Copies an object with its children, components and their settings under `parent`. References
    // inside the copied tree point into the copy. Made during a frame, the copy joins the game inside this
    // call; between frames, at the next Awaken, like any new object.
    GameObject& Instantiate(const GameObject& source, GameObject* parent = nullptr) {
        return graph_.Instantiate(source, parent);
    }
    // Destroyed at the end of the frame, with its children; until then it goes on as before.
    void Destroy(GameObject& object) { graph_.Destroy(object); }
    // Delivers OnCreate and OnActivate to every object made since the last call.
    void Awaken() { graph_.JoinWaiting(); }

    // Lookups of active objects. A name with "/" is a path of child names ending at the object sought,
    // "TimerIcon/Bar"; a leading "/" anchors the path at a root.
    GameObject* FindObject(std::string_view nameOrPath) const { return graph_.FindObject(nameOrPath); }
    GameObject* FindWithTag(std::string_view tag) const { return graph_.FindWithTag(tag); }
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const { return graph_.FindAllWithTag(tag); }
    template <typename T>
    T* FindComponent() const {
        return graph_.FindComponent<T>();
    }
    size_t ObjectCount() const { return graph_.ObjectCount(); }
    const SceneChanges& Changes() const { return graph_.Changes(); }
    // A sprite renderer's layer or order changed: rankings by drawing order are worked out again.
    void NoteDrawOrderChanged() { ++graph_.Changes().drawOrder; }
    // Active objects in play that have no parent, in the order they were made: where the UI's draw order
    // starts. The visit must not create or destroy objects.
    template <typename Visit>
    void ForEachActiveRoot(Visit&& visit) const {
        graph_.ForEachActiveRoot(visit);
    }

    // Every root in play, inactive ones included (templates are not), in the order they were made.
    template <typename Visit>
    void ForEachRootInPlay(Visit&& visit) const {
        graph_.ForEachRootInPlay(visit);
    }

    // --- Messages and named reads ---------------------------------------------------------------------
    // Every component of `target` that declares an operation `message` runs it, before this returns.
    void SendMessage(GameObject& target, Name message) { messages_.Send(target, message); }
    // The named value of a component's declared field; nothing when it has no field of that name.
    std::optional<Value> ReadState(const Component& component, Name field) const {
        return ObjectMessages::ReadState(component, field);
    }
    // The same read as a T, with no Value made: nothing also when the field is not a T.
    template <typename T>
    std::optional<T> ReadState(const Component& component, Name field) const {
        return ObjectMessages::ReadState<T>(component, field);
    }

    // --- Scenes and application ----------------------------------------------------------------------
    // Scenes in order; a scene's index is its place in this list.
    // `prepare`, when given, runs before each load of the scene, while the scene in play is still there:
    // false keeps that one (see SceneLoader::PrepareRequest).
    void AddScene(std::string name, SceneBuilder builder, ScenePreparer prepare = {}) {
        scenes_.AddScene(std::move(name), std::move(builder), std::move(prepare));
    }
    std::vector<SceneInfo> Scenes() const { return scenes_.Scenes(); }
    // Asks for the scene to replace the current one at the frame's load step. A name that is not in the
    // scene list loads nothing (a warning says so) and returns false. This is the only load scripts have:
    // the scene never changes under a hook or an operation that is still running.
    bool LoadScene(std::string_view name) { return scenes_.Request(name); }
    const std::string& ActiveSceneName() const { return scenes_.ActiveName(); }
    int32_t ActiveSceneIndex() const { return scenes_.ActiveIndex(); }
    // How many scene loads this run has made: it names the active scene, a reload of the same one included.
    uint64_t SceneLoadCount() const { return scenes_.LoadCount(); }
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    void OpenLink(std::string_view link);

    // --- Services -----------------------------------------------------------------------------------------
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    InputState& GetInput() { return input_; }
    const InputState& GetInput() const { return input_; }
    Log& GetLog() { return log_; }
    Random& GetRandom() { return random_; }
    // The seed the run started with, for engine parts that keep a stream of chance of their own.
    uint64_t RandomSeed() const { return options_.randomSeed; }
    Assets& GetAssets() { return assets_; }
    Overlay& GetOverlay() { return overlay_; }
    ShaderLibrary& GetShaders() { return shaders_; }
    SoundManager& GetSoundManager() { return soundManager_; }
    StoredSettings& GetSettings() { return *settings_; }
    GameEventBus& GetGameEvents() { return gameEvents_; }
    EventSystem& GetEventSystem() { return eventSystem_; }
    RoutineScheduler& GetRoutines() { return scheduler_.Routines(); }
    DelayedCalls& GetDelayedCalls() { return scheduler_.Calls(); }
    const Devices& GetDevices() const { return devices_; }
    Vector2 ScreenSize() const;
    bool IsPlaying() const { return lifecycle_.IsPlaying(); }

    // State that lives for this run: the class-wide state of a script kind, or an engine service the core
    // does not know (physics, the pointer...). One T per run, made on first use, kept across scene loads.
    template <typename T>
    T& PerRun() {
        return perRun_.Get<T>();
    }

    // The stored float `settingKey` (1 while it is unset) is the master volume of everything heard: from
    // now, before any sound plays, and again each time the setting is written. Empty follows nothing.
    void FollowMasterVolume(std::string settingKey);
    // The stored ints `settings` hold the player's progress: where this copy of the game and another both
    // raised one, the higher is kept (StoredSettings::KeepHighest). When another copy raises one while a
    // scene of `scenes` is showing, that scene is built again at the frame's load step, unless a load is
    // asked for already, so that it shows the new progress.
    void FollowProgress(std::vector<std::string> settings, std::vector<std::string> scenes);

    // --- Editing -------------------------------------------------------------------------------------
    void NotifySettingsEdited(Script& script);
    // How many times a script has heard OnSettingsEdited in this run, for tools that show an edit's effect.
    uint64_t SettingsEditsHeard() const { return settingsEditsHeard_; }
    void DrawSelectedGuides(GameObject& selected);

private:
    friend class GameObject;
    friend class Component;
    friend class RuntimeHost;

    bool LoadSceneNow(std::string_view name);
    void SetBeforeSceneLoad(std::function<void()> look) { beforeSceneLoad_ = std::move(look); }
    void SetSceneReady(std::function<bool(std::string_view)> ready) { sceneReady_ = std::move(ready); }
    // The load step, with the host's last look at the scene it replaces.
    void RunSceneLoad();
    void ApplyMasterVolumeSetting();

    Devices devices_;
    RuntimeOptions options_;
    uint64_t settingsEditsHeard_ = 0;

    // Order matters for destruction: objects (and their scripts) go before the services they use.
    Log log_;
    Time time_;
    Overlay overlay_{time_, devices_.window};
    InputState input_;
    Random random_;
    Assets assets_;
    ShaderLibrary shaders_;
    SoundManager soundManager_{devices_.audio, time_};
    std::unique_ptr<StoredSettings> settings_;
    GameEventBus gameEvents_;
    EventSystem eventSystem_;
    PerRunState perRun_;
    Scheduler scheduler_;
    ScriptLifecycle lifecycle_{options_.mode, scheduler_.Routines()};
    SceneGraph graph_{*this, lifecycle_, scheduler_, eventSystem_};
    SceneLoader scenes_{log_, graph_, soundManager_};
    ObjectMessages messages_{log_};
    std::function<void()> beforeSceneLoad_;
    std::function<bool(std::string_view)> sceneReady_;
    std::string masterVolumeSetting_;
    std::vector<std::string> progressSettings_;
    std::vector<std::string> progressScenes_;
    bool quitRequested_ = false;
    bool inFrame_ = false;
};

inline Runtime& Script::GetRuntime() const {
    return runtime_ != nullptr ? *runtime_ : Object().GetRuntime();
}
inline const Time& Script::GetTime() const {
    return GetRuntime().GetTime();
}
inline const InputState& Script::GetInput() const {
    return GetRuntime().GetInput();
}
inline Log& Script::GetLog() const {
    return GetRuntime().GetLog();
}
inline Random& Script::GetRandom() const {
    return GetRuntime().GetRandom();
}
inline bool Script::IsGameRunning() const {
    return GetRuntime().IsPlaying();
}

}  // namespace platform
