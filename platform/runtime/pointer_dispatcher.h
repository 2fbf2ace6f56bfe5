#pragma once

#include "platform/objects/entity.h"
#include "platform/objects/vector.h"
#include "platform/ui/ui_pointer_router.h"

namespace platform {

class GameObject;
class Runtime;
class Script;

enum class PointerHook { Press, Drag, Release };

// Routes the pointer (mouse, or the first touch) to the UI and to the pointer hooks of scene scripts. The UI
// is asked first (see UiPointerRouter): a press it takes reaches no collider, and neither do the drags and
// the release that follow it. Any other press of button 0 goes to the object whose 2D collider is on top
// under the pointer (by the sprite sorting rule, see TopmostBySpriteOrder), located through the main camera;
// without a main camera no press lands. While the button is held, each frame in which the pointer moved sends
// a drag to the pressed object, and the release goes to it too, wherever the pointer then is; a canceled
// finger's release goes to it as well, but clicks no UI button. Each hook reaches every active script on
// that object. One per Runtime (see Of).
class PointerDispatcher {
public:
    // Calls the given hook on a script; the runtime, which may call hooks, supplies it.
    using Deliver = void (*)(Script& script, PointerHook hook);

    static PointerDispatcher& Of(Runtime& runtime);

    // Once per frame, after the input of the frame was read.
    void Dispatch(Runtime& runtime, Deliver deliver);

    // The object holding the pointer since its press; null when none does.
    GameObject* PressedObject() const { return pressed_.Get(); }
    // The UI's side: which button a press under way would click, for showing it pressed.
    const UiPointerRouter& Ui() const { return ui_; }

private:
    static void DeliverToObject(GameObject& object, PointerHook hook, Deliver deliver);
    void Press(Runtime& runtime, Deliver deliver);

    UiPointerRouter ui_;
    Ref<GameObject> pressed_;
    Vector2 lastPosition_;
};

}  // namespace platform
