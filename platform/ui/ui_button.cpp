/*
 * Tests the button once per press; a callback disabling it stops only later presses.
 */
#include "platform/ui/ui_button.h"

#include "platform/game_object.h"

namespace platform {

void UiButton::Click() {
    if (Object().ActiveInHierarchy() && Enabled() && interactable_) {
        onClick_.Invoke();
    }
}

}  // namespace platform
