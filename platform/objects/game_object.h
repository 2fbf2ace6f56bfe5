#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/objects/component.h"
#include "platform/objects/entity.h"
#include "platform/objects/transform_2d.h"
#include "platform/objects/vector.h"
#include "platform/objects/visual_pose.h"

namespace platform {

class Runtime;

// A scene object: a name, a tag, an active flag, a position, scale and rotation, and ordered children,
// carrying components.
// Objects are made and destroyed only through the Runtime, which owns them.
class GameObject final : public Entity {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Its own flag, and whether it and every ancestor are active: only the latter gets frames.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Hooks of the object's scripts and of its descendants run inside this call.
    void SetActive(bool active);

    // Positions in world units; the local one is relative to the parent.
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position);
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    // Scale along its own axes and rotation in degrees about the view axis (counter-clockwise), both
    // relative to the parent; children turn and stretch with it.
    Vector2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector2 scale);
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    // Its own map from local to parent space, and the composed one from local to world space.
    Affine2D LocalTransform() const {
        return Affine2D::Local({localPosition_.x, localPosition_.y}, localScale_, localRotation_);
    }
    Affine2D WorldTransform() const;
    // The world rotation in degrees: its own and every ancestor's.
    float Rotation() const;

    // How an animation shows it, on top of its own settings; only drawing reads it.
    const VisualPose& Pose() const { return pose_; }
    VisualPose& MutablePose() { return pose_; }

    GameObject* Parent() const { return parent_; }
    // Keeps the world position; the object goes last among its new siblings.
    void SetParent(GameObject* parent);
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<GameObject*>& Children() const { return children_; }
    // The first direct child of that name, active or not.
    GameObject* FindChild(std::string_view name) const;
    // A path of child names, "TimerIcon/Bar", from this object down; active or not.
    GameObject* FindPath(std::string_view path) const;
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    // The topmost ancestor (itself when it has no parent).
    GameObject& Root();

    template <typename T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (T* typed = AsKind<T>(*component)) {
                return typed;
            }
        }
        return nullptr;
    }
    // The first component of each of the kinds, or null, in one look at each component: for the walks over
    // every object each frame (drawing, UI layout), which would otherwise look through them once per kind.
    // Only final kinds that declare themselves (PIMO_COMPONENT), which are known by their record.
    template <typename... T>
    std::tuple<T*...> FindComponents() const {
        std::tuple<T*...> found{};
        static const uint64_t wanted = (KindBit(&TypeOf<std::remove_const_t<T>>()) | ...);
        if ((kindBits_ & wanted) == 0) {
            return found;  // none of the kinds, known without looking at a component
        }
        for (const auto& component : components_) {
            const TypeInfo* type = component->type_;
            (
                [&] {
                    static_assert(std::is_final_v<std::remove_const_t<T>>, "a kind known by its record");
                    static const TypeInfo* const kind = &TypeOf<std::remove_const_t<T>>();
                    T*& slot = std::get<T*>(found);
                    if (slot == nullptr && type == kind) {
                        slot = static_cast<T*>(component.get());
                    }
                }(),
                ...);
        }
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (T* typed = AsKind<T>(*component)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // Adds a component made by its kind's default constructor. On an object that is already in play its
    // OnCreate and OnActivate run inside this call; otherwise when the object joins the game.
    template <typename T>
    T& AddComponent() {
        return static_cast<T&>(Attach(std::make_unique<T>()));
    }
    Component& Attach(std::unique_ptr<Component> component);
    size_t ComponentCount() const { return components_.size(); }
    Component& GetComponentAt(size_t index) const { return *components_[index]; }

    Runtime& GetRuntime() const { return *runtime_; }

    // A template is never in play: it gets no hooks and no lookups find it; it is only copied.
    bool IsTemplate() const { return isTemplate_; }
    // Kept when a new scene is loaded. Only whole trees survive, so this marks the root.
    void SurviveSceneLoads();
    bool SurvivesSceneLoads() const { return survivesSceneLoads_; }
    bool IsBeingDestroyed() const { return pendingDestroy_; }

private:
    friend class SceneGraph;
    friend class ScriptLifecycle;
    GameObject() = default;

    // The component as a T, or null. A final kind that declares itself (PIMO_COMPONENT) is known by its
    // record, one virtual call; dynamic_cast compares type names class by class, which walks over every
    // object each frame (drawing, UI layout) would pay thousands of times.
    // One of 64 bits for a kind, from where its record lies; kinds may share one.
    static uint64_t KindBit(const TypeInfo* type) {
        return uint64_t{1} << ((reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 58);
    }

    template <typename T>
    static T* AsKind(Component& component) {
        using Kind = std::remove_const_t<T>;
        if constexpr (std::is_final_v<Kind> && requires {
                          requires std::is_same_v<decltype(&Kind::Type), const TypeInfo& (Kind::*)() const>;
                      }) {
            return &component.Type() == &TypeOf<Kind>() ? static_cast<T*>(&component) : nullptr;
        } else {
            return dynamic_cast<T*>(&component);
        }
    }

    Runtime* runtime_ = nullptr;
    std::string name_;
    std::string tag_;
    Vector3 localPosition_;
    Vector2 localScale_{1.0f, 1.0f};
    float localRotation_ = 0.0f;
    VisualPose pose_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t kindBits_ = 0;  // KindBit of each component's kind
    size_t graphIndex_ = 0;  // its place in the scene graph's list of objects
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool inPlay_ = false;  // has joined the game: findable, and its scripts get hooks
    bool isTemplate_ = false;
    bool survivesSceneLoads_ = false;
    bool pendingDestroy_ = false;     // Destroy was called
    bool pendingDestroyNow_ = false;  // being torn down: counts as inactive
};

template <typename T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace platform
