#include "platform/ui/ui_pointer_router.h"

#include <algorithm>

#include "platform/input/event_system.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_cancel_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"

namespace platform {

namespace {
// Frame times summed in floating point fall a hair short of a whole number of seconds: a hold of exactly
// its length counts.
constexpr float kHoldSlackSeconds = 0.001f;
}  // namespace

UiPointerRouter& UiPointerRouter::Of(Runtime& runtime) {
    UiPointerRouter& router = runtime.PerRun<UiPointerRouter>();
    PointerDispatcher::Of(runtime).SetUi(&router);
    return router;
}

// The kinds that take presses bring the router to their run.
void UiButton::OnAttached() {
    UiPointerRouter::Of(Object().GetRuntime());
}
void UiSlider::OnAttached() {
    UiPointerRouter::Of(Object().GetRuntime());
}
void UiImage::OnAttached() {
    UiPointerRouter::Of(Object().GetRuntime());
}

void UiPointerRouter::PressCancelButton(Runtime& runtime) {
    UiCancelButton::Of(runtime).Click(runtime);
}

bool UiPointerRouter::TakesPresses(const GameObject& object) {
    if (const UiButton* button = object.GetComponent<UiButton>(); button != nullptr && button->Enabled()) {
        return true;
    }
    if (const UiSlider* slider = object.GetComponent<UiSlider>(); slider != nullptr && slider->Enabled()) {
        return true;
    }
    const UiImage* image = object.GetComponent<UiImage>();
    return image != nullptr && image->Enabled() && image->IsPointerTarget() && image->GetColor().a > 0.0f;
}

GameObject* UiPointerRouter::TargetAt(Runtime& runtime, Vector2 screenPosition) {
    // Laid out afresh at each press and release: the UI may have moved since, and between presses
    // nothing needs the layout, so an idle frame costs nothing.
    layout_.Build(runtime);
    const Vector2 point = ScreenToDesign(screenPosition, runtime.ScreenSize());
    for (const UiElement& element : layout_.TopToBottom()) {
        if (element.rect.Contains(point) && TakesPresses(*element.object)) {
            return element.object;
        }
    }
    return nullptr;
}

UiButton* UiPointerRouter::ButtonOf(GameObject& target) {
    for (GameObject* object = &target; object != nullptr; object = object->Parent()) {
        if (UiButton* button = object->GetComponent<UiButton>(); button != nullptr && button->Enabled()) {
            return button;
        }
    }
    return nullptr;
}

bool UiPointerRouter::Press(Runtime& runtime, Vector2 screenPosition) {
    GameObject* target = TargetAt(runtime, screenPosition);
    UiButton* button = target != nullptr ? ButtonOf(*target) : nullptr;
    holdsPress_ = target != nullptr;
    pressedButton_ = button;
    holding_ = button != nullptr && !button->ClicksAtOnce() && button->CanClick();
    heldSeconds_ = 0.0f;

    // Only a press that could click moves the focus: a tap beside the buttons leaves keys and pads where
    // they were, so a player who mixes both does not lose their place.
    if (button != nullptr && button->IsInteractable() && button->Object().ActiveInHierarchy()) {
        runtime.GetEventSystem().SetSelectedObject(&button->Object());
    }
    return holdsPress_;
}

void UiPointerRouter::Release(Runtime& runtime, Vector2 screenPosition) {
    if (!holdsPress_) {
        return;
    }
    holdsPress_ = false;
    const bool clickedByHold = holding_ && HoldProgress() >= 1.0f;
    holding_ = false;
    UiButton* pressed = pressedButton_.Get();
    pressedButton_ = nullptr;
    if (pressed == nullptr || clickedByHold) {
        return;  // a hold that clicked has had its answer, whatever its click list made of the button
    }
    // A guarded button ignores this instant click; a locked one answers it with its refusal.
    GameObject* target = TargetAt(runtime, screenPosition);
    if (target != nullptr && ButtonOf(*target) == pressed) {
        pressed->Click();
    }
}

void UiPointerRouter::Cancel() {
    holdsPress_ = false;
    holding_ = false;
    pressedButton_ = nullptr;
}

void UiPointerRouter::Hold(Runtime& runtime, Vector2 screenPosition, float realSeconds) {
    UiButton* pressed = pressedButton_.Get();
    if (!holding_ || pressed == nullptr || HoldProgress() >= 1.0f) {
        return;
    }
    GameObject* target = TargetAt(runtime, screenPosition);
    if (target == nullptr || ButtonOf(*target) != pressed || !pressed->CanClick()) {
        holding_ = false;  // slid off, or the button stopped working: this press clicks nothing
        return;
    }
    heldSeconds_ += realSeconds;
    if (heldSeconds_ + kHoldSlackSeconds >= pressed->HoldSeconds()) {
        heldSeconds_ = pressed->HoldSeconds();
        pressed->CompleteHold();
    }
}

float UiPointerRouter::HoldProgress() const {
    const UiButton* pressed = pressedButton_.Get();
    if (!IsHolding() || pressed->HoldSeconds() <= 0.0f) {
        return 0.0f;
    }
    return std::min(1.0f, heldSeconds_ / pressed->HoldSeconds());
}

}  // namespace platform
