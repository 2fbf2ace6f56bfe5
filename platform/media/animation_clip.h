#pragma once

#include <string>
#include <vector>

#include "platform/objects/visual_pose.h"

namespace platform {

struct Sprite;

// How a value travels from one keyframe to the next.
enum class Easing { Linear, EaseIn, EaseOut, EaseInOut, Step, Back };

// What a track animates, on the pose of its object (see VisualPose): an offset to the local position, a
// factor on the scale, degrees added to the rotation, a tint (or its alpha alone), a factor on a UI image's
// fill, or the picture shown.
enum class AnimatedProperty { Position, Scale, Rotation, Color, Alpha, Fill, Sprite };

struct Keyframe {
    float time = 0.0f;
    float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // as many as the property has
    const Sprite* sprite = nullptr;             // a sprite track's picture
    Easing easing = Easing::Linear;             // toward the next keyframe
};

struct ClipTrack {
    std::string path;  // of a descendant of the animated object, "Old/Text"; empty: the object itself
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<Keyframe> keys;  // by time, at least one
};

// Keyframes over time. A clip that does not loop holds its last values once it has run its length.
struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds; the last keyframe's time unless given
    bool loop = false;
    bool realTime = false;  // runs on real seconds, through pauses and slow motion
    std::vector<ClipTrack> tracks;
};

// The eased share of the way, 0 to 1, after `t` of it.
float Ease(Easing easing, float t);
// The clip's time after `seconds` of play: wrapped when it loops, held at its length when not.
float ClipTime(const AnimationClip& clip, double seconds);
// Writes the track's value at clip time `time` into `pose`.
void SampleTrack(const ClipTrack& track, float time, VisualPose& pose);
// Puts the property the track animates back at rest on `pose`.
void RestTrack(const ClipTrack& track, VisualPose& pose);

// Names as game files spell them; false when the name is none of them.
bool ParseEasing(const std::string& name, Easing& easing);
bool ParseAnimatedProperty(const std::string& name, AnimatedProperty& property);
// How many numbers a keyframe of the property gives (0: a sprite id).
int ValueCount(AnimatedProperty property);

}  // namespace platform
