#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/media/animation_clip.h"
#include "platform/media/animation_library.h"

namespace platform {

class ProblemReporter;
class Runtime;

struct MotionKeyPlan {
    Keyframe key;        // its sprite is set when installed
    std::string sprite;  // a sprite track's picture, by id
};
struct MotionTrackPlan {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<MotionKeyPlan> keys;
};
struct MotionClipPlan {
    AnimationClip clip;  // without tracks: they come from `tracks`
    std::vector<MotionTrackPlan> tracks;
};
struct MotionControllerPlan {
    ControllerDefinition controller;  // states name their clip in `stateClips`
    std::vector<std::string> stateClips;
};

// The game file's "animations":
//
//   {"clips": [{"id": "Pop", "length": 0.3, "loop": false, "realTime": false,
//               "tracks": [{"path": "Count", "property": "scale",
//                           "keys": [{"time": 0, "value": [1.4, 1.4], "easing": "back"},
//                                    {"time": 0.3, "value": [1, 1]}]}]}],
//    "controllers": [{"id": "WinCounter", "entry": "Idle",
//                     "states": {"Idle": null, "ScaleDown": "Pop"},
//                     "transitions": [{"from": "Eating", "to": "Idle", "atEnd": true},
//                                     {"to": "Eating", "trigger": "Eat"},
//                                     {"to": "Done", "bool": "Finished", "value": true}],
//                     "events": {"Animator1": "Lit"}}]}
//
// A track's property is position (an offset [x, y] from where the object stands), scale ([x, y] times its
// own), rotation (degrees added), color ([r, g, b, a] multiplied in), alpha, fill (times the image's own)
// or sprite (a sprite id in "sprite"); its path names a descendant of the animated object. Easings:
// linear (the default), easeIn, easeOut, easeInOut, step, back. A clip's length defaults to its last key.
struct MotionPlan {
    std::vector<MotionClipPlan> clips;
    std::vector<MotionControllerPlan> controllers;
};

// Checks "animations" at `pointer`; every unknown clip, state, property or easing is told at its place.
void CheckMotion(const nlohmann::json& animations, const std::string& pointer,
                 const std::vector<std::string>& sprites, ProblemReporter& report, MotionPlan& plan);
// Fills the run's animation library; sprites are the run's assets of those ids.
void InstallMotion(const MotionPlan& plan, Runtime& runtime);

}  // namespace platform
