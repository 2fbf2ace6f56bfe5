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
        declaration.Field("from", &StateTransition::from)
            .Means("the state this transition leaves; empty: from any state");
        declaration.Field("eventName", &StateTransition::eventName)
            .Means("the event that takes this transition");
        declaration.Field("source", &StateTransition::source)
            .EnumNames({"StateMachineEvent", "GameEvent"})
            .Means("where that event comes from: sent to this object's state machine, or a game event");
        declaration.Field("to", &StateTransition::to).Means("the state this transition enters");
    }

    std::string from;
    std::string eventName;
    Source source = Source::StateMachineEvent;
    std::string to;
};

}  // namespace platform
