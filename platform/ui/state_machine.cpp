#include "platform/ui/state_machine.h"

#include "platform/objects/game_object.h"
#include "platform/objects/recent.h"
#include "platform/runtime/runtime.h"
#include "platform/text/text_format.h"
#include "platform/ui/state_machine_state.h"

namespace platform {

StateMachineTrace& StateMachine::Trace(Runtime& runtime) {
    return runtime.PerRun<StateMachineTrace>();
}

void StateMachine::SendEvent(std::string_view viewed) {
    // A copy first: the name may be a view into the record, which trimming or a listener may change.
    const std::string eventName(viewed);
    AppendRecent(receivedEvents_, eventName, kKeptRecords);
    received_.Invoke(eventName);
    Trace(GetRuntime()).eventReceived.Invoke(*this, eventName);
    Handle(StateTransition::Source::StateMachineEvent, eventName);
}

void StateMachine::OnActivate() {
    GetRuntime().GetGameEvents().Sent().Subscribe(
        {this, 0}, [this](std::string_view eventName) { OnGameEvent(eventName); });
}

void StateMachine::OnDeactivate() {
    GetRuntime().GetGameEvents().Sent().Unsubscribe({this, 0});
}

void StateMachine::OnFirstFrame() {
    if (initialState.empty()) {
        return;
    }
    entered_ = true;
    handling_ = true;
    Enter(initialState);
    handling_ = false;
    // Events that came before the first frame (from others' OnCreate, say) are handled now, in order.
    RunQueue();
}

void StateMachine::OnGameEvent(std::string_view eventName) {
    Handle(StateTransition::Source::GameEvent, eventName);
}

void StateMachine::Handle(StateTransition::Source source, std::string_view eventName) {
    if (initialState.empty()) {
        return;
    }
    if (!entered_ && queue_.size() >= kMaxWaitingEvents) {
        GetLog().Warning(FormatText("StateMachine on \"{0}\" has not started; the event \"{1}\" is dropped",
                                    Object().Name(), eventName));
        return;
    }
    queue_.push_back({source, std::string(eventName)});
    // An event raised while a state is being entered (by its own actions) waits for that entry to finish,
    // so that every entry runs whole and in order.
    if (entered_ && !handling_) {
        RunQueue();
    }
}

void StateMachine::RunQueue() {
    handling_ = true;
    int transitions = 0;
    while (!queue_.empty()) {
        if (!IsActiveAndEnabled()) {
            // A machine switched off by its own actions stops where it is.
            queue_.clear();
            break;
        }
        const PendingEvent event = std::move(queue_.front());
        queue_.pop_front();
        const StateTransition* taken = nullptr;
        for (StateTransition* transition : Object().GetComponents<StateTransition>()) {
            // A timed transition without an event name is taken by time alone, not by an unnamed event.
            const bool timedOnly = transition->afterSeconds > 0.0f && transition->eventName.empty();
            if (transition->Enabled() && !timedOnly && transition->source == event.source &&
                transition->eventName == event.name &&
                (transition->from.empty() || transition->from == currentState_)) {
                taken = transition;
                break;
            }
        }
        if (taken == nullptr) {
            continue;
        }
        if (++transitions > kMaxChainedTransitions) {
            GetLog().Warning(
                FormatText("StateMachine on \"{0}\": more than {1} transitions in one chain of events; the "
                           "rest is dropped",
                           Object().Name(), kMaxChainedTransitions));
            queue_.clear();
            break;
        }
        const std::string target = taken->to;  // the transition may not outlive the entry
        Enter(target);
    }
    handling_ = false;
}

void StateMachine::Enter(const std::string& state) {
    StateMachineState* found = nullptr;
    for (StateMachineState* candidate : Object().GetComponents<StateMachineState>()) {
        if (candidate->stateName == state) {
            found = candidate;
            break;
        }
    }
    if (found == nullptr) {
        GetLog().Warning(FormatText("StateMachine on \"{0}\" has no state named \"{1}\"; it stays in \"{2}\"",
                                    Object().Name(), state, currentState_));
        return;
    }
    const std::string previous = currentState_;
    currentState_ = state;
    StartTimedTransition();
    Trace(GetRuntime()).stateEntered.Invoke(*this, previous, currentState_);

    // Copies: an action may change the state's settings, or destroy nothing before the frame ends.
    const Ref<StateMachineState> alive = found;
    const std::vector<Ref<GameObject>> deactivate = found->deactivate;
    const std::vector<Ref<GameObject>> activate = found->activate;
    auto warnUnset = [&](const char* field) {
        GetLog().Warning(
            FormatText("StateMachineState \"{0}\" on \"{1}\": an entry of {2} is not set; skipped", state,
                       Object().Name(), field));
    };
    for (const Ref<GameObject>& object : deactivate) {
        if (GameObject* target = object.Get()) {
            target->SetActive(false);
        } else {
            warnUnset("deactivate");
        }
    }
    for (const Ref<GameObject>& object : activate) {
        if (GameObject* target = object.Get()) {
            target->SetActive(true);
        } else {
            warnUnset("activate");
        }
    }
    if (!alive) {
        return;
    }
    found->onEnter.Invoke();
    if (!alive) {
        return;
    }
    const std::string gameEvent = found->sendGameEvent;
    const std::string scene = found->loadScene;
    if (!gameEvent.empty()) {
        GetRuntime().GetGameEvents().Send(gameEvent);
    }
    if (!scene.empty()) {
        GetRuntime().LoadScene(scene);
    }
}

void StateMachine::StartTimedTransition() {
    StopRoutine(timed_);
    timed_ = {};
    for (StateTransition* transition : Object().GetComponents<StateTransition>()) {
        if (transition->Enabled() && transition->afterSeconds > 0.0f &&
            (transition->from.empty() || transition->from == currentState_)) {
            timed_ = StartRoutine(LeaveAfter(transition->afterSeconds, transition->to));
            return;
        }
    }
}

Routine StateMachine::LeaveAfter(float seconds, std::string to) {
    co_await WaitSeconds{Clock::Scaled, seconds};
    // A machine switched off meanwhile stays where it is.
    if (!IsActiveAndEnabled()) {
        co_return;
    }
    timed_ = {};  // this routine is ending: the entry below must not stop it from inside
    handling_ = true;
    Enter(to);
    handling_ = false;
    RunQueue();  // events raised by that entry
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
