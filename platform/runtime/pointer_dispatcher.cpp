/*
 * Turns the state of pointer button 0 into presses, drags and releases, offered to the UI before
 * the scene. The scene object found at the press is kept in a Ref until the release, so drags and
 * the release go to it wherever the pointer has moved, and to nothing once it is gone.
 */
#include "platform/runtime/pointer_dispatcher.h"

#include "platform/objects/camera.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"

namespace platform {

PointerDispatcher& PointerDispatcher::Of(Runtime& runtime) {
    return runtime.PerRun<PointerDispatcher>();
}

GameObject* PointerDispatcher::PressedObject() const {
    return pressed_.Get();
}

void PointerDispatcher::Dispatch(Runtime& runtime, Deliver deliver) {
    if (!runtime.IsPlaying()) {
        return;
    }
    const InputState& input = runtime.GetInput();
    if (input.PointerButtonDown(0)) {
        pressed_ = nullptr;
        // A press the UI takes ends here: pressed_ stays null, so no scene object hears its drags
        // or release.
        if (ui_ == nullptr || !ui_->Press(runtime, input.PointerPosition())) {
            Press(runtime, deliver);
        }
    } else if (input.PointerButtonHeld(0)) {
        if (ui_ != nullptr) {
            ui_->Hold(runtime, input.PointerPosition(), runtime.GetTime().UnscaledDeltaTime());
        }
        GameObject* pressed = pressed_.Get();
        // Press stored the starting position, so a pointer held still sends no drag.
        if (pressed != nullptr && input.PointerPosition() != lastPosition_) {
            lastPosition_ = input.PointerPosition();
            DeliverToObject(*pressed, PointerHook::Drag, deliver);
        }
    }
    // A tap shorter than a frame reads down and up at once: its press above, its release here. A canceled
    // finger clicks no button; a scene object it held still hears the release, so a drag lets go.
    if (input.PointerButtonUp(0)) {
        if (ui_ != nullptr) {
            if (input.PointerCanceled()) {
                ui_->Cancel();
            } else {
                ui_->Release(runtime, input.PointerPosition());
            }
        }
        Ref<GameObject> released = pressed_;
        // Emptied before the hooks run, so PressedObject already gives null inside them.
        pressed_ = nullptr;
        if (GameObject* object = released.Get()) {
            DeliverToObject(*object, PointerHook::Release, deliver);
        }
    }
}

void PointerDispatcher::Press(Runtime& runtime, Deliver deliver) {
    pressed_ = nullptr;
    lastPosition_ = runtime.GetInput().PointerPosition();
    const Camera* camera = Camera::Main(runtime);
    if (camera == nullptr || scene_ == nullptr) {
        return;
    }
    const Vector3 world = camera->ScreenToWorld({lastPosition_.x, lastPosition_.y, 0.0f});
    GameObject* top = scene_->PressedAt({world.x, world.y});
    if (top == nullptr) {
        return;
    }
    // Set before delivery, so PressedObject names this object inside its own press hooks.
    pressed_ = top;
    DeliverToObject(*top, PointerHook::Press, deliver);
}

void PointerDispatcher::PressCancelButton(Runtime& runtime) {
    if (ui_ != nullptr) {
        ui_->PressCancelButton(runtime);
    }
}

void PointerDispatcher::DeliverToObject(GameObject& object, PointerHook hook, Deliver deliver) {
    Ref<GameObject> alive = &object;
    // Components added by a hook wait for the next event.
    const size_t count = object.ComponentCount();
    // A hook may destroy the object or remove components, so both are checked again before each
    // access, `alive` first. With three components at the start and one removed by the first hook,
    // the loop stops before index 2.
    for (size_t index = 0; index < count && alive && index < object.ComponentCount(); ++index) {
        auto* script = dynamic_cast<Script*>(&object.GetComponentAt(index));
        if (script != nullptr && script->IsActiveAndEnabled()) {
            deliver(*script, hook);
        }
    }
}

}  // namespace platform
