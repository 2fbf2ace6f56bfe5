#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scripts/event.h"
#include "platform/scripts/routine.h"
#include "platform/scripts/script.h"
#include "platform/ui/state_transition.h"

namespace platform {

class GameObject;
class Runtime;
class StateMachine;

// What every state machine of a run receives and where it goes, for whoever watches the whole game (the
// runner's transcript). One per run.
struct StateMachineTrace {
    Event<const StateMachine&, std::string_view> eventReceived;
    // The machine, the state it left (empty at the start) and the state it entered.
    Event<const StateMachine&, std::string_view, std::string_view> stateEntered;
};

// The visual state machine on an object. Scripts send it named events; it records each one and hands it to
// its listeners. An authored machine also moves between the states set on its object (StateMachineState
// components) along its object's StateTransition components, on its own events and on game events, starting
// in `initialState` at its first frame. A machine without an initial state only records.
class StateMachine final : public Script {
    PIMO_COMPONENT(StateMachine)
    static void Declare(Declaration<StateMachine>& declaration) {
        declaration.Field("initialState", &StateMachine::initialState)
            .Means(
                "the state entered at the first frame; empty: the machine has no states and only records "
                "events");
        declaration.State("currentState", &StateMachine::currentState_)
            .Means("the state the machine is in; empty before it starts");
        declaration.Operation<&StateMachine::SendEvent>("SendEvent")
            .Means("send this event to the machine: it is recorded and may take a transition");
    }

    // Delivers the event: recorded, handed to every listener, then matched against the transitions.
    void SendEvent(std::string_view viewed);
    // The events received, oldest first: all of them, or at least the last kKeptRecords.
    const std::vector<std::string>& ReceivedEvents() const { return receivedEvents_; }
    Event<std::string_view>& Received() { return received_; }

    const std::string& CurrentState() const { return currentState_; }

    static StateMachineTrace& Trace(Runtime& runtime);

    std::string initialState;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFirstFrame() override;

private:
    // Past this many transitions in one chain of events (a state whose entry sends an event that leads
    // back to it), the rest of the chain is dropped with a warning.
    static constexpr int kMaxChainedTransitions = 64;
    // Events kept for a machine that has not started yet; more are dropped with a warning.
    static constexpr size_t kMaxWaitingEvents = 256;

    struct PendingEvent {
        StateTransition::Source source;
        std::string name;
    };

    void OnGameEvent(std::string_view eventName);
    void Handle(StateTransition::Source source, std::string_view eventName);
    void RunQueue();
    void Enter(const std::string& state);
    // Starts the wait of the first timed transition out of the state just entered, ending an older one:
    // every entry ends the wait before it, so a wait that runs out is always its own state's.
    void StartTimedTransition();
    Routine LeaveAfter(float seconds, std::string to);

    std::vector<std::string> receivedEvents_;
    Event<std::string_view> received_;
    std::string currentState_;
    bool entered_ = false;  // the initial state has been entered
    bool handling_ = false;
    std::deque<PendingEvent> queue_;
    RoutineHandle timed_;
};

// Sends the event to every state machine on `target`; with none there, warns and does nothing else.
void SendStateMachineEvent(GameObject& target, std::string_view eventName);

}  // namespace platform
