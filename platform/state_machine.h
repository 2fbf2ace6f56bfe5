#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"

namespace platform {

class GameObject;

// The visual state machine on an object, as far as scripts reach it: they send it named events.
class StateMachine final : public Component {
    PIMO_COMPONENT(StateMachine)
    static void Declare(Declaration<StateMachine>&) {}

    // Delivers the event: recorded, then handed to every listener.
    void SendEvent(std::string_view eventName);
    // Every event received, oldest first.
    const std::vector<std::string>& ReceivedEvents() const { return receivedEvents_; }
    Event<std::string_view>& Received() { return received_; }

private:
    std::vector<std::string> receivedEvents_;
    Event<std::string_view> received_;
};

// Sends the event to every state machine on `target`; with none there, warns and does nothing else.
void SendStateMachineEvent(GameObject& target, std::string_view eventName);

}  // namespace platform
