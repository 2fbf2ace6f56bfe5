/*
 * Moves the UI selection to a chosen object on activation and remembers the one it replaced.
 * OnFrame can refill an empty selection, and RevertSelection restores what the latest activation
 * recorded.
 */
#include "memory_game/mrg_select_button.h"

#include "platform/runtime/runtime.h"

namespace MemoryRepeatGame {

void MRGSelectButton::Declare(platform::Declaration<MRGSelectButton>& declaration) {
    declaration.Field("selectedButton", &MRGSelectButton::selectedButton)
        .Means("the UI object selected each time this object becomes active");
    declaration.State("previousButton", &MRGSelectButton::previousButton_)
        .Means("what was selected when this object last became active");
    declaration.Field("forceSelect", &MRGSelectButton::forceSelect)
        .Means("any frame with nothing selected selects selectedButton again");
    declaration.Operation<&MRGSelectButton::RevertSelection>("RevertSelection")
        .Means("select again what was selected when this object became active");
}

void MRGSelectButton::OnActivate() {
    platform::EventSystem& events = GetRuntime().GetEventSystem();
    // Read before the selection changes below; in the other order this would record selectedButton
    // itself and RevertSelection would lead nowhere.
    previousButton_ = events.SelectedObject();
    if (platform::GameObject* button = selectedButton.Get()) {
        events.SetSelectedObject(button);
    }
}

void MRGSelectButton::OnFrame() {
    platform::EventSystem& events = GetRuntime().GetEventSystem();
    // Only an empty selection is refilled, so the player can still move to another button while
    // forceSelect is on.
    if (forceSelect && events.SelectedObject() == nullptr) {
        events.SetSelectedObject(selectedButton.Get());
    }
}

void MRGSelectButton::RevertSelection() {
    GetRuntime().GetEventSystem().SetSelectedObject(previousButton_.Get());
}

}  // namespace MemoryRepeatGame
