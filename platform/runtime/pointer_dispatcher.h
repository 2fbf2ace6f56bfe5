#pragma once

#include "platform/objects/entity.h"
#include "platform/objects/vector.h"

namespace platform {

class GameObject;
class Runtime;
class Script;

enum class PointerHook { Press, Drag, Release };

// The UI's side of the pointer, which the layer of the UI hands to the dispatcher (see SetUi).
class PointerUi {
public:
    virtual ~PointerUi() = default;
    // A press of the pointer's button 0, at a position in game-screen pixels from the bottom-left corner.
    // Returns whether the UI took it.
    virtual bool Press(Runtime& runtime, Vector2 screenPosition) = 0;
    // Each frame the press goes on, with the real seconds of the frame.
    virtual void Hold(Runtime& runtime, Vector2 screenPosition, float realSeconds) = 0;
    // The release of any press; only one the UI took does anything.
    virtual void Release(Runtime& runtime, Vector2 screenPosition) = 0;
    // The press ends without a release (the platform took the finger away).
    virtual void Cancel() = 0;
    // The "Cancel" button (Escape, a phone's or a browser's back key) went down.
    virtual void PressCancelButton(Runtime& runtime) = 0;
};

// The scene's side: what lies under the pointer in the world, which the layer of the colliders hands to the
// dispatcher (see SetScene).
class PointerScene {
public:
    virtual ~PointerScene() = default;
    // The object a press at this world point lands on; null when none.
    virtual GameObject* PressedAt(Vector2 worldPoint) = 0;
};

// Routes the pointer (mouse, or the first touch) to the UI and to the pointer hooks of scene scripts. The UI
// is asked first: a press it takes reaches no object of the scene, and neither do the drags and the release
// that follow it. Any other press of button 0 goes to the object the scene puts under the pointer (the 2D
// collider on top, by the sprite sorting rule), located through the main camera; without a main camera no
// press lands. While the button is held, each frame in which the pointer moved sends a drag to the pressed
// object, and the release goes to it too, wherever the pointer then is; a canceled finger's release goes to
// it as well, but clicks no UI button. Each hook reaches every active script on that object. One per
// Runtime (see Of).
//
// The core knows neither the UI nor the colliders: their layers hand in their sides when a run first has
// something of theirs that can take the pointer. Until then that side takes nothing, as it would with
// nothing of its kind in the scene.
class PointerDispatcher {
public:
    // Calls the given hook on a script; the runtime, which may call hooks, supplies it.
    using Deliver = void (*)(Script& script, PointerHook hook);

    static PointerDispatcher& Of(Runtime& runtime);

    void SetUi(PointerUi* ui) { ui_ = ui; }
    void SetScene(PointerScene* scene) { scene_ = scene; }

    // Once per frame, after the input of the frame was read.
    void Dispatch(Runtime& runtime, Deliver deliver);
    // The "Cancel" button went down while the game is playing.
    void PressCancelButton(Runtime& runtime);

    // The object holding the pointer since its press; null when none does.
    GameObject* PressedObject() const;

private:
    static void DeliverToObject(GameObject& object, PointerHook hook, Deliver deliver);
    void Press(Runtime& runtime, Deliver deliver);

    PointerUi* ui_ = nullptr;
    PointerScene* scene_ = nullptr;
    Ref<GameObject> pressed_;
    Vector2 lastPosition_;
};

}  // namespace platform
