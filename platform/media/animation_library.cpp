/*
 * Stores a run's clips and controllers and finds them, and a controller's states, by exact name in
 * a linear scan where the first added wins a duplicate name and a miss gives null.
 */
#include "platform/media/animation_library.h"

#include "platform/runtime/runtime.h"

namespace platform {

const ControllerState* ControllerDefinition::FindState(std::string_view state) const {
    for (const ControllerState& candidate : states) {
        if (candidate.name == state) {
            return &candidate;
        }
    }
    return nullptr;
}

AnimationLibrary& AnimationLibrary::Of(Runtime& runtime) {
    return runtime.PerRun<AnimationLibrary>();
}

AnimationClip& AnimationLibrary::AddClip(AnimationClip clip) {
    // Adding at the end of a deque leaves earlier elements in place, so clip pointers held by
    // controller states and playbacks stay valid as more are added.
    return clips_.emplace_back(std::move(clip));
}

ControllerDefinition& AnimationLibrary::AddController(ControllerDefinition controller) {
    return controllers_.emplace_back(std::move(controller));
}

const AnimationClip* AnimationLibrary::FindClip(std::string_view name) const {
    for (const AnimationClip& clip : clips_) {
        if (clip.name == name) {
            return &clip;
        }
    }
    return nullptr;
}

const ControllerDefinition* AnimationLibrary::FindController(std::string_view name) const {
    for (const ControllerDefinition& controller : controllers_) {
        if (controller.name == name) {
            return &controller;
        }
    }
    return nullptr;
}

}  // namespace platform
