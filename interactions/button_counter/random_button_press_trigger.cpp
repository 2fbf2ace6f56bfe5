/*
 * Ties a list of buttons to one shared counter. OnFirstFrame adds a click listener to each button,
 * and from then on a click runs OnButtonPressed, which counts it, refreshes the label and calls
 * OnComplete once the requirement is met. After that, isComplete closes the path until
 * ResetCounter opens it again.
 */
#include "interactions/button_counter/random_button_press_trigger.h"

#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/text/text_format.h"
#include "platform/ui/state_machine.h"

using platform::FormatText;

void RandomButtonPressTrigger::OnFirstFrame() {
    for (size_t index = 0; index < buttons.size(); ++index) {
        platform::UiButton* button = buttons[index].Get();
        if (button == nullptr) {
            continue;
        }
        // Listeners are never removed; one that outlives this script finds it gone and does nothing.
        const platform::Ref<RandomButtonPressTrigger> self = this;
        // The number is the place in the list, with empty entries counted: if the second of three
        // is empty, the others log as Button 1 and Button 3.
        const auto buttonIndex = static_cast<int32_t>(index);
        button->OnClick().AddListener({this, index}, [self, buttonIndex] {
            if (RandomButtonPressTrigger* trigger = self.Get()) {
                trigger->OnButtonPressed(buttonIndex);
            }
        });
    }
    UpdateCounterText();
}

void RandomButtonPressTrigger::UpdateCounterText() {
    if (platform::TextLabel* label = counterText.Get()) {
        label->SetText(FormatText("{0}/{1}", currentPressCount, totalPressesRequired));
    }
}

void RandomButtonPressTrigger::OnButtonPressed(int32_t buttonIndex) {
    // Without this, each press after completion would pass the test below and send the events
    // again.
    if (isComplete) {
        return;
    }
    ++currentPressCount;
    GetLog().Info(FormatText("Button {0} pressed! Total: {1}/{2}", buttonIndex + 1, currentPressCount,
                             totalPressesRequired));
    UpdateCounterText();
    // Not an equality test, since the requirement can be lowered past the count: with 4 counted
    // and 3 now required, the next press makes 5 and completes.
    if (currentPressCount >= totalPressesRequired) {
        OnComplete();
    }
}

void RandomButtonPressTrigger::OnComplete() {
    // Set before anything is sent, so code that answers the event already finds the counter
    // complete.
    isComplete = true;
    GetLog().Info("Complete! All required button presses done.");
    GetRuntime().GetGameEvents().Send(GameEventName);
    if (disableButtonsAfterComplete) {
        SetButtonsInteractable(false);
    }
    if (triggerStateMachine && stateMachineObject) {
        SendStateMachineEvent();
    }
}

void RandomButtonPressTrigger::SendStateMachineEvent() {
    const platform::GameObject* target = stateMachineObject.Get();
    if (target == nullptr) {
        return;
    }
    if (auto* machine = target->GetComponent<platform::StateMachine>()) {
        machine->SendEvent(fsmEventName);
    }
}

// Keeps the current requirement, including one given through SetRequiredPresses. The buttons
// become pressable even if something other than completion had turned them off.
void RandomButtonPressTrigger::ResetCounter() {
    currentPressCount = 0;
    isComplete = false;
    SetButtonsInteractable(true);
    UpdateCounterText();
    GetLog().Info("Counter reset!");
}

void RandomButtonPressTrigger::SetRequiredPresses(int32_t amount) {
    totalPressesRequired = amount;
    UpdateCounterText();
}

void RandomButtonPressTrigger::SetButtonsInteractable(bool interactable) {
    for (const platform::Ref<platform::UiButton>& entry : buttons) {
        if (platform::UiButton* button = entry.Get()) {
            button->SetInteractable(interactable);
        }
    }
}
