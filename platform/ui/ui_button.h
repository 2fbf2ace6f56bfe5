#pragma once

#include "platform/component.h"
#include "platform/ui/callback_list.h"

namespace platform {

// A button: pressing it runs its click list while it can be used.
class UiButton final : public Component {
    PIMO_COMPONENT(UiButton)
    static void Declare(Declaration<UiButton>& declaration) {
        declaration.Field("interactable", &UiButton::interactable_)
            .Means("whether presses work; a button that is not greys out");
        declaration.Field("onClick", &UiButton::onClick_).Means("the calls a press makes, in order");
        declaration.Operation<&UiButton::Click>("Click").Means(
            "press the button: run its click calls if it is active and interactable");
        declaration.Operation<&UiButton::Disable>("Disable").Means(
            "keep the button visible but stop it reacting");
        declaration.Operation<&UiButton::SetInteractable>("SetInteractable")
            .Means("make presses work (true) or not (false)");
    }

    // What a press does: runs the click list when the object is active, the button enabled and
    // interactable; otherwise nothing.
    void Click();
    // Whether presses reach the click list (the button also greys out when not).
    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // The UI's disable operation: the button stays visible but no longer reacts.
    void Disable() { interactable_ = false; }

    // The calls a press makes, scene-set ones first, then run-time listeners.
    CallbackList& OnClick() { return onClick_; }
    const CallbackList& OnClick() const { return onClick_; }

private:
    bool interactable_ = true;
    CallbackList onClick_;
};

}  // namespace platform
