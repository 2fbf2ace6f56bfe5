#pragma once

#include <cstdint>
#include <string_view>

#include "platform/objects/vector.h"

namespace platform {

class InputState;
struct SoundClip;

// The outside world, behind the smallest interfaces the core needs. The headless device implements them
// all for tests and the headless runner; a real window, clock and audio implement them later.

class ClockDevice {
public:
    virtual ~ClockDevice() = default;
    // Real seconds since the previous frame began.
    virtual float NextFrameSeconds() = 0;
};

class InputDevice {
public:
    virtual ~InputDevice() = default;
    // Reports this frame's input; the runtime has already cleared the previous frame's edges.
    virtual void PollInput(InputState& input) = 0;
};

class WindowDevice {
public:
    virtual ~WindowDevice() = default;
    virtual Vector2 GetScreenSize() const = 0;  // pixels
};

// How one sound is to be played.
struct VoiceSettings {
    float volume = 1.0f;  // 0 (silent) to 1
    float pitch = 1.0f;   // playback speed factor
    bool loop = false;    // starts over at its end until stopped
    float fadeInSeconds = 0.0f;
};

// One sound the device plays, named so that it can be stopped; 0 names none.
using VoiceId = uint32_t;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts the clip over whatever plays. The voice is the device's until it ends or is stopped.
    virtual VoiceId Play(const SoundClip& clip, const VoiceSettings& settings) = 0;
    // Ends the voice, fading it out over `fadeOutSeconds` when above 0. A voice that has ended already, or
    // 0, is ignored, here and below.
    virtual void Stop(VoiceId voice, float fadeOutSeconds) = 0;
    // Makes a playing voice louder or softer (0 to 1).
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Scales everything heard, the voices playing and those started later (0 to 1; 1 until set).
    virtual void SetMasterVolume(float volume) = 0;
};

// Plays a clip straight on the device, owned by no object or scene, so it sounds to its end whatever is
// loaded meanwhile (a button's tap that loads a scene, a piece eaten up). Nothing without a device or a clip.
inline void PlayUnowned(AudioDevice* audio, const SoundClip* clip, const VoiceSettings& settings = {}) {
    if (audio != nullptr && clip != nullptr) {
        audio->Play(*clip, settings);
    }
}

class SystemDevice {
public:
    virtual ~SystemDevice() = default;
    // Hands the link to the system's handler as one argument; never through a shell.
    virtual void OpenLink(std::string_view link) = 0;
    virtual void Quit() = 0;
};

struct Devices {
    ClockDevice* clock = nullptr;
    InputDevice* input = nullptr;
    WindowDevice* window = nullptr;
    AudioDevice* audio = nullptr;
    SystemDevice* system = nullptr;
};

}  // namespace platform
