#include "platform/ui/ui_button.h"

#include "platform/game_object.h"

namespace platform {

void UiButton::Click() {
    if (Object().ActiveInHierarchy() && Enabled() && interactable_) {
        onClick_.Invoke();
    }
}

bool UiButton::AnswersCancel() const {
    return clickOnCancel_ && Object().ActiveInHierarchy() && Enabled() && interactable_;
}

}  // namespace platform
