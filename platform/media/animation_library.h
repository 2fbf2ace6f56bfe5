#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/animation_clip.h"

namespace platform {

class Runtime;

// A move between a controller's states: on a trigger, on a bool parameter reaching a value, or when the
// state's clip has run to its end.
struct ControllerTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::string trigger;
    std::string boolName;
    bool boolValue = true;
    bool atEnd = false;
};

struct ControllerState {
    std::string name;
    const AnimationClip* clip = nullptr;  // null: the state shows everything at rest
};

// What an animation controller asset holds: its states and their clips, the state it starts in, how it
// moves between them, and which state-machine events on its object play which state.
struct ControllerDefinition {
    std::string name;
    std::string entry;  // empty: at rest until a state is played
    std::vector<ControllerState> states;
    std::vector<ControllerTransition> transitions;
    std::vector<std::pair<std::string, std::string>> events;  // event name, state

    const ControllerState* FindState(std::string_view state) const;
};

// The clips and controllers of a run, filled from the game file. They never move once added.
class AnimationLibrary {
public:
    static AnimationLibrary& Of(Runtime& runtime);

    AnimationClip& AddClip(AnimationClip clip);
    ControllerDefinition& AddController(ControllerDefinition controller);
    const AnimationClip* FindClip(std::string_view name) const;
    const ControllerDefinition* FindController(std::string_view name) const;

private:
    std::deque<AnimationClip> clips_;
    std::deque<ControllerDefinition> controllers_;
};

}  // namespace platform
