#pragma once

#include "platform/color.h"
#include "platform/component.h"
#include "platform/ui/callback_list.h"

namespace platform {

// A button: pressing it runs its click list while it can be used.
class UiButton final : public Component {
    PIMO_COMPONENT(UiButton)
    static void Declare(Declaration<UiButton>& declaration) {
        declaration.Field("interactable", &UiButton::interactable_)
            .Means("whether presses work; a button that is not draws in its disabled colour");
        declaration.Field("pressedColor", &UiButton::pressedColor_)
            .Means("tint multiplied into the button's picture while it is held down");
        declaration.Field("disabledColor", &UiButton::disabledColor_)
            .Means(
                "tint multiplied into the button's picture while it is not interactable; white keeps it as "
                "bright as ever");
        declaration.Field("onClick", &UiButton::onClick_).Means("the calls a press makes, in order");
        declaration.Field("clickOnCancel", &UiButton::clickOnCancel_)
            .Means(
                "the \"Cancel\" button (Escape, a phone's back key) clicks it too; of several, only the "
                "topmost "
                "as drawn");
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
    // Whether the "Cancel" button would click it now (see UiCancelButton): its clickOnCancel is set and a
    // press would click it.
    bool AnswersCancel() const;
    bool ClickOnCancel() const { return clickOnCancel_; }
    void SetClickOnCancel(bool on) { clickOnCancel_ = on; }
    // Whether presses reach the click list (the button draws in its disabled colour when not).
    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // The UI's disable operation: the button stays visible but no longer reacts.
    void Disable() { interactable_ = false; }

    // The tints its picture is drawn with while held down and while not interactable: a designer's
    // choice, greyed by default.
    Color PressedColor() const { return pressedColor_; }
    void SetPressedColor(Color color) { pressedColor_ = color; }
    Color DisabledColor() const { return disabledColor_; }
    void SetDisabledColor(Color color) { disabledColor_ = color; }

    // The calls a press makes, scene-set ones first, then run-time listeners.
    CallbackList& OnClick() { return onClick_; }
    const CallbackList& OnClick() const { return onClick_; }

private:
    bool interactable_ = true;
    bool clickOnCancel_ = false;
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    CallbackList onClick_;
};

}  // namespace platform
