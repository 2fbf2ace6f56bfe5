#include "platform/runtime.h"

#include <algorithm>

#include "platform/pointer_dispatcher.h"
#include "platform/text_format.h"

namespace platform {

namespace {
// Deep enough for any real chain of messages; past it a message that keeps sending itself is cut off.
constexpr int kMaxMessageDepth = 32;
}  // namespace

Runtime::Runtime(Devices devices, RuntimeOptions options) : devices_(devices), options_(std::move(options)) {
    random_.Seed(options_.randomSeed);
    std::filesystem::path file =
        options_.settingsFile.empty() ? StoredSettings::DefaultFile() : options_.settingsFile;
    settings_ = std::make_unique<StoredSettings>(std::move(file), &log_);
}

Runtime::~Runtime() {
    // Routines and delayed calls reach into scripts: end them before any script is freed. No hook runs
    // while a run is torn down.
    routines_.Clear();
    objects_.clear();
}

// The frame. Each step sits where it does for a reason:
//  1. Time first, so every hook of the frame sees one delta and one time scale.
//  2. Input next: the previous frame's edges are cleared, then the device reports this frame's.
//  3. Objects made between frames (by a loader or a test) join the game, so they are in play this frame.
//  4. Newcomers get OnFirstFrame before anybody's OnFrame, so their set-up is done when others look.
//  5. Pointer hooks (press, drag, release) after the newcomers have taken their places, so that every
//     OnFrame sees this frame's press and drag already delivered.
//  6. OnFrame of every active script.
//  7. Delayed calls, then routines, that fall due: after OnFrame, so what a routine waits for was set up
//     this frame, and before OnLateFrame, which sees their effects.
//  8. OnLateFrame, after every OnFrame and routine step.
//  9. The overlay pass draws what the frame decided.
// 10. A scene load asked for during the frame replaces the scene once all of the frame's work is done.
// 11. Destruction last: a destroyed object stays usable until the whole frame has finished with it.
void Runtime::Frame() {
    inFrame_ = true;
    const float realSeconds = devices_.clock != nullptr ? devices_.clock->NextFrameSeconds() : 0.0f;
    time_.BeginFrame(realSeconds);

    input_.BeginFrame(time_.UnscaledDeltaTime());
    if (devices_.input != nullptr) {
        devices_.input->PollInput(input_);
    }

    Awaken();
    RunNewcomersFirstFrames();

    PointerDispatcher::Of(*this).Dispatch(*this, [](Script& script, PointerHook hook) {
        hook == PointerHook::Press  ? script.OnPointerPress()
        : hook == PointerHook::Drag ? script.OnPointerDrag()
                                    : script.OnPointerRelease();
    });

    frameScripts_.Walk([&](Script& script) {
        if (script.live_) {
            script.OnFrame();
            if (script.unusedHooks_ & Script::kFrameHook) {
                frameScripts_.Remove(script);
            }
        }
    });

    if (IsPlaying()) {
        delayedCalls_.Step(time_.FrameCount(), time_.DeltaTime());
        routines_.Step(time_.FrameCount(), time_.DeltaTime(), time_.UnscaledDeltaTime());
    }

    lateFrameScripts_.Walk([&](Script& script) {
        if (script.live_) {
            script.OnLateFrame();
            if (script.unusedHooks_ & Script::kLateFrameHook) {
                lateFrameScripts_.Remove(script);
            }
        }
    });

    overlayScripts_.Walk([&](Script& script) {
        if (script.live_) {
            script.OnOverlayDraw();
            if (script.unusedHooks_ & Script::kOverlayHook) {
                overlayScripts_.Remove(script);
            }
        }
    });

    RunSceneLoad();
    RunDestruction();
    inFrame_ = false;
}

void Runtime::RunNewcomersFirstFrames() {
    newcomers_.Walk([&](Script& script) {
        newcomers_.Remove(script);
        if (!script.live_ || script.started_) {
            return;
        }
        script.started_ = true;
        script.OnFirstFrame();
        if (script.live_) {
            Enlist(script);
        }
    });
}

// --- Objects -----------------------------------------------------------------------------------------

void Runtime::Register(Entity& entity) {
    entity.table_ = &slots_;
    entity.id_ = slots_.Allocate(&entity);
}

void Runtime::Unregister(Entity& entity) {
    slots_.Release(entity.id_);
}

GameObject& Runtime::NewObject(std::string name, GameObject* parent, bool isTemplate) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject& object = *owned;
    object.runtime_ = this;
    object.name_ = std::move(name);
    object.isTemplate_ = isTemplate || (parent != nullptr && parent->isTemplate_);
    object.parent_ = parent;
    object.activeInHierarchy_ = parent == nullptr || parent->activeInHierarchy_;
    if (parent != nullptr) {
        parent->children_.push_back(&object);
    }
    Register(object);
    objects_.push_back(std::move(owned));
    if (!object.isTemplate_) {
        awaitingPlay_.push_back(&object);
    }
    return object;
}

GameObject& Runtime::CreateObject(std::string name, GameObject* parent) {
    GameObject& object = NewObject(std::move(name), parent, false);
    if (inFrame_ && (parent == nullptr || parent->inPlay_)) {
        // Made by a hook: in play at once, as a copy would be.
        Awaken();
    }
    return object;
}

GameObject& Runtime::CreateTemplate(std::string name) {
    return NewObject(std::move(name), nullptr, true);
}

void Runtime::Awaken() {
    // Joining the game may make more objects (a script copying a template in OnCreate); they join too.
    while (!awaitingPlay_.empty()) {
        std::vector<GameObject*> joining;
        joining.swap(awaitingPlay_);
        for (GameObject* object : joining) {
            JoinGame(*object);
        }
    }
}

void Runtime::JoinGame(GameObject& object) {
    if (object.inPlay_ || object.pendingDestroy_ || object.isTemplate_) {
        return;
    }
    object.inPlay_ = true;
    for (size_t index = 0; index < object.components_.size(); ++index) {
        if (auto* script = dynamic_cast<Script*>(object.components_[index].get())) {
            RefreshScript(*script);
        }
    }
}

void Runtime::OnComponentAttached(GameObject& object, Component& component) {
    Register(component);
    if (!object.inPlay_) {
        return;
    }
    if (auto* script = dynamic_cast<Script*>(&component)) {
        RefreshScript(*script);
    }
}

void Runtime::OnComponentEnabledChanged(Component& component) {
    if (auto* script = dynamic_cast<Script*>(&component)) {
        if (script->object_->inPlay_) {
            RefreshScript(*script);
        }
    }
}

void Runtime::RefreshActivation(GameObject& object) {
    const bool active = object.activeSelf_ && !object.pendingDestroyNow_ &&
                        (object.parent_ == nullptr || object.parent_->activeInHierarchy_);
    if (active == object.activeInHierarchy_) {
        return;
    }
    object.activeInHierarchy_ = active;
    if (object.inPlay_) {
        for (size_t index = 0; index < object.components_.size(); ++index) {
            Component& component = *object.components_[index];
            if (auto* script = dynamic_cast<Script*>(&component)) {
                RefreshScript(*script);
            } else {
                component.OnObjectActiveChanged();
            }
        }
    }
    for (size_t index = 0; index < object.children_.size(); ++index) {
        RefreshActivation(*object.children_[index]);
    }
}

void Runtime::RefreshScript(Script& script) {
    GameObject& object = *script.object_;
    // While a scene is edited only the kinds that ask for it run at all.
    if (!object.inPlay_ || (!IsPlaying() && !script.Type().RunsWhileEditing())) {
        return;
    }
    if (!script.created_ && object.activeInHierarchy_) {
        script.created_ = true;
        script.OnCreate();
    }
    const bool live = object.activeInHierarchy_ && script.enabled_ && script.created_;
    if (live != script.live_) {
        script.live_ = live;
        if (live) {
            script.OnActivate();
            if (script.live_) {
                Enlist(script);
            }
            return;
        }
        Delist(script);
        script.OnDeactivate();
    }
    if (!object.activeInHierarchy_) {
        // Routines end with their object's activity, even those of a script already switched off;
        // switching only the script off leaves them running.
        routines_.StopAll(script);
    }
}

void Runtime::Enlist(Script& script) {
    if (!script.started_) {
        newcomers_.Add(script);
        return;
    }
    if (!(script.unusedHooks_ & Script::kFrameHook)) {
        frameScripts_.Add(script);
    }
    if (!(script.unusedHooks_ & Script::kLateFrameHook)) {
        lateFrameScripts_.Add(script);
    }
    if (!(script.unusedHooks_ & Script::kOverlayHook)) {
        overlayScripts_.Add(script);
    }
}

void Runtime::Delist(Script& script) {
    newcomers_.Remove(script);
    frameScripts_.Remove(script);
    lateFrameScripts_.Remove(script);
    overlayScripts_.Remove(script);
}

GameObject* Runtime::FindObject(std::string_view nameOrPath) const {
    const bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (anchored) {
        nameOrPath.remove_prefix(1);
    }
    const size_t lastSlash = nameOrPath.rfind('/');
    const std::string_view leaf =
        lastSlash == std::string_view::npos ? nameOrPath : nameOrPath.substr(lastSlash + 1);
    std::string_view ancestors =
        lastSlash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(0, lastSlash);
    for (const auto& owned : objects_) {
        const GameObject& object = *owned;
        if (!IsFindable(object) || object.name_ != leaf) {
            continue;
        }
        // Walk up the path's names from the leaf's parent.
        const GameObject* current = object.parent_;
        std::string_view remaining = ancestors;
        bool matches = true;
        while (!remaining.empty()) {
            const size_t slash = remaining.rfind('/');
            const std::string_view part =
                slash == std::string_view::npos ? remaining : remaining.substr(slash + 1);
            if (current == nullptr || current->name_ != part) {
                matches = false;
                break;
            }
            current = current->parent_;
            remaining = slash == std::string_view::npos ? std::string_view{} : remaining.substr(0, slash);
        }
        if (matches && (!anchored || current == nullptr)) {
            return owned.get();
        }
    }
    return nullptr;
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects_) {
        if (IsFindable(*object) && object->tag_ == tag) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Runtime::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects_) {
        if (IsFindable(*object) && object->tag_ == tag) {
            found.push_back(object.get());
        }
    }
    return found;
}

// --- Copies ------------------------------------------------------------------------------------------

namespace {
Value Remapped(const Value& value, const std::unordered_map<const Entity*, Entity*>& copies) {
    if (const auto* object = value.Get<Ref<GameObject>>()) {
        auto found = copies.find(object->Get());
        return found == copies.end() ? value
                                     : Value(Ref<GameObject>(static_cast<GameObject*>(found->second)));
    }
    if (const auto* component = value.Get<Ref<Component>>()) {
        auto found = copies.find(component->Get());
        return found == copies.end() ? value : Value(Ref<Component>(static_cast<Component*>(found->second)));
    }
    if (const auto* list = value.Get<ValueList>()) {
        ValueList items;
        items.reserve(list->size());
        for (const Value& item : *list) {
            items.push_back(Remapped(item, copies));
        }
        return Value(std::move(items));
    }
    return value;
}
}  // namespace

GameObject& Runtime::CopyTree(const GameObject& source, GameObject* parent,
                              std::unordered_map<const Entity*, Entity*>& copies, bool isTemplate) {
    // A template's own flag is meaningless (it is never in play), so its copy starts active; the parts
    // inside it keep theirs, as a part hidden in the template stays hidden in every copy.
    const bool copyRoot = copies.empty();
    GameObject& copy = NewObject(source.name_, parent, isTemplate);
    copy.tag_ = source.tag_;
    copy.localPosition_ = source.localPosition_;
    copy.activeSelf_ = source.activeSelf_ || (copyRoot && source.isTemplate_);
    copy.activeInHierarchy_ = copy.activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
    copies[&source] = &copy;
    for (const auto& component : source.components_) {
        Component& made = copy.Attach(component->Type().Create());
        made.enabled_ = component->enabled_;
        copies[component.get()] = &made;
    }
    for (GameObject* child : source.children_) {
        CopyTree(*child, &copy, copies);
    }
    return copy;
}

GameObject& Runtime::Instantiate(const GameObject& source, GameObject* parent) {
    // Under a parent inside the source (an object copied under itself), a copy built in place would be
    // among the children it copies and copy itself without end: it is built apart and moved in whole.
    GameObject* buildParent = parent;
    for (const GameObject* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent_) {
        if (ancestor == &source) {
            buildParent = nullptr;
            break;
        }
    }
    std::unordered_map<const Entity*, Entity*> copies;
    // Inside a template it is template too, also when it is built apart to be moved in.
    GameObject& copy = CopyTree(source, buildParent, copies, parent != nullptr && parent->isTemplate_);
    if (buildParent != parent) {
        copy.parent_ = parent;
        parent->children_.push_back(&copy);
        RefreshActivation(copy);  // not in play yet: only the active flags follow the parent
    }
    // Settings are copied once the whole tree exists, so references inside it can point into the copy.
    for (const auto& [original, made] : copies) {
        const auto* originalComponent = dynamic_cast<const Component*>(original);
        if (originalComponent == nullptr) {
            continue;
        }
        auto& madeComponent = *static_cast<Component*>(made);
        for (const FieldInfo& field : originalComponent->Type().Fields()) {
            if (field.access == FieldAccess::Setting) {
                field.set(madeComponent, Remapped(field.get(*originalComponent), copies));
            }
        }
    }
    if (inFrame_ && (parent == nullptr || parent->inPlay_)) {
        Awaken();
    }
    return copy;
}

void Runtime::Destroy(GameObject& object) {
    if (object.pendingDestroy_) {
        return;
    }
    object.pendingDestroy_ = true;
    destroyQueue_.push_back(&object);
}

void Runtime::RunDestruction() {
    // Hooks run while destroying (OnDeactivate) may destroy more; those go in this same pass.
    for (size_t index = 0; index < destroyQueue_.size(); ++index) {
        if (GameObject* object = destroyQueue_[index].Get()) {
            DestroyNow(*object);
        }
    }
    destroyQueue_.clear();
}

void Runtime::DestroyNow(GameObject& object) {
    Ref<GameObject> target = &object;
    object.pendingDestroy_ = true;
    object.pendingDestroyNow_ = true;
    RefreshActivation(object);  // OnDeactivate for every live script of the tree
    if (!target) {
        return;
    }
    ForgetTree(object);
    if (object.parent_ != nullptr) {
        std::erase(object.parent_->children_, &object);
    }
    // Free the whole tree in one pass over the object list.
    std::vector<const GameObject*> doomed;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* current = stack.back();
        stack.pop_back();
        doomed.push_back(current);
        stack.insert(stack.end(), current->children_.begin(), current->children_.end());
    }
    std::sort(doomed.begin(), doomed.end());
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& owned) {
        return std::binary_search(doomed.begin(), doomed.end(), owned.get());
    });
}

void Runtime::ForgetTree(GameObject& object) {
    for (const auto& component : object.components_) {
        if (auto* script = dynamic_cast<Script*>(component.get())) {
            Delist(*script);
            routines_.StopAll(*script);
            delayedCalls_.CancelAll(*script);
        }
        Unregister(*component);
    }
    if (eventSystem_.SelectedObject() == &object) {
        eventSystem_.SetSelectedObject(nullptr);
    }
    Unregister(object);
    std::erase(awaitingPlay_, &object);
    for (GameObject* child : object.children_) {
        ForgetTree(*child);
    }
}

// --- Messages ------------------------------------------------------------------------------------------

void Runtime::SendMessage(GameObject& target, Name message) {
    if (messageOverflow_) {
        return;
    }
    if (messageDepth_ >= kMaxMessageDepth) {
        // A message that sends itself may fan out over several receivers, so cutting off only the deepest
        // send could still leave exponentially many: the whole chain stops until the outermost send returns.
        messageOverflow_ = true;
        log_.Warning(FormatText(
            "Message \"{0}\" to \"{1}\" dropped: messages nested {2} deep, it keeps sending itself",
            message.Text(), target.Name(), kMaxMessageDepth));
        return;
    }
    ++messageDepth_;
    Ref<GameObject> alive = &target;
    // Components added by a receiver join after this message.
    const size_t count = target.components_.size();
    for (size_t index = 0; index < count && alive; ++index) {
        Component& component = *target.components_[index];
        const OperationInfo* operation = component.Type().FindOperation(message);
        if (operation == nullptr) {
            continue;
        }
        if (operation->call != nullptr) {
            operation->call(component, {});
        } else if (auto* script = dynamic_cast<Script*>(&component)) {
            script->StartRoutine(operation->makeRoutine(component, {}));
        }
    }
    if (--messageDepth_ == 0) {
        messageOverflow_ = false;
    }
}

std::optional<Value> Runtime::ReadState(const Component& component, Name field) const {
    const FieldInfo* info = component.Type().FindField(field);
    if (info == nullptr) {
        return std::nullopt;
    }
    return info->get(component);
}

// --- Scenes ---------------------------------------------------------------------------------------------

void Runtime::AddScene(std::string name, SceneBuilder builder) {
    const auto index = static_cast<int32_t>(scenes_.size());
    scenes_.push_back({{std::move(name), index}, std::move(builder)});
}

std::vector<SceneInfo> Runtime::Scenes() const {
    std::vector<SceneInfo> list;
    for (const Scene& scene : scenes_) {
        list.push_back(scene.info);
    }
    return list;
}

bool Runtime::LoadScene(std::string_view name) {
    auto found =
        std::find_if(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.info.name == name; });
    if (found == scenes_.end()) {
        log_.Warning(FormatText("Scene \"{0}\" is not in the game's scene list; nothing was loaded", name));
        return false;
    }
    pendingScene_ = static_cast<size_t>(found - scenes_.begin());
    return true;
}

bool Runtime::LoadSceneNow(std::string_view name) {
    if (!LoadScene(name)) {
        return false;
    }
    // Inside a frame, or while a scene is being loaded (a script's OnCreate asking), the scene may not
    // change under the hooks still to run: the frame's own load step does it instead.
    if (!inFrame_ && !sceneLoading_) {
        RunSceneLoad();
    }
    return true;
}

void Runtime::RunSceneLoad() {
    if (!pendingScene_) {
        return;
    }
    const size_t sceneIndex = *pendingScene_;
    pendingScene_.reset();
    sceneLoading_ = true;
    soundManager_.OnSceneLoad();
    // Outside the frame from here on: what the leaving scripts make does not join the dying scene, and the
    // builder fills settings before its objects join.
    const bool wasInFrame = inFrame_;
    inFrame_ = false;
    // Roots are collected first: destroying one may not reshape the list being walked. An object made by
    // a leaving script's OnDeactivate is a new root of the old scene and goes too, in a further pass; as
    // such objects never joined, destroying them runs no hooks, so the passes end.
    std::vector<Ref<GameObject>> leaving;
    do {
        leaving.clear();
        for (const auto& object : objects_) {
            if (object->parent_ == nullptr && !object->survivesSceneLoads_) {
                leaving.emplace_back(object.get());
            }
        }
        for (const Ref<GameObject>& root : leaving) {
            if (GameObject* object = root.Get()) {
                DestroyNow(*object);
            }
        }
    } while (!leaving.empty());
    const Scene& scene = scenes_[sceneIndex];
    activeSceneName_ = scene.info.name;
    activeSceneIndex_ = scene.info.index;
    ++sceneLoadCount_;
    if (scene.builder) {
        scene.builder(*this);
    }
    inFrame_ = wasInFrame;
    Awaken();
    sceneLoading_ = false;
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
        script.OnSettingsEdited();
    }
}

void Runtime::DrawSelectedGuides(GameObject& selected) {
    for (const auto& component : selected.components_) {
        if (auto* script = dynamic_cast<Script*>(component.get())) {
            script->OnSelectedGuideDraw();
        }
    }
}

}  // namespace platform
