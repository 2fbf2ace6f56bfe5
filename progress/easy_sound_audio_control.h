#pragma once

#include <optional>

#include "platform/runtime/assets.h"
#include "platform/runtime/sound_manager.h"
#include "platform/scripts/value_traits.h"

// One entry of the music buttons' list: the clip its buttons play, and the handle of what they last
// started with it.
struct EasySoundAudioControl {
    const platform::SoundClip* audioclip = nullptr;
    platform::SoundHandle audio;
};

// The scene sets an entry as its clip; the handle is the run's own and a template copy starts without one.
template <>
struct platform::ValueTraits<EasySoundAudioControl> {
    static constexpr ValueKind Kind = ValueKind::SoundClip;
    static Value ToValue(const EasySoundAudioControl& control) { return Value(control.audioclip); }
    static std::optional<EasySoundAudioControl> FromValue(const Value& value) {
        if (value.IsEmpty()) {
            return EasySoundAudioControl{};
        }
        if (const platform::SoundClip* const* clip = value.Get<const platform::SoundClip*>()) {
            return EasySoundAudioControl{*clip, {}};
        }
        return std::nullopt;
    }
};
