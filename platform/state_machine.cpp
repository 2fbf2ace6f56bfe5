/*
 * Records named events on a state machine before passing them to its listeners, and offers a way
 * to send one event to a whole object, reaching the machines among its components.
 */
#include "platform/state_machine.h"

#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/text_format.h"

namespace platform {

// The event is stored first, so a listener that reads ReceivedEvents finds it already there.
void StateMachine::SendEvent(std::string_view eventName) {
    receivedEvents_.emplace_back(eventName);
    received_.Invoke(eventName);
}

void SendStateMachineEvent(GameObject& target, std::string_view eventName) {
    bool delivered = false;
    // Machines added by a listener wait for the next event.
    const size_t count = target.ComponentCount();
    for (size_t index = 0; index < count; ++index) {
        if (auto* machine = dynamic_cast<StateMachine*>(&target.GetComponentAt(index))) {
            machine->SendEvent(eventName);
            delivered = true;
        }
    }
    if (!delivered) {
        target.GetRuntime().GetLog().Warning(FormatText(
            "\"{0}\" has no state machine to receive the event \"{1}\"", target.Name(), eventName));
    }
}

}  // namespace platform
