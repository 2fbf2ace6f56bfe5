#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/name.h"

namespace platform {

// The animation state machine of an object, as scripts drive it: states played by name, bool parameters
// and triggers. It records what it was asked so that what draws it, and tests, can read it back.
class AnimationController final : public Component {
    PIMO_COMPONENT(AnimationController)
    static void Declare(Declaration<AnimationController>& declaration) {
        declaration.Field("controllerName", &AnimationController::controllerName_)
            .Means("name of the animation controller asset, shown in messages only");
    }

    // Which controller asset this is, for messages and inspection only.
    const std::string& ControllerName() const { return controllerName_; }
    void SetControllerName(std::string name) { controllerName_ = std::move(name); }

    // Jumps to the named state; empty before anything was played.
    void Play(std::string_view stateName);
    const std::string& CurrentState() const { return currentState_; }
    // The states played, oldest first: all of them, or at least the last kKeptRecords.
    const std::vector<std::string>& PlayedStates() const { return playedStates_; }

    // A bool parameter; one never set reads false.
    void SetBool(Name name, bool value);
    bool GetBool(Name name) const;

    // A trigger stays set until reset. The SetTrigger calls are kept in Triggers(), oldest first (at least
    // the last kKeptRecords).
    void SetTrigger(Name name);
    void ResetTrigger(Name name);
    bool IsTriggerSet(Name name) const;
    const std::vector<std::string>& Triggers() const { return triggers_; }

private:
    // Keyed by the name's hash alone: a Name's text is only a view on the caller's string.
    struct Parameter {
        uint64_t id;
        bool value;
    };
    static Parameter* Find(std::vector<Parameter>& parameters, Name name);
    static bool Read(const std::vector<Parameter>& parameters, Name name);
    static void Write(std::vector<Parameter>& parameters, Name name, bool value);

    std::string controllerName_;
    std::string currentState_;
    std::vector<std::string> playedStates_;
    std::vector<std::string> triggers_;
    std::vector<Parameter> bools_;
    std::vector<Parameter> setTriggers_;
};

}  // namespace platform
