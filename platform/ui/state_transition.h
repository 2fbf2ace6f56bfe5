#pragma once

#include <string>

#include "platform/objects/component.h"

namespace platform {

// Where the state machine on the same object goes on a named event, or by itself after a time. The first
// transition (in the object's component order) that matches the current state and the event is taken.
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
        declaration.Field("afterSeconds", &StateTransition::afterSeconds)
            .Range(0.0f, 3600.0f)
            .Means(
                "above 0: also taken by itself once the machine has stayed this many seconds of scaled time "
                "in the from state (counted from each entry), so a state can be shown for a while before "
                "the next; 0: only on its event");
    }

    std::string from;
    std::string eventName;
    Source source = Source::StateMachineEvent;
    std::string to;
    float afterSeconds = 0.0f;
};

}  // namespace platform
