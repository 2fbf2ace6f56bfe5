/*
 * Holds the settings, the running state and the outside controls of a press counter shared by
 * several buttons. Declare registers all three with the platform by name. The settings are public
 * members with defaults, while the count and the completion flag are private and read through
 * getters. Clicks advance them, and ResetCounter takes them back to the start.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scripts/script.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_button.h"

// Counts the clicks of a group of UI buttons together toward totalPressesRequired; on reaching it, sends
// the scene's game event, may make the buttons unpressable and may send a state-machine event.
class RandomButtonPressTrigger final : public platform::Script {
    PIMO_COMPONENT(RandomButtonPressTrigger)
    static void Declare(platform::Declaration<RandomButtonPressTrigger>& declaration) {
        // Each name is a plain string beside a member pointer. The compiler checks the pointer but
        // not that the two agree, so a renamed member needs its string looked at by hand.
        declaration.Field("buttons", &RandomButtonPressTrigger::buttons)
            .Means("the counted buttons; a press of any of them counts one");
        declaration.Field("totalPressesRequired", &RandomButtonPressTrigger::totalPressesRequired)
            .Means("presses needed to complete");
        declaration.Field("counterText", &RandomButtonPressTrigger::counterText)
            .Means("optional label showing presses so far out of those required");
        declaration
            .Field("disableButtonsAfterComplete", &RandomButtonPressTrigger::disableButtonsAfterComplete)
            .Means("make the buttons unpressable once complete");
        declaration.Field("triggerStateMachine", &RandomButtonPressTrigger::triggerStateMachine)
            .Means("on completion, send fsmEventName to the state machine on stateMachineObject");
        declaration.Field("stateMachineObject", &RandomButtonPressTrigger::stateMachineObject)
            .Means("the object whose state machine receives the completion event");
        declaration.Field("fsmEventName", &RandomButtonPressTrigger::fsmEventName)
            .Means("state-machine event sent on completion");
        declaration.Field("GameEventName", &RandomButtonPressTrigger::GameEventName)
            .Means("game event sent on completion");
        // Declare is a member of the class, which is why it can take pointers to these private
        // fields.
        declaration.State("currentPressCount", &RandomButtonPressTrigger::currentPressCount)
            .Means("presses counted since the start or the last reset");
        declaration.State("isComplete", &RandomButtonPressTrigger::isComplete)
            .Means("true from completion until ResetCounter");
        declaration.Operation<&RandomButtonPressTrigger::ResetCounter>("ResetCounter")
            .Means("count from zero again and make the buttons pressable");
        declaration.Operation<&RandomButtonPressTrigger::SetRequiredPresses>("SetRequiredPresses")
            .Means("change the presses needed; the next press checks for completion");
    }

    // Button Settings: a button's index is its place in the list, from 0.
    std::vector<platform::Ref<platform::UiButton>> buttons;
    // With 5, the fifth press completes. Zero or less completes on the first press, not at the
    // start, because the test runs only after a press is counted.
    int32_t totalPressesRequired = 5;
    // Visual Feedback (Optional).
    platform::Ref<platform::TextLabel> counterText;
    // When false, the buttons can still be pressed after completion, but those presses are neither
    // counted nor logged.
    bool disableButtonsAfterComplete = false;
    // State machine integration.
    bool triggerStateMachine = true;
    // Both this and triggerStateMachine are needed: with no object set, or no state machine on it,
    // nothing is sent and the rest of completion goes ahead.
    platform::Ref<platform::GameObject> stateMachineObject;
    std::string fsmEventName = "OnButtonsComplete";
    // Game event bus.
    std::string GameEventName;

    void ResetCounter();
    // Does not test for completion; the next press does.
    void SetRequiredPresses(int32_t amount);
    // Stays at the value of the completing press until a reset, since later presses are dropped.
    int32_t GetCurrentCount() const { return currentPressCount; }
    bool IsComplete() const { return isComplete; }

protected:
    // Listeners are added here alone, so a button put in the list afterwards is not counted,
    // though SetButtonsInteractable still reaches it.
    void OnFirstFrame() override;

private:
    // The index serves only the log line; all buttons feed the same count.
    void OnButtonPressed(int32_t buttonIndex);
    // Has no guard of its own against running twice and relies on OnButtonPressed to test
    // isComplete first.
    void OnComplete();
    void UpdateCounterText();
    void SendStateMachineEvent();
    void SetButtonsInteractable(bool interactable);

    int32_t currentPressCount = 0;
    bool isComplete = false;
};
