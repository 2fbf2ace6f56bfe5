#pragma once

#include "platform/objects/color.h"
#include "platform/objects/component.h"
#include "platform/runtime/assets.h"
#include "platform/ui/callback_list.h"

namespace platform {

// A button: pressing it runs its click list while it can be used.
//
// A button with holdSeconds above 0 guards what a child should not do alone (quit, a link out): only a
// press held on it that long clicks it, and nothing that is over at once does, be it a tap, a key or a
// scripted click. ClicksAtOnce is the one test of that; every instant path goes through Click.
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
        declaration.Field("holdSeconds", &UiButton::holdSeconds_)
            .Range(0.0f, 30.0f)
            .Means(
                "0 clicks on a tap; above 0, only a press held on the button this many real seconds clicks "
                "it, while a ring fills around it; a tap, a key or a release or slide off before then does "
                "nothing");
        declaration.Field("clickSound", &UiButton::clickSound_)
            .Means("a short sound played once when the button clicks; it plays on when a scene loads");
        declaration.Field("lockedSound", &UiButton::lockedSound_)
            .Means(
                "a short sound played once when the button is tapped while not interactable, or tapped "
                "when it needs a hold; with it set, the button also shakes from side to side for a moment");
        declaration.Field("onClick", &UiButton::onClick_).Means("the calls a press makes, in order");
        declaration.Field("clickOnCancel", &UiButton::clickOnCancel_)
            .Means(
                "the \"Cancel\" button (Escape, a phone's back key) clicks it too; of several, only the "
                "topmost as drawn; never a button that needs a hold");
        declaration.Operation<&UiButton::Click>("Click").Means(
            "press the button at once: run its click calls if it is active and interactable; a button that "
            "needs a hold does not click, and answers as a locked one does");
        declaration.Operation<&UiButton::Disable>("Disable").Means(
            "keep the button visible but stop it reacting");
        declaration.Operation<&UiButton::SetInteractable>("SetInteractable")
            .Means("make presses work (true) or not (false)");
    }

    // How long a refused button shakes, and how far to each side at most, in design pixels.
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kShakePixels = 12.0f;

    // A press that is over at once: a tap's release, a key, a scripted click. It runs the click list when
    // the object is active, the button enabled and interactable, and the button clicks at once. A button
    // that is not interactable, or that needs a hold, answers it with its locked sound and shake instead.
    void Click();
    // Whether the "Cancel" button would click it now (see UiCancelButton): its clickOnCancel is set and a
    // tap would click it (never a held-guarded one).
    bool AnswersCancel() const;
    bool ClickOnCancel() const { return clickOnCancel_; }
    void SetClickOnCancel(bool on) { clickOnCancel_ = on; }
    // A press held on the button for its holdSeconds: the one way a held-guarded button clicks. The caller
    // (the UI's pointer router) has timed the hold; a button that clicks at once ignores this.
    void CompleteHold();
    // Whether an instant press (tap, key, scripted click) may click the button: false for a guarded one.
    bool ClicksAtOnce() const { return holdSeconds_ <= 0.0f; }
    // Real seconds a press must be held to click; 0 for an ordinary button.
    float HoldSeconds() const { return holdSeconds_ > 0.0f ? holdSeconds_ : 0.0f; }
    void SetHoldSeconds(float seconds) { holdSeconds_ = seconds; }

    // Whether presses reach the click list (the button draws in its disabled colour when not).
    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // The UI's disable operation: the button stays visible but no longer reacts.
    void Disable() { interactable_ = false; }
    // Whether a press now may run the click list: the object active, the button enabled and interactable.
    bool CanClick() const;

    // Sounds played straight on the audio device, so a click that loads a scene is still heard. Null plays
    // nothing.
    const SoundClip* ClickSound() const { return clickSound_; }
    void SetClickSound(const SoundClip* clip) { clickSound_ = clip; }
    const SoundClip* LockedSound() const { return lockedSound_; }
    void SetLockedSound(const SoundClip* clip) { lockedSound_ = clip; }

    // How far the drawing moves the button sideways at `now` (real seconds since the run began) while it
    // shakes after a refused press; 0 otherwise. Only the drawing moves: taps find it where it stands.
    float ShakeOffset(double now) const;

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
    // Hands the UI's side of the pointer to the run (see UiPointerRouter::Of).
    void OnAttached() override;
    // The one place the click list runs, its sound first.
    void RunClick();
    void Refuse();

    bool interactable_ = true;
    bool clickOnCancel_ = false;
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    float holdSeconds_ = 0.0f;
    const SoundClip* clickSound_ = nullptr;
    const SoundClip* lockedSound_ = nullptr;
    CallbackList onClick_;
    double shakeStartedAt_ = -1.0;  // real seconds; negative when it never shook
};

}  // namespace platform
