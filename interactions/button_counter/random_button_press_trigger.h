#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/script.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_button.h"

// Counts the clicks of a group of UI buttons together toward totalPressesRequired; on reaching it, sends
// the scene's game event, may make the buttons unpressable and may send a state-machine event.
class RandomButtonPressTrigger final : public platform::Script {
    PIMO_COMPONENT(RandomButtonPressTrigger)
    static void Declare(platform::Declaration<RandomButtonPressTrigger>& declaration) {
        declaration.Field("buttons", &RandomButtonPressTrigger::buttons);
        declaration.Field("totalPressesRequired", &RandomButtonPressTrigger::totalPressesRequired);
        declaration.Field("counterText", &RandomButtonPressTrigger::counterText);
        declaration.Field("disableButtonsAfterComplete",
                          &RandomButtonPressTrigger::disableButtonsAfterComplete);
        declaration.Field("triggerStateMachine", &RandomButtonPressTrigger::triggerStateMachine);
        declaration.Field("stateMachineObject", &RandomButtonPressTrigger::stateMachineObject);
        declaration.Field("fsmEventName", &RandomButtonPressTrigger::fsmEventName);
        declaration.Field("GameEventName", &RandomButtonPressTrigger::GameEventName);
        declaration.State("currentPressCount", &RandomButtonPressTrigger::currentPressCount);
        declaration.State("isComplete", &RandomButtonPressTrigger::isComplete);
        declaration.Operation<&RandomButtonPressTrigger::ResetCounter>("ResetCounter");
        declaration.Operation<&RandomButtonPressTrigger::SetRequiredPresses>("SetRequiredPresses");
    }

    // Button Settings: a button's index is its place in the list, from 0.
    std::vector<platform::Ref<platform::UiButton>> buttons;
    int32_t totalPressesRequired = 5;
    // Visual Feedback (Optional).
    platform::Ref<platform::TextLabel> counterText;
    bool disableButtonsAfterComplete = false;
    // State machine integration.
    bool triggerStateMachine = true;
    platform::Ref<platform::GameObject> stateMachineObject;
    std::string fsmEventName = "OnButtonsComplete";
    // Game event bus.
    std::string GameEventName;

    void ResetCounter();
    // Does not test for completion; the next press does.
    void SetRequiredPresses(int32_t amount);
    int32_t GetCurrentCount() const { return currentPressCount; }
    bool IsComplete() const { return isComplete; }

protected:
    void OnFirstFrame() override;

private:
    void OnButtonPressed(int32_t buttonIndex);
    void OnComplete();
    void UpdateCounterText();
    void SendStateMachineEvent();
    void SetButtonsInteractable(bool interactable);

    int32_t currentPressCount = 0;
    bool isComplete = false;
};
