#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets.h"
#include "platform/delayed_calls.h"
#include "platform/devices.h"
#include "platform/event_system.h"
#include "platform/game_event_bus.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/media/shader_library.h"
#include "platform/name.h"
#include "platform/overlay.h"
#include "platform/random.h"
#include "platform/routine_scheduler.h"
#include "platform/script.h"
#include "platform/script_list.h"
#include "platform/slot_table.h"
#include "platform/sound_manager.h"
#include "platform/stored_settings.h"
#include "platform/time.h"
#include "platform/value.h"

namespace platform {

// Whether scripts are playing, or the scene is open for editing (only kinds that declare
// RunsWhileEditing get frames then).
enum class RunMode { Playing, Editing };

struct RuntimeOptions {
    RunMode mode = RunMode::Playing;
    uint64_t randomSeed = 0x5EED;
    // Where stored settings live; empty means the user's data folder (StoredSettings::DefaultFile).
    std::filesystem::path settingsFile;
};

// Builds one scene's objects into the runtime.
using SceneBuilder = std::function<void(class Runtime&)>;

struct SceneInfo {
    std::string name;
    int32_t index = 0;
};

// One run of the game: the scene graph, the frame loop, time, input, routines, delayed calls, messages,
// scenes, stored settings and the class-wide state of the scripts. Everything a run owns dies with it, so
// each new Runtime starts as fresh as a new program.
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
    // so that whoever builds it can fill in its settings first.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // An object that is only ever copied: never in play, found by no lookup.
    GameObject& CreateTemplate(std::string name);
    // Copies an object with its children, components and their settings under `parent`. References
    // inside the copied tree point into the copy. Made during a frame, the copy joins the game inside this
    // call; between frames, at the next Awaken, like any new object.
    GameObject& Instantiate(const GameObject& source, GameObject* parent = nullptr);
    // Destroyed at the end of the frame, with its children; until then it goes on as before.
    void Destroy(GameObject& object);
    // Delivers OnCreate and OnActivate to every object made since the last call.
    void Awaken();

    // Lookups of active objects. A name with "/" is a path of child names ending at the object sought,
    // "TimerIcon/Bar"; a leading "/" anchors the path at a root.
    GameObject* FindObject(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <typename T>
    T* FindComponent() const {
        for (const auto& object : objects_) {
            if (IsFindable(*object)) {
                if (T* component = object->GetComponent<T>()) {
                    return component;
                }
            }
        }
        return nullptr;
    }
    size_t ObjectCount() const { return objects_.size(); }
    // Every root object in play and active, in creation order: where a device that draws the scene starts.
    template <typename Visit>
    void ForEachActiveRoot(Visit&& visit) const {
        for (const auto& object : objects_) {
            if (object->Parent() == nullptr && IsFindable(*object)) {
                visit(*object);
            }
        }
    }

    // --- Messages and named reads ---------------------------------------------------------------------
    // Every component of `target` that declares an operation `message` runs it, before this returns.
    void SendMessage(GameObject& target, Name message);
    // The named value of a component's declared field; nothing when it has no field of that name.
    std::optional<Value> ReadState(const Component& component, Name field) const;

    // --- Scenes and application ----------------------------------------------------------------------
    // Scenes in order; a scene's index is its place in this list.
    void AddScene(std::string name, SceneBuilder builder);
    std::vector<SceneInfo> Scenes() const;
    // Asks for the scene to replace the current one at the end of this frame. A name that is not in the
    // scene list loads nothing (a warning says so) and returns false.
    bool LoadScene(std::string_view name);
    // Loads at once when called outside a frame and outside a scene load (starting a run); otherwise it
    // waits for the frame's load step like LoadScene.
    bool LoadSceneNow(std::string_view name);
    const std::string& ActiveSceneName() const { return activeSceneName_; }
    int32_t ActiveSceneIndex() const { return activeSceneIndex_; }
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
    Assets& GetAssets() { return assets_; }
    Overlay& GetOverlay() { return overlay_; }
    ShaderLibrary& GetShaders() { return shaders_; }
    SoundManager& GetSoundManager() { return soundManager_; }
    StoredSettings& GetSettings() { return *settings_; }
    GameEventBus& GetGameEvents() { return gameEvents_; }
    EventSystem& GetEventSystem() { return eventSystem_; }
    RoutineScheduler& GetRoutines() { return routines_; }
    DelayedCalls& GetDelayedCalls() { return delayedCalls_; }
    const Devices& GetDevices() const { return devices_; }
    Vector2 ScreenSize() const;
    bool IsPlaying() const { return options_.mode == RunMode::Playing; }

    // Class-wide state of a script kind: one T per run, made on first use, kept across scene loads and
    // gone with the run.
    template <typename T>
    T& ClassWide() {
        return PerRun<T>();
    }
    // An engine service that the core itself does not know (physics, the pointer, the overlay...): one T
    // per run, made on first use, so the core's header need not depend on every service.
    template <typename T>
    T& Service() {
        return PerRun<T>();
    }

    // --- Editing -------------------------------------------------------------------------------------
    void NotifySettingsEdited(Script& script);
    void DrawSelectedGuides(GameObject& selected);

private:
    friend class GameObject;
    friend class Component;

    struct Scene {
        SceneInfo info;
        SceneBuilder builder;
    };

    template <typename T>
    T& PerRun() {
        static const char key = 0;  // one address per T
        auto found = perRun_.find(&key);
        if (found == perRun_.end()) {
            found = perRun_.emplace(&key, std::shared_ptr<void>(std::make_shared<T>())).first;
        }
        return *static_cast<T*>(found->second.get());
    }

    GameObject& NewObject(std::string name, GameObject* parent, bool isTemplate);
    void Register(Entity& entity);
    void Unregister(Entity& entity);
    bool IsFindable(const GameObject& object) const {
        return object.inPlay_ && object.activeInHierarchy_ && !object.isTemplate_;
    }

    // Activation: brings every script of the tree in line with its object's state.
    void RefreshActivation(GameObject& object);
    void RefreshScript(Script& script);
    void Enlist(Script& script);
    void Delist(Script& script);
    void JoinGame(GameObject& object);
    void OnComponentAttached(GameObject& object, Component& component);
    void OnComponentEnabledChanged(Component& component);

    void RunNewcomersFirstFrames();
    void RunSceneLoad();
    void RunDestruction();
    void DestroyNow(GameObject& object);
    void ForgetTree(GameObject& object);

    // `isTemplate` makes the copy a template part whatever its parent; below a template parent it is one
    // anyway.
    GameObject& CopyTree(const GameObject& source, GameObject* parent,
                         std::unordered_map<const Entity*, Entity*>& copies, bool isTemplate = false);

    Devices devices_;
    RuntimeOptions options_;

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
    std::unordered_map<const void*, std::shared_ptr<void>> perRun_;  // class-wide state and services
    SlotTable slots_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<GameObject*> awaitingPlay_;
    std::vector<Ref<GameObject>> destroyQueue_;  // weak: an entry may go with its parent or scene first
    ScriptList newcomers_{&Script::newcomerSlot_};
    ScriptList frameScripts_{&Script::frameSlot_};
    ScriptList lateFrameScripts_{&Script::lateFrameSlot_};
    ScriptList overlayScripts_{&Script::overlaySlot_};

    std::vector<Scene> scenes_;
    std::optional<size_t> pendingScene_;
    std::string activeSceneName_;
    int32_t activeSceneIndex_ = -1;
    bool quitRequested_ = false;
    int messageDepth_ = 0;
    bool messageOverflow_ = false;
    bool inFrame_ = false;
    bool sceneLoading_ = false;
};

}  // namespace platform
