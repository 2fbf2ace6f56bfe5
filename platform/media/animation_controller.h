#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/clip_playback.h"
#include "platform/scripts/name.h"
#include "platform/scripts/script.h"

namespace platform {

struct ControllerDefinition;
struct ControllerState;

// The animation state machine of an object, as scripts drive it: states played by name, bool parameters
// and triggers. It records what it was asked so that tests can read it back, and it animates: the game's
// controller of its name maps each state to a clip, which it plays on its object's pose after the frame's
// scripts have run, moving on along the controller's transitions. What scripts read (the state played,
// the parameters, the triggers) is only what they set: the animation keeps its own state beside it.
class AnimationController final : public Script {
    PIMO_COMPONENT(AnimationController)
    static void Declare(Declaration<AnimationController>& declaration) {
        declaration.Field("controllerName", &AnimationController::controllerName_)
            .Means("name of the animation controller asset, shown in messages only");
    }
    ~AnimationController() override;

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

    // A trigger stays set until reset. The animation uses each SetTrigger once, at its next step after
    // the frame's scripts; a ResetTrigger before that step takes it back from the animation too. The
    // SetTrigger calls are kept in Triggers(), oldest first (at least the last kKeptRecords).
    void SetTrigger(Name name);
    void ResetTrigger(Name name);
    bool IsTriggerSet(Name name) const;
    const std::vector<std::string>& Triggers() const { return triggers_; }

    // The state the animation shows and its clip; empty and null before any state with a clip.
    const std::string& AnimatedState() const { return animatedState_; }
    const AnimationClip* PlayingClip() const { return playback_.Clip(); }
    double ClipSeconds() const { return playback_.Elapsed(); }

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnLateFrame() override;

private:
    void EnterState(std::string_view stateName);
    void FollowTransitions();
    void Listen(bool listen);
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
    // The animation's own view: triggers it has not yet used, and where it is.
    std::vector<Parameter> pendingTriggers_;
    const ControllerDefinition* definition_ = nullptr;
    std::string animatedState_;
    ClipPlayback playback_;
    bool listening_ = false;
};

}  // namespace platform
