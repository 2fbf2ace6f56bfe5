#include "platform/media/animation_controller.h"

#include <algorithm>

#include "platform/recent.h"

namespace platform {

void AnimationController::Play(std::string_view stateName) {
    currentState_.assign(stateName);
    AppendRecent(playedStates_, std::string(stateName), kKeptRecords);
}

void AnimationController::SetBool(Name name, bool value) {
    Write(bools_, name, value);
}

bool AnimationController::GetBool(Name name) const {
    return Read(bools_, name);
}

void AnimationController::SetTrigger(Name name) {
    Write(setTriggers_, name, true);
    AppendRecent(triggers_, std::string(name.Text()), kKeptRecords);
}

void AnimationController::ResetTrigger(Name name) {
    if (Parameter* trigger = Find(setTriggers_, name)) {
        trigger->value = false;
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
