#pragma once

#include <string_view>

#include "platform/vector.h"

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
    virtual Vector2 ScreenSize() const = 0;  // pixels
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Play(const SoundClip& clip, float volume, float pitch) = 0;
};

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
