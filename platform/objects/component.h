#pragma once

#include "platform/objects/entity.h"
#include "platform/scripts/declaration.h"

namespace platform {

class GameObject;
class Runtime;

// Anything attached to a scene object: the engine's own parts (UI widgets, sprite renderers, sound
// sources...) and behaviour scripts. Every kind declares its fields once (see PIMO_COMPONENT), which is how
// it is copied with a template and filled from a scene file.
class Component : public Entity {
public:
    virtual const TypeInfo& Type() const = 0;

    GameObject& Object() const { return *object_; }
    // False only between its construction and its attachment to an object.
    bool IsAttached() const { return object_ != nullptr; }
    Runtime& GetRuntime() const;

    // The object's component of kind T, this one included; null when it has none.
    template <typename T>
    T* GetComponent() const;

    bool Enabled() const { return enabled_; }
    // Switching a script off or on sends it OnDeactivate / OnActivate when its object is active.
    void SetEnabled(bool enabled);

protected:
    Component() = default;
    // A built-in kind that reacts to being switched (a sprite renderer stops drawing) overrides this.
    virtual void OnEnabledChanged() {}
    // A built-in kind that reacts to its object going inactive or active again while in play (a sound
    // source falls silent) overrides this; an object being destroyed goes inactive first. Scripts get
    // their own hooks instead.
    virtual void OnObjectActiveChanged() {}
    // A built-in kind that brings a service of its layer to the run (a button brings the UI's side of the
    // pointer) overrides this; it runs as the component is put on its object, in play or not.
    virtual void OnAttached() {}

private:
    friend class GameObject;
    friend class SceneGraph;
    friend class ScriptLifecycle;

    GameObject* object_ = nullptr;
    // Type(), kept when the component is attached: the walks over every object each frame find kinds by
    // it with no virtual call.
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
};

}  // namespace platform
