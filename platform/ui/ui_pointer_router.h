#pragma once

#include "platform/objects/entity.h"
#include "platform/objects/vector.h"
#include "platform/runtime/pointer_dispatcher.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_layout.h"

namespace platform {

class GameObject;
class Runtime;

// Takes the pointer's presses for the UI, for every device alike: the pointer dispatcher asks it first, and
// hands a press to the scene's colliders only when the UI did not take it. One per Runtime (see Of), handed
// to the run's dispatcher as soon as the run has a button, slider or image, the kinds that take presses.
//
// A press lands on the topmost UI element under the pointer that takes presses (see TakesPresses); it
// blocks everything beneath, UI or scene, whether or not it reacts itself. Its button is the first enabled
// UiButton on that element or up its ancestors, so a hint image or a label over a button presses the
// button. The release clicks that button when the pointer is still over it (a press on one button and a
// release on another click nothing); the button itself decides whether it is usable by then.
//
// A button that needs a hold (UiButton::HoldSeconds) clicks only while the press is held on it: once the
// press has stayed that long, in real seconds, over that same button. Moving off it ends the hold for this
// press, and its release clicks nothing.
//
// The event system's selection follows presses: a press on an interactable button selects it; any other
// press, on the UI or not, leaves the selection as it was.
class UiPointerRouter final : public PointerUi {
public:
    static UiPointerRouter& Of(Runtime& runtime);

    // Whether the object's UI stops a press: an enabled button or slider, or an enabled image that is a
    // pointer target and not wholly transparent (a faded-out fade image lets presses through).
    static bool TakesPresses(const GameObject& object);

    // A press of the pointer's button 0, at a position in game-screen pixels from the bottom-left corner.
    // Returns whether the UI took it.
    bool Press(Runtime& runtime, Vector2 screenPosition) override;
    // The release of any press; only one the UI took does anything.
    void Release(Runtime& runtime, Vector2 screenPosition) override;
    // The press ends without a release (the platform took the finger away): it clicks nothing.
    void Cancel() override;
    // Each frame the press goes on, with the real seconds of the frame: times a hold on a guarded button.
    void Hold(Runtime& runtime, Vector2 screenPosition, float realSeconds) override;
    // Clicks the button the "Cancel" button answers (see UiCancelButton).
    void PressCancelButton(Runtime& runtime) override;

    // Whether the press under way is the UI's.
    bool HoldsPress() const { return holdsPress_; }
    // The button the UI's press under way would click; null when none (or it is gone).
    UiButton* PressedButton() const { return pressedButton_.Get(); }
    // Whether a hold on a guarded button is under way, or has clicked it and is not yet released; not once
    // it was given up.
    bool IsHolding() const { return holding_ && pressedButton_.Get() != nullptr; }
    // How far that hold has come, 0 to 1; it stays at 1 once the button clicked, until the release. 0 when
    // there is none.
    float HoldProgress() const;

private:
    // The topmost element that takes presses under the screen position; null when none.
    GameObject* TargetAt(Runtime& runtime, Vector2 screenPosition);
    static UiButton* ButtonOf(GameObject& target);

    UiLayout layout_;
    Ref<UiButton> pressedButton_;
    bool holdsPress_ = false;
    bool holding_ = false;  // a hold on a guarded button is under way or has clicked
    float heldSeconds_ = 0.0f;
};

}  // namespace platform
