/*
 * Turns played seconds into pose values. ClipTime maps the seconds into the clip, SampleTrack
 * mixes the two keyframes around that time by the share Ease gives, and RestTrack puts the same
 * property back. Both track functions write just the property their track names, so several tracks
 * can drive one pose; where two write the same field, the later call wins.
 */
#include "platform/media/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Ease(Easing easing, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::EaseIn:
            return t * t;
        case Easing::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Easing::EaseInOut:
            // Two half parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Easing::Step:
            return t < 1.0f ? 0.0f : 1.0f;
        case Easing::Back: {
            // Overshoots a little past the target and settles: a pop.
            constexpr float kOvershoot = 1.70158f;
            const float u = t - 1.0f;
            // u runs from -1 to 0, giving 0 at the start and 1 at the end. Halfway, u = -0.5 gives
            // about 1.088, so callers must cope with a share above 1.
            return 1.0f + (kOvershoot + 1.0f) * u * u * u + kOvershoot * u * u;
        }
    }
    return t;
}

float ClipTime(const AnimationClip& clip, double seconds) {
    // The negated test also catches a NaN length; with a zero length, fmod below would give NaN.
    if (!(clip.length > 0.0f)) {
        return 0.0f;
    }
    if (clip.loop) {
        // With length 2, 5 seconds give 1, and exactly 2 seconds give 0, the start again.
        return static_cast<float>(std::fmod(seconds, static_cast<double>(clip.length)));
    }
    return static_cast<float>(std::min(seconds, static_cast<double>(clip.length)));
}

void SampleTrack(const ClipTrack& track, float time, VisualPose& pose) {
    if (track.keys.empty()) {
        return;
    }
    // Tracks have a handful of keys: a walk finds the pair around `time`.
    size_t next = 0;
    while (next < track.keys.size() && track.keys[next].time <= time) {
        ++next;
    }
    // With keys at 0, 1 and 2, time 1.25 leaves next at 2: from is the key at 1, to the key at 2.
    // Before the first key, or once the last is reached, both are the same key and its value is
    // held.
    const Keyframe& from = track.keys[next == 0 ? 0 : next - 1];
    const Keyframe& to = track.keys[std::min(next, track.keys.size() - 1)];
    float share = 0.0f;
    if (&from != &to && to.time > from.time) {
        share = Ease(from.easing, (time - from.time) / (to.time - from.time));
    }
    float value[4];
    for (int i = 0; i < 4; ++i) {
        value[i] = from.value[i] + (to.value[i] - from.value[i]) * share;
    }
    switch (track.property) {
        case AnimatedProperty::Position:
            pose.offset = {value[0], value[1]};
            break;
        case AnimatedProperty::Scale:
            pose.scale = {value[0], value[1]};
            break;
        case AnimatedProperty::Rotation:
            pose.rotation = value[0];
            break;
        case AnimatedProperty::Color:
            pose.tint = {value[0], value[1], value[2], value[3]};
            break;
        case AnimatedProperty::Alpha:
            pose.tint.a = value[0];
            break;
        case AnimatedProperty::Fill:
            pose.fill = value[0];
            break;
        case AnimatedProperty::Sprite:
            // Pictures cannot be mixed, so the earlier one stays until the share reaches 1. A Back
            // key gets there at about 0.37 of the way.
            pose.sprite = share >= 1.0f ? to.sprite : from.sprite;
            break;
    }
}

void RestTrack(const ClipTrack& track, VisualPose& pose) {
    // Rest is whatever a default-constructed pose holds, so changing those defaults changes where
    // stopped clips leave their objects.
    const VisualPose rest;
    switch (track.property) {
        case AnimatedProperty::Position:
            pose.offset = rest.offset;
            break;
        case AnimatedProperty::Scale:
            pose.scale = rest.scale;
            break;
        case AnimatedProperty::Rotation:
            pose.rotation = rest.rotation;
            break;
        case AnimatedProperty::Color:
            pose.tint = rest.tint;
            break;
        case AnimatedProperty::Alpha:
            pose.tint.a = rest.tint.a;
            break;
        case AnimatedProperty::Fill:
            pose.fill = rest.fill;
            break;
        case AnimatedProperty::Sprite:
            pose.sprite = rest.sprite;
            break;
    }
}

// The match is exact, case included. An unknown name leaves the output untouched, so a caller's
// default survives.
bool ParseEasing(const std::string& name, Easing& easing) {
    static const std::pair<const char*, Easing> kNames[] = {
        {"linear", Easing::Linear},       {"easeIn", Easing::EaseIn}, {"easeOut", Easing::EaseOut},
        {"easeInOut", Easing::EaseInOut}, {"step", Easing::Step},     {"back", Easing::Back}};
    for (const auto& [text, value] : kNames) {
        if (name == text) {
            easing = value;
            return true;
        }
    }
    return false;
}

bool ParseAnimatedProperty(const std::string& name, AnimatedProperty& property) {
    static const std::pair<const char*, AnimatedProperty> kNames[] = {
        {"position", AnimatedProperty::Position}, {"scale", AnimatedProperty::Scale},
        {"rotation", AnimatedProperty::Rotation}, {"color", AnimatedProperty::Color},
        {"alpha", AnimatedProperty::Alpha},       {"fill", AnimatedProperty::Fill},
        {"sprite", AnimatedProperty::Sprite}};
    for (const auto& [text, value] : kNames) {
        if (name == text) {
            property = value;
            return true;
        }
    }
    return false;
}

int ValueCount(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::Position:
        case AnimatedProperty::Scale:
            return 2;
        case AnimatedProperty::Color:
            return 4;
        case AnimatedProperty::Sprite:
            return 0;
        default:
            return 1;
    }
}

}  // namespace platform
