#pragma once

#include <string>

#include "platform/component.h"

namespace platform {

// Where the state machine on the same object goes on a named event. The first transition (in the object's
// component order) that matches the current state and the event is taken.
class StateTransition final : public Component {
    PIMO_COMPONENT(StateTransition)
    enum class Source { StateMachineEvent, GameEvent };
    static void Declare(Declaration<StateTransition>& declaration) {
        declaration.Field("from", &StateTransition::from);
        declaration.Field("eventName", &StateTransition::eventName);
        declaration.Field("source", &StateTransition::source).EnumNames({"StateMachineEvent", "GameEvent"});
        declaration.Field("to", &StateTransition::to);
    }

    std::string from;  // empty: from any state
    std::string eventName;
    // A state-machine event sent to this object, or a game event from the game-event bus.
    Source source = Source::StateMachineEvent;
    std::string to;
};

}  // namespace platform
