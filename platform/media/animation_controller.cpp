#include "platform/media/animation_controller.h"

#include <algorithm>

#include "platform/media/animation_library.h"
#include "platform/objects/game_object.h"
#include "platform/objects/recent.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/state_machine.h"

namespace platform {

AnimationController::~AnimationController() {
    playback_.Stop();
}

// The request is recorded even when EnterState ignores it, so currentState_ can name a state the
// controller does not have while animatedState_ keeps the former one.
void AnimationController::Play(std::string_view stateName) {
    currentState_.assign(stateName);
    AppendRecent(playedStates_, std::string(stateName), kKeptRecords);
    EnterState(stateName);
}

void AnimationController::OnCreate() {
    definition_ = AnimationLibrary::Of(GetRuntime()).FindController(controllerName_);
}

void AnimationController::OnActivate() {
    // A state entered earlier is kept, so switching the object off and on does not jump back to
    // the entry state.
    if (definition_ != nullptr && animatedState_.empty() && !definition_->entry.empty()) {
        EnterState(definition_->entry);
    }
    Listen(true);
}

void AnimationController::OnDeactivate() {
    Listen(false);
}

// Pad buttons and the like are told what to show by events sent to the state machine on their object.
void AnimationController::Listen(bool listen) {
    // The listening_ check keeps a repeated call from subscribing twice. A controller without
    // events never subscribes at all.
    if (definition_ == nullptr || definition_->events.empty() || listen == listening_) {
        return;
    }
    listening_ = listen;
    Event<const StateMachine&, std::string_view>& received = StateMachine::Trace(GetRuntime()).eventReceived;
    if (!listen) {
        // The key must equal the one given to Subscribe below. The handler captures this, so the
        // subscription has to end before the controller does.
        received.Unsubscribe({this, 0});
        return;
    }
    received.Subscribe({this, 0}, [this](const StateMachine& machine, std::string_view event) {
        // The trace reports events of the runtime's state machines, not just the one on this
        // object, so the others are filtered out here.
        if (&machine.Object() != &Object()) {
            return;
        }
        for (const auto& [name, state] : definition_->events) {
            if (name == event) {
                EnterState(state);
                return;
            }
        }
    });
}

void AnimationController::EnterState(std::string_view stateName) {
    if (!IsAttached()) {
        return;  // a controller on no object has nothing to show
    }
    if (definition_ == nullptr) {
        // Played by a script of the same scene before this one joined: the controller is found now.
        definition_ = AnimationLibrary::Of(GetRuntime()).FindController(controllerName_);
    }
    if (definition_ == nullptr || !Object().ActiveInHierarchy()) {
        return;
    }
    const ControllerState* state = definition_->FindState(stateName);
    if (state == nullptr) {
        return;  // a state the controller does not animate: what shows stays as it was
    }
    animatedState_.assign(state->name);
    // A null clip is valid here: Start then just puts what the previous clip moved back at rest.
    playback_.Start(state->clip, Object());
}

void AnimationController::OnLateFrame() {
    if (definition_ == nullptr) {
        return;
    }
    const Time& time = GetRuntime().GetTime();
    // The clip moves first, so one that ends in this frame can trigger its atEnd transition in the
    // same frame, and the next state's first pose is written at once.
    playback_.Advance(time.DeltaTime(), time.UnscaledDeltaTime());
    FollowTransitions();
}

// Transitions are tried in the order of the definition and the first that applies wins. Within
// one, a trigger name takes precedence over a bool name, and that over atEnd.
void AnimationController::FollowTransitions() {
    for (const ControllerTransition& transition : definition_->transitions) {
        if (!transition.from.empty() && transition.from != animatedState_) {
            continue;
        }
        bool go = false;
        if (!transition.trigger.empty()) {
            const Name trigger(transition.trigger);
            // A trigger is used up only by a transition that may leave the present state;
            // otherwise it stays pending, perhaps for many frames, until such a state is reached.
            if (Parameter* pending = Find(pendingTriggers_, trigger); pending != nullptr && pending->value) {
                pending->value = false;
                go = true;
            }
        } else if (!transition.boolName.empty()) {
            // Without the second test a bool that keeps its value would restart the target's clip
            // every frame. A bool never set counts as false, so a transition waiting for false can
            // apply from the start.
            go =
                GetBool(Name(transition.boolName)) == transition.boolValue && animatedState_ != transition.to;
        } else if (transition.atEnd) {
            // Finished is also true without a clip, so the null test keeps a state that has none
            // from being left at once. A looping clip never finishes.
            go = playback_.Clip() != nullptr && playback_.Finished();
        }
        if (go) {
            EnterState(transition.to);
            return;  // one move a frame, so a chain of states each shows
        }
    }
}

void AnimationController::SetBool(Name name, bool value) {
    Write(bools_, name, value);
}

bool AnimationController::GetBool(Name name) const {
    return Read(bools_, name);
}

void AnimationController::SetTrigger(Name name) {
    Write(setTriggers_, name, true);
    Write(pendingTriggers_, name, true);
    AppendRecent(triggers_, std::string(name.Text()), kKeptRecords);
}

void AnimationController::ResetTrigger(Name name) {
    if (Parameter* trigger = Find(setTriggers_, name)) {
        trigger->value = false;
    }
    // Not yet used by the animation, it is taken back from it too.
    if (Parameter* pending = Find(pendingTriggers_, name)) {
        pending->value = false;
    }
}

bool AnimationController::IsTriggerSet(Name name) const {
    return Read(setTriggers_, name);
}

// A controller has a handful of parameters: a linear search over a flat vector beats any map.
AnimationController::Parameter* AnimationController::Find(std::vector<Parameter>& parameters, Name name) {
    auto found = std::find_if(parameters.begin(), parameters.end(),
                              [&](const Parameter& parameter) { return parameter.id == name.Hash(); });
    return found != parameters.end() ? &*found : nullptr;
}

bool AnimationController::Read(const std::vector<Parameter>& parameters, Name name) {
    auto found = std::find_if(parameters.begin(), parameters.end(),
                              [&](const Parameter& parameter) { return parameter.id == name.Hash(); });
    return found != parameters.end() && found->value;
}

void AnimationController::Write(std::vector<Parameter>& parameters, Name name, bool value) {
    if (Parameter* parameter = Find(parameters, name)) {
        parameter->value = value;
    } else {
        parameters.push_back({name.Hash(), value});
    }
}

}  // namespace platform
