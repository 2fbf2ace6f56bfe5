#include "platform/ui/ui_pointer_router.h"

#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"

namespace platform {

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
    UiButton* pressed = pressedButton_.Get();
    pressedButton_ = nullptr;
    if (pressed == nullptr) {
        return;
    }
    GameObject* target = TargetAt(runtime, screenPosition);
    if (target != nullptr && ButtonOf(*target) == pressed) {
        pressed->Click();
    }
}

}  // namespace platform
