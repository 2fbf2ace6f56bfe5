#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/objects/entity.h"
#include "platform/objects/game_object.h"
#include "platform/objects/scene_changes.h"
#include "platform/objects/slot_table.h"

namespace platform {

class EventSystem;
class Runtime;
class Scheduler;
class ScriptLifecycle;

// Whether objects made now join the game inside the call that makes them (a hook is running), or wait
// for the next join so that whoever builds them can fill in their settings first.
enum class Joining { AtNextJoin, AtOnce };

// The objects of a run: their ownership and slots, the tree, lookups, copies, the joining of new objects
// and the destroy queue.
//
// What a script may rely on at its OnCreate: every object that joins with it (the whole scene a load
// built, the whole tree a copy made, or everything made between frames) exists, is findable by name, path
// and tag, and carries all of its components with the settings its builder gave them. Which of those
// scripts has its OnCreate first is not promised; one that needs another's set-up waits for OnFirstFrame.
class SceneGraph {
public:
    SceneGraph(Runtime& runtime, ScriptLifecycle& lifecycle, Scheduler& scheduler, EventSystem& events)
        : runtime_(runtime), lifecycle_(lifecycle), scheduler_(scheduler), events_(events) {}
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;
    // Frees every object without a hook: a run being torn down.
    ~SceneGraph();

    GameObject& CreateObject(std::string name, GameObject* parent);
    GameObject& CreateTemplate(std::string name);
    GameObject& Instantiate(const GameObject& source, GameObject* parent);
    void Destroy(GameObject& object);
    // Everything made since the last join joins the game as one: all of it becomes findable, then each
    // script gets OnCreate and OnActivate.
    void JoinWaiting();
    void SetJoining(Joining joining) { joining_ = joining; }
    Joining GetJoining() const { return joining_; }

    // Frees what was asked to be destroyed this frame, after OnDeactivate of its live scripts.
    void RunDestruction();
    // Frees every root that does not survive scene loads, with its tree, at once.
    void DestroyScene();

    GameObject* FindObject(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <typename T>
    T* FindComponent() const {
        for (const auto& object : objects_) {
            if (object != nullptr && IsFindable(*object)) {
                if (T* component = object->GetComponent<T>()) {
                    return component;
                }
            }
        }
        return nullptr;
    }
    size_t ObjectCount() const { return objects_.size() - holes_; }
    template <typename Visit>
    void ForEachActiveRoot(Visit&& visit) const {
        for (const auto& object : objects_) {
            if (object != nullptr && object->parent_ == nullptr && IsFindable(*object)) {
                visit(*object);
            }
        }
    }

    // Every root object in play, active or not, templates left out, in the order they were made: what a
    // scene's tree shows to whoever edits it. The visit must not create or destroy objects.
    template <typename Visit>
    void ForEachRootInPlay(Visit&& visit) const {
        for (const auto& object : objects_) {
            if (object != nullptr && object->parent_ == nullptr && object->inPlay_ && !object->isTemplate_) {
                visit(*object);
            }
        }
    }
    SceneChanges& Changes() { return changes_; }
    const SceneChanges& Changes() const { return changes_; }

    // A component joins its object: it gets a slot, and a script on an object in play is brought to life.
    void OnComponentAttached(GameObject& object, Component& component);

private:
    static bool IsFindable(const GameObject& object) {
        return object.inPlay_ && object.activeInHierarchy_ && !object.isTemplate_;
    }

    enum class Made { InScene, AsTemplate };
    GameObject& NewObject(std::string name, GameObject* parent, Made made);
    void Register(Entity& entity);
    void Unregister(Entity& entity);
    void DestroyNow(GameObject& object);
    void ForgetTree(GameObject& object);
    // Closes the gaps freed objects left in the object list.
    void CompactObjects();
    // Made::AsTemplate makes the copy a template part whatever its parent; below a template parent it is one
    // anyway.
    GameObject& CopyTree(const GameObject& source, GameObject* parent,
                         std::unordered_map<const Entity*, Entity*>& copies, Made made = Made::InScene);

    Runtime& runtime_;
    ScriptLifecycle& lifecycle_;
    Scheduler& scheduler_;
    EventSystem& events_;
    SlotTable slots_;
    // In creation order. A freed object leaves a gap (null) that walks skip, closed once gaps are many, so
    // freeing costs the same however many objects there are.
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t holes_ = 0;
    SceneChanges changes_;
    std::vector<Ref<GameObject>> waiting_;       // made, not yet joined; weak, as it may be destroyed first
    std::vector<Ref<GameObject>> destroyQueue_;  // weak: an entry may go with its parent or scene first
    Joining joining_ = Joining::AtNextJoin;
};

}  // namespace platform
