#include "platform/ui/ui_cancel_button.h"

#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui_button.h"

namespace platform {

UiCancelButton& UiCancelButton::Of(Runtime& runtime) {
    return runtime.PerRun<UiCancelButton>();
}

UiButton* UiCancelButton::Click(Runtime& runtime) {
    // Laid out only when the key goes down, so a frame without it costs nothing.
    layout_.Build(runtime);
    for (const UiElement& element : layout_.TopToBottom()) {
        UiButton* button = element.object->GetComponent<UiButton>();
        if (button != nullptr && button->AnswersCancel()) {
            button->Click();
            return button;
        }
    }
    return nullptr;
}

}  // namespace platform
